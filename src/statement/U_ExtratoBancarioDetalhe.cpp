/*
 * Edits one bank statement: its day and state in a header panel, its lines in a grid. FormShow
 * loads the lines of MainTable's current statement into Q_Item and settles what may be changed.
 * From then on the events bound in bindQueries drive the work: moving to another line recomputes
 * the column locks, and posting a line runs validacao_ and then GravaLinhas, which writes it at
 * once. The line buttons and the menu actions share handlers, which save the header before they
 * touch a line. Q_Item.Tag must be non-zero for a line to be inserted.
 */
#include "statement/U_ExtratoBancarioDetalhe.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/DataLabel.h"
#include "framework/DateEdit.h"
#include "framework/GridColumns.h"
#include "platform/Errors.h"
#include "platform/data/Value.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/GradeLancamentos.h"
#include "statement/LookupComboBox.h"
#include "statement/U_ExtratoBancario.h"

// The destructor resets this pointer only while it still points at the screen being destroyed, so
// destroying one detail screen does not clear a pointer to another.
TF_ExtratoBancarioDetalhe* F_ExtratoBancarioDetalhe = nullptr;

namespace {

// White marks a field open for input, the grey below one that is locked; DataEditavel switches the
// date editor between the two.
const QColor kCorJanela(Qt::white);
const QColor kCorMenu(0xF0, 0xF0, 0xF0);

// The column names of this screen's searches, shown as the search grid's headings.
[[maybe_unused]] const char* const kTitulosPesquisa[] = {
    QT_TRANSLATE_NOOP("FieldLabel", "Código"), QT_TRANSLATE_NOOP("FieldLabel", "Descrição"),
    QT_TRANSLATE_NOOP("FieldLabel", "D/C"), QT_TRANSLATE_NOOP("FieldLabel", "Razão Social"),
    QT_TRANSLATE_NOOP("FieldLabel", "Empenho")};

bool emEdicao(const Query& q) {
    return q.State() == DataSetState::Edit || q.State() == DataSetState::Insert;
}

// Both roles are set because editors paint their background with Base, while plain containers such
// as the group box use Window.
void pintaFundo(QWidget* widget, const QColor& cor) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, cor);
    palette.setColor(QPalette::Window, cor);
    widget->setPalette(palette);
}

// Glyphs of the line buttons: add, change, delete.
QIcon glifo(char tipo) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (tipo) {
    case '+':
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawLine(10, 3, 10, 17);
        p.drawLine(3, 10, 17, 10);
        break;
    case '*':
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.drawRect(3, 3, 14, 14);
        p.drawLine(6, 14, 14, 6);
        break;
    // The default branch draws the delete cross, so any character other than '+' and '*' gives it;
    // b_Exclui passes '-'.
    default:
        p.setPen(QPen(QColor(170, 0, 0), 3));
        p.drawLine(4, 4, 16, 16);
        p.drawLine(16, 4, 4, 16);
        break;
    }
    return QIcon(pixmap);
}

// A number written into a statement for the search dialog: digits only.
QString numero(double valor) {
    // The cast drops any fraction and keeps the text free of exponents: 1234567.0 gives "1234567",
    // whereas QString::number on the double itself would give "1.23457e+06", which is no usable
    // key in SQL text.
    return QString::number(qint64(valor));
}

// Default for the Pesquisa member, through which the searches below run. Columns are counted from
// 1 in the order of the SELECT: the client search passes 2 as resultField because its code is the
// second column.
QVariant pesquisaGlobal5(const QString& sql, int resultField, int defaultField,
                         int defaultOperator) {
    return F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
}

} // namespace

TF_ExtratoBancarioDetalhe::TF_ExtratoBancarioDetalhe(QWidget* owner)
    : TF_DetailGrid5(owner), Consultas(Data_Base()), Q_Item(Consultas.Q_Item),
      Upd_Item(Consultas.Upd_Item), Q_Verifica(Consultas.Q_Verifica),
      Q_ContaContabil(Consultas.Q_ContaContabil) {
    setObjectName(QStringLiteral("F_ExtratoBancarioDetalhe"));
    resize(947, 500 + 37);
    Pesquisa = pesquisaGlobal5;

    // The order matters: buildTranslations uses the radio buttons and line buttons that
    // buildHeader and buildLines create.
    buildHeader();
    buildLines();
    bindQueries();
    buildTranslations();
    // The validation works on the screen through its TelaLancamento interface and shares Consultas
    // with it, so both see the same open line.
    TelaLancamento& tela = *this;
    validacao_ = std::make_unique<ValidacaoLancamento>(tela, Consultas);
    // installed after the base's Enter handling, so it sees the key first
    qApp->installEventFilter(this);
}

TF_ExtratoBancarioDetalhe::~TF_ExtratoBancarioDetalhe() {
    // Taken off first, so that no key press reaches eventFilter while the grid and the other
    // members are being torn down.
    qApp->removeEventFilter(this);
    if (F_ExtratoBancarioDetalhe == this)
        F_ExtratoBancarioDetalhe = nullptr;
}

// ----------------------------------------------------------------------------- layout

void TF_ExtratoBancarioDetalhe::buildTranslations() {
    // The labels are addressed by the object names given in buildHeader, "Label1" to "Label5"; a
    // name changed there must change here too, or the label stays without its caption.
    auto* texts = new TranslationTable(this);
    texts->windowTitle(QT_TR_NOOP("Detalhes Lançamento de Extrato Bancário"))
        .caption(QStringLiteral("Label1"), QT_TR_NOOP("Conta Corrente"))
        .caption(QStringLiteral("Label2"), QT_TR_NOOP("Banco"))
        .caption(QStringLiteral("Label3"), QT_TR_NOOP("Agência"))
        .caption(QStringLiteral("Label4"), QT_TR_NOOP("Data"))
        .caption(QStringLiteral("Label5"), QT_TR_NOOP("Situação"))
        .caption(situacao_[0], QT_TR_NOOP("Aberto"))
        .caption(situacao_[1], QT_TR_NOOP("Conciliado"))
        .caption(situacao_[2], QT_TR_NOOP("Divergente"))
        .hint(b_Adiciona, QT_TR_NOOP("Inclui itens de Critério"))
        .hint(b_Modifica, QT_TR_NOOP("Altera item de Critério"))
        .hint(b_Exclui, QT_TR_NOOP("Exclui item de Critério"));
    texts->apply();
}

void TF_ExtratoBancarioDetalhe::buildHeader() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);

    // Builds one header row: caption, code, name. The titulo argument is the caption label's
    // object name, not its text, which buildTranslations supplies; codigo and nome are output
    // parameters that set the DBText members.
    const auto linha = [&](int row, const QString& titulo, QLabel*& codigo,
                           const QString& nomeCodigo, QLabel*& nome, const QString& nomeNome) {
        auto* rotulo = new QLabel(Panel1);
        rotulo->setObjectName(titulo);
        grid->addWidget(rotulo, row, 0);
        codigo = criaRotuloDado(Panel1, nomeCodigo, Qt::AlignRight);
        codigo->setFixedWidth(80);
        grid->addWidget(codigo, row, 1);
        nome = criaRotuloDado(Panel1, nomeNome, Qt::AlignLeft);
        nome->setMinimumWidth(320);
        grid->addWidget(nome, row, 2);
    };
    linha(0, QStringLiteral("Label1"), DBText1, QStringLiteral("DBText1"), DBText2,
          QStringLiteral("DBText2"));
    linha(1, QStringLiteral("Label2"), DBText3, QStringLiteral("DBText3"), DBText4,
          QStringLiteral("DBText4"));
    linha(2, QStringLiteral("Label3"), DBText5, QStringLiteral("DBText5"), DBText6,
          QStringLiteral("DBText6"));

    grid->setColumnMinimumWidth(3, 24);
    auto* data = new QLabel(Panel1);
    data->setObjectName(QStringLiteral("Label4"));
    grid->addWidget(data, 0, 4);
    AdrockDBDateTimeEdit1 = criaEditorData(Panel1, QStringLiteral("AdrockDBDateTimeEdit1"));
    grid->addWidget(AdrockDBDateTimeEdit1, 0, 5, Qt::AlignLeft);
    connect(AdrockDBDateTimeEdit1, &QDateEdit::dateChanged, this, [this](const QDate& data) {
        // dateChanged also fires when MostraCabecalho sets the date, so the flag keeps a value
        // that is merely being shown from being written back. A read-only editor or a header that
        // is not in edit or insert state writes nothing either.
        if (mostrandoCabecalho_ || AdrockDBDateTimeEdit1->isReadOnly() || !MainTable ||
            !emEdicao(*MainTable))
            return;
        // Qt does not support exceptions leaving a slot through its signal dispatch, so the field
        // write, which may throw, runs inside runGuarded.
        runGuarded([&] { MainTable->FieldByName("DATA_MOVIMENTO").SetAsDate(data); });
    });

    auto* situacao = new QLabel(Panel1);
    situacao->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(situacao, 1, 4);
    AdrockDBRadioGroup1 = new QGroupBox(Panel1);
    AdrockDBRadioGroup1->setObjectName(QStringLiteral("AdrockDBRadioGroup1"));
    AdrockDBRadioGroup1->setFlat(true);
    AdrockDBRadioGroup1->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    auto* radios = new QHBoxLayout(AdrockDBRadioGroup1);
    radios->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        situacao_[i] = new QRadioButton(AdrockDBRadioGroup1);
        // The radio buttons only display the state: they take neither mouse nor focus, and
        // MostraCabecalho checks them from SITUACAO.
        situacao_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        situacao_[i]->setFocusPolicy(Qt::NoFocus);
        radios->addWidget(situacao_[i]);
    }
    AdrockDBRadioGroup1->setEnabled(false);
    grid->addWidget(AdrockDBRadioGroup1, 1, 5, 1, 2);
    grid->setColumnStretch(6, 1);

    ClientLayout()->addWidget(Panel1);
}

void TF_ExtratoBancarioDetalhe::buildLines() {
    auto* area = new QHBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);

    grd_Item = new GradeLancamentos(this);
    DS_Item = new ModeloLancamentos(Q_Item, grd_Item);
    DS_Item->setObjectName(QStringLiteral("DS_Item"));
    DS_Item->attachView(grd_Item);
    // The delegate reports the column whose button was pressed. The five columns with a search are
    // listed here and again in view_ItemKeyDown for F3; a new searchable column has to be added in
    // both places.
    grd_Item->setItemDelegate(new EditorLancamentos(
        [this](ColunaItem coluna) {
            switch (coluna) {
            case ColunaItem::Historico:
                return view_ItemCODIGO_HISTORICO_BANCARIOPropertiesButtonClick();
            case ColunaItem::Especie:
                return view_ItemCODIGO_ESPECIE_MOVIMENTOPropertiesButtonClick();
            case ColunaItem::Empenho:
                return view_ItemCODIGO_EMPENHOPropertiesButtonClick();
            case ColunaItem::ObjetoCusto:
                return view_ItemCODIGO_OBJETO_CUSTOPropertiesButtonClick();
            case ColunaItem::Cliente:
                return view_ItemCODIGO_CLIENTEPropertiesButtonClick();
            default:
                return;
            }
        },
        grd_Item));
    GridColumns::fit(grd_Item, {{75, QStringLiteral("Automático")},
                                {70, {}},
                                {210, {}},
                                {95, {}},
                                {60, {}},
                                {105, QStringLiteral("999.999.999,99")},
                                {100, {}},
                                {75, {}},
                                {70, {}}});
    grd_Item->horizontalHeader()->setStretchLastSection(true);
    // Each change of column goes through view_ItemFocusedItemChanged, which hands the column being
    // left to the validation.
    grd_Item->ColunaMudou = [this](ColunaItem anterior, ColunaItem atual, bool editada) {
        view_ItemFocusedItemChanged(anterior, atual, editada);
    };
    grd_Item->TeclaGrade = [this](int key) { return view_ItemKeyDown(key); };
    // The grid appends directly, without going through b_AdicionaClick, so BeforeInsert still
    // decides: with Tag 0 or read-only lines the new line is aborted.
    grd_Item->NovaLinha = [this] { Q_Item.Append(); };
    // Only a line in Browse is switched to Edit. A line already in Insert keeps that state, and an
    // empty dataset has nothing to edit.
    grd_Item->EdicaoIniciada = [this] {
        if (Q_Item.Active() && Q_Item.State() == DataSetState::Browse && !Q_Item.IsEmpty())
            Q_Item.Edit();
    };
    area->addWidget(grd_Item, 1);

    buildLineButtons();
    area->addWidget(Panel2);
    ClientLayout()->addLayout(area, 1);

    LigaMenuDaGrade(grd_Item);
    Modifica1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    // The menu actions run the same handlers as the buttons, so a rule placed in a handler holds
    // for both; their enabled states are separate and must be set together.
    guardedConnect(Adiciona1, &QAction::triggered, this,
                   &TF_ExtratoBancarioDetalhe::b_AdicionaClick);
    guardedConnect(Modifica1, &QAction::triggered, this,
                   &TF_ExtratoBancarioDetalhe::b_ModificaClick);
    guardedConnect(Exclui1, &QAction::triggered, this, &TF_ExtratoBancarioDetalhe::b_ExcluiClick);
}

void TF_ExtratoBancarioDetalhe::buildLineButtons() {
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(34);
    auto* botoes = new QVBoxLayout(Panel2);
    botoes->setContentsMargins(4, 4, 4, 4);
    const auto botao = [&](const QString& nome, char tipo) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(nome);
        b->setIcon(glifo(tipo));
        b->setAutoRaise(true);
        b->setFixedSize(26, 26);
        // Without a focus policy a click leaves the focus in the grid, so losing focus does not
        // close an open cell editor. b_AdicionaClick and b_ExcluiClick therefore finish or discard
        // it themselves.
        b->setFocusPolicy(Qt::NoFocus);
        botoes->addWidget(b);
        return b;
    };
    b_Adiciona = botao(QStringLiteral("b_Adiciona"), '+');
    b_Modifica = botao(QStringLiteral("b_Modifica"), '*');
    b_Exclui = botao(QStringLiteral("b_Exclui"), '-');
    botoes->addStretch(1);
    guardedConnect(b_Adiciona, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioDetalhe::b_AdicionaClick);
    guardedConnect(b_Modifica, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioDetalhe::b_ModificaClick);
    guardedConnect(b_Exclui, &QToolButton::clicked, this,
                   &TF_ExtratoBancarioDetalhe::b_ExcluiClick);
}

// Ties the life of a line to the screen's rules. A new line passes BeforeInsert, then OnNewRecord
// fills in its key and origin; a post passes BeforePost, which can stop it by throwing, and
// AfterPost then stores it.
void TF_ExtratoBancarioDetalhe::bindQueries() {
    Q_Item.AfterOpen = [this](Query& q) {
        q.FieldByName("VALOR").SetDisplayFormat(QStringLiteral("###,###,##0.00"));
        if (!q.IsEmpty())
            HabilitaColunas();
    };
    // The column locks depend on the current line's history and origin, so they are recomputed on
    // every move.
    Q_Item.AfterScroll = [this](Query&) { HabilitaColunas(); };
    Q_Item.BeforeInsert = [this](Query& q) {
        if (q.Tag == 0 || LinhasSomenteLeitura())
            throw Abort(); // lines are added through the line actions only
    };
    Q_Item.OnNewRecord = [this](Query& q) {
        // The key is set when the line is created, not when it is posted, so AfterPost can already
        // name the line to GravaLinhas and find it again after a reload.
        q.FieldByName("ID_EXTRATO_BANCARIO_ITEM")
            .SetAsFloat(ProximoSequencial(QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO_ITEM")));
        q.FieldByName("ID_EXTRATO_BANCARIO")
            .SetValue(MainTable->FieldByName("ID_EXTRATO_BANCARIO").Value());
        q.Tag = 1;
        // 'M' marks a line typed by hand. The locks for imported lines test for 'A', so this value
        // keeps them off a new line.
        q.FieldByName("ORIGEM").SetAsString(QStringLiteral("M"));
        q.FieldByName("DESC_ORIGEM").SetAsString(QStringLiteral("Manual"));
        // FormShow locks this column when the statement's first line is imported, and
        // ResetFechamento locks it as well; a new line needs its amount open.
        DefineSomenteLeitura(ColunaItem::Valor, false);
        // A new line is typed by hand, so its history is open even after the reset that
        // follows "&Novo" locked the column; a company's block of imported lines does not
        // reach a manual line.
        DefineSomenteLeitura(ColunaItem::Historico, false);
        FocaColuna(ColunaItem::Historico);
    };
    Q_Item.BeforePost = [this](Query&) {
        if (LinhasSomenteLeitura())
            throw Abort(); // nothing of a read-only statement is written
        // Runs before anything is written: an exception thrown from the check stops the post, and
        // the line stays in edit with what was typed.
        validacao_->ValidaLancamento();
    };
    Q_Item.AfterPost = [this](Query& q) {
        // written at once, in the connection's own commit
        GravaLinhas(q.FieldByName("ID_EXTRATO_BANCARIO_ITEM").Value());
        if (!q.IsEmpty())
            DataEditavel(false); // a statement with lines keeps its day
    };
}

// ----------------------------------------------------------------------------- header

void TF_ExtratoBancarioDetalhe::MostraCabecalho() {
    if (!MainTable || !MainTable->Active())
        return;
    // FindField returns null for a column the query does not have, which leaves the label blank
    // instead of raising an error.
    const auto texto = [this](const char* campo) {
        const Field* f = MainTable->FindField(QString::fromLatin1(campo));
        return f ? f->DisplayText() : QString();
    };
    DBText1->setText(texto("NUMERO_CONTA"));
    DBText2->setText(texto("NOME_CONTA"));
    DBText3->setText(texto("CODIGO_BANCO"));
    DBText4->setText(texto("NOME_BANCO"));
    DBText5->setText(texto("CODIGO_AGENCIA"));
    DBText6->setText(texto("NOME_AGENCIA"));
    // Raised around setDate so that the dateChanged handler does not take the displayed day for
    // user input. A null day appears as today in the editor without being stored in the field.
    mostrandoCabecalho_ = true;
    const QDate dia = MainTable->FieldByName("DATA_MOVIMENTO").AsDate();
    AdrockDBDateTimeEdit1->setDate(dia.isValid() ? dia : QDate::currentDate());
    mostrandoCabecalho_ = false;
    const QString situacao = SituacaoExtrato();
    // The order must match situacao_: Aberto, Conciliado, Divergente.
    const QString codigos[] = {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")};
    for (int i = 0; i < 3; ++i) {
        // Qt does not let the checked button of an exclusive group be unchecked by code. With
        // exclusivity off, a statement whose state is empty or unknown shows no button checked
        // instead of keeping the previous statement's mark.
        situacao_[i]->setAutoExclusive(false);
        situacao_[i]->setChecked(situacao == codigos[i]);
        situacao_[i]->setAutoExclusive(true);
    }
}

void TF_ExtratoBancarioDetalhe::DataEditavel(bool editavel) {
    // Read-only still lets the day be seen, and the dateChanged handler also tests it before
    // writing the field.
    AdrockDBDateTimeEdit1->setReadOnly(!editavel);
    pintaFundo(AdrockDBDateTimeEdit1, editavel ? kCorJanela : kCorMenu);
}

// Gives an empty string when there is no current statement. Callers rely on that: the empty state
// does not count as reconciled, yet the history search, which asks for 'A' or 'D', refuses it.
QString TF_ExtratoBancarioDetalhe::SituacaoExtrato() const {
    if (!MainTable || !MainTable->Active() || MainTable->IsEmpty())
        return {};
    return MainTable->FieldByName("SITUACAO").AsString();
}

const TF_ExtratoBancario* TF_ExtratoBancarioDetalhe::telaExtrato() const {
    // The statement screen set on this object comes first; the global pointer, the most recently
    // created screen, is only the fallback when several are open.
    return TelaExtrato ? TelaExtrato : F_ExtratoBancario;
}

// Three sources in order: the EmpresaSelecionada function when one is set, the company chosen on
// the statement screen, and last EmpresaAtual. A combo box with no choice has a null key and falls
// through to the last one.
double TF_ExtratoBancarioDetalhe::CodigoEmpresaSelecionada() const {
    if (EmpresaSelecionada)
        return EmpresaSelecionada();
    if (const TF_ExtratoBancario* tela = telaExtrato()) {
        const QVariant empresa = tela->DBLookupComboBox1->KeyValue();
        if (!empresa.isNull())
            return Value::toFloat(empresa);
    }
    return double(EmpresaAtual());
}

// Tells whether the company forbids changes to imported lines. The function member wins, then the
// company row already loaded on the statement screen; only without both is the parameter table
// queried. A missing parameter counts as not blocked, and only the value 1 blocks.
bool TF_ExtratoBancarioDetalhe::BloqueioImportados() const {
    if (BloqueiaAlteracaoImportado)
        return BloqueiaAlteracaoImportado() == 1;
    // the statement screen's company row carries the flag
    const TF_ExtratoBancario* tela = telaExtrato();
    if (tela && tela->Q_Empresa.Active() && !tela->Q_Empresa.IsEmpty())
        return tela->Q_Empresa.FieldByName("BLOQUEAR_ALTERACAO_EXTRATO_IMP").AsInteger() == 1;
    const QVariant bloqueio = BuscaValor(
        QStringLiteral("KORVA_FIN.PARAMETROS"), QStringLiteral("BLOQUEAR_ALTERACAO_EXTRATO_IMP"),
        QStringLiteral("CODIGO_EMPRESA"), numero(CodigoEmpresaSelecionada()));
    return !bloqueio.isNull() && Value::toInteger(bloqueio) == 1;
}

// ----------------------------------------------------------------------------- showing

void TF_ExtratoBancarioDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    // Read before Q_Item opens, because AfterOpen calls HabilitaColunas, which picks the title of
    // the Empenho column from it.
    plano_contas_unificado =
        int(Value::toInteger(LeConfiguracao(QStringLiteral("plano_contas_unificado"))));

    // The query is closed first so that reopening runs it with the key of the statement now shown.
    Q_Item.Close();
    Q_Item.ParamByName("ID_EXTRATO_BANCARIO")
        .SetAsFloat(MainTable->FieldByName("ID_EXTRATO_BANCARIO").AsFloat());
    Q_Item.Open();

    MostraCabecalho();
    // The day can be typed only while the statement is being inserted; AfterPost locks it as soon
    // as a first line exists.
    DataEditavel(MainTable->State() == DataSetState::Insert);
    HabilitaControles(Panel1, true);
    HabilitaControles(grd_Item, true);

    // Any state other than 'C' leaves the line actions on here; the two calls at the end of the
    // method can still switch them off.
    const bool aberto = SituacaoExtrato() != u"C";
    b_Adiciona->setEnabled(aberto);
    b_Modifica->setEnabled(aberto);
    b_Exclui->setEnabled(aberto);
    Adiciona1->setEnabled(b_Adiciona->isEnabled());
    Modifica1->setEnabled(b_Modifica->isEnabled());
    Exclui1->setEnabled(b_Exclui->isEnabled());

    // Disabled again because HabilitaControles was just applied to Panel1, which contains this
    // group.
    AdrockDBRadioGroup1->setEnabled(false);
    pintaFundo(AdrockDBRadioGroup1, kCorMenu);
    Grava1->setEnabled(true);

    // the first line decides: an imported line keeps all but its history
    const bool automatico = !Q_Item.IsEmpty() && Q_Item.FieldByName("ORIGEM").AsString() == u"A";
    for (ColunaItem c : {ColunaItem::Descricao, ColunaItem::Documento, ColunaItem::Especie,
                         ColunaItem::Valor, ColunaItem::Empenho, ColunaItem::ObjetoCusto})
        DefineSomenteLeitura(c, automatico);
    // Opened before BloqueiaLancamentoImportado, which may lock it again for a blocked company.
    // AplicaSomenteLeitura comes last because it overrides the column rules and the buttons alike.
    DefineSomenteLeitura(ColunaItem::Historico, false);
    BloqueiaLancamentoImportado();
    AplicaSomenteLeitura();
}

bool TF_ExtratoBancarioDetalhe::LinhasSomenteLeitura() const {
    // The one test for read-only lines: BeforeInsert, BeforePost and the change and delete
    // handlers all ask it, so a new reason for locking belongs here.
    return SomenteConsulta() || SituacaoExtrato() == u"C";
}

// A reconciled statement is read-only on every screen, and a consultation or a user
// without the update right changes nothing: the grid takes no value and the line actions
// are off, whatever the column rules of the current line say.
void TF_ExtratoBancarioDetalhe::AplicaSomenteLeitura() {
    const bool bloqueado = LinhasSomenteLeitura();
    // Also called with false, so a grid locked for a reconciled statement opens again when the
    // same screen shows another one. The buttons are only ever switched off here; FormShow has
    // already enabled them where the state allows.
    DS_Item->DefineBloqueado(bloqueado);
    if (!bloqueado)
        return;
    // Text still in a cell editor is thrown away rather than finished, since the line could not be
    // posted anyway.
    grd_Item->DescartaEditor();
    for (QToolButton* b : {b_Adiciona, b_Modifica, b_Exclui})
        b->setEnabled(false);
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        a->setEnabled(false);
}

bool TF_ExtratoBancarioDetalhe::FormClose() {
    bool fecha = true;
    // The guard runs ResetFechamento on every way out, also when the inherited FormClose throws,
    // so the next statement does not inherit locks from this one.
    const auto reset = qScopeGuard([this] { ResetFechamento(); });
    fecha = TF_DetailGrid5::FormClose();
    return fecha;
}

// Returns the screen to its neutral state: controls and actions enabled, the radio group for
// display only, and three columns locked. FormShow, HabilitaColunas and OnNewRecord open those
// columns again as the line allows.
void TF_ExtratoBancarioDetalhe::ResetFechamento() {
    HabilitaControles(Panel1, true);
    HabilitaControles(grd_Item, true);
    AdrockDBRadioGroup1->setEnabled(false);
    pintaFundo(AdrockDBRadioGroup1, kCorMenu);
    for (QAction* item : {Grava1, Adiciona1, Modifica1, Exclui1})
        item->setEnabled(true);
    for (ColunaItem c : {ColunaItem::Historico, ColunaItem::Documento, ColunaItem::Valor})
        DefineSomenteLeitura(c, true);
}

// ----------------------------------------------------------------------------- columns

bool TF_ExtratoBancarioDetalhe::ColunaSomenteLeitura(ColunaItem coluna) const {
    // "No column" counts as read-only, so callers can pass ColunaFocada straight in without
    // checking that a cell has the focus.
    return coluna == ColunaItem::Nenhuma || DS_Item->SomenteLeitura(coluna);
}

void TF_ExtratoBancarioDetalhe::DefineSomenteLeitura(ColunaItem coluna, bool somenteLeitura) {
    DS_Item->DefineSomenteLeitura(coluna, somenteLeitura);
}

ColunaItem TF_ExtratoBancarioDetalhe::ColunaFocada() const {
    return grd_Item->ColunaFocada();
}

void TF_ExtratoBancarioDetalhe::FocaColuna(ColunaItem coluna) {
    grd_Item->FocaColuna(coluna);
}

// Used after a search: the dialog took the focus, so the grid gets it back before the cell is
// chosen. The enum value serves as the model's column number, and max keeps the row valid when
// there is no current row.
void TF_ExtratoBancarioDetalhe::VaiParaColuna(ColunaItem coluna) {
    grd_Item->setFocus(Qt::OtherFocusReason);
    const int row = std::max(0, Q_Item.currentRow());
    grd_Item->setCurrentIndex(DS_Item->index(row, int(coluna)));
}

// Applies the rules of the current line's history, on opening and on every move. A line without a
// history keeps the locks as they were, apart from the block on imported lines.
void TF_ExtratoBancarioDetalhe::HabilitaColunas() {
    DS_Item->setColumnTitle(int(ColunaItem::Empenho), plano_contas_unificado != 0
                                                          ? QStringLiteral("Conta Contábil")
                                                          : QStringLiteral("Empenho"));
    if (Q_Item.Active() && !Q_Item.IsEmpty() &&
        !Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").IsNull()) {
        // This runs inside the scroll event, so a failed read is handled here and the user can
        // still move between lines.
        try {
            const HistoricoBancario h =
                Consultas.LeHistorico(Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").Value());
            // Empenho and ObjetoCusto need both a history that moves money and their own
            // permission. With gerar_movimento_bancario 0, gera_credito_indefinido 1 and
            // permite_alterar_empenho 1, movimento is true and Empenho opens; with both of the
            // first two at 0 it stays locked whatever the permission says.
            const bool movimento =
                h.gerar_movimento_bancario == 1 || h.gera_credito_indefinido == 1;
            DefineSomenteLeitura(ColunaItem::Especie, h.permite_alterar_especie != 1);
            DefineSomenteLeitura(ColunaItem::Empenho,
                                 !(movimento && h.permite_alterar_empenho == 1));
            DefineSomenteLeitura(ColunaItem::ObjetoCusto,
                                 !(movimento && h.permite_alterar_objeto_custo == 1));
            // A client is asked for only when the history generates an undefined credit.
            DefineSomenteLeitura(ColunaItem::Cliente, h.gera_credito_indefinido != 1);
            DefineSomenteLeitura(ColunaItem::Historico, false);
            const bool automatico = Q_Item.FieldByName("ORIGEM").AsString() == u"A";
            for (ColunaItem c : {ColunaItem::Documento, ColunaItem::Especie, ColunaItem::Valor})
                DefineSomenteLeitura(c, automatico);
        } catch (const Error&) {
            // the register could not be read: nothing may be chosen from it
            for (ColunaItem c : {ColunaItem::Especie, ColunaItem::Empenho, ColunaItem::ObjetoCusto,
                                 ColunaItem::Cliente})
                DefineSomenteLeitura(c, true);
        }
    }
    // Has to come last: it takes back the opening of Historico above when the company blocks
    // imported lines.
    BloqueiaLancamentoImportado();
}

void TF_ExtratoBancarioDetalhe::BloqueiaLancamentoImportado() {
    // Only ever locks, so callers open columns first and call this afterwards. BloqueioImportados
    // stands last in the condition because it may query the database, which manual lines thus
    // avoid. Changing the line stays enabled, since only the add and delete actions are switched
    // off.
    if (!Q_Item.Active() || Q_Item.IsEmpty() || Q_Item.FieldByName("ORIGEM").AsString() != u"A" ||
        !BloqueioImportados())
        return;
    DefineSomenteLeitura(ColunaItem::Historico, true);
    DefineSomenteLeitura(ColunaItem::Descricao, true);
    for (QToolButton* b : {b_Adiciona, b_Exclui})
        b->setEnabled(false);
    for (QAction* a : {Adiciona1, Exclui1})
        a->setEnabled(false);
}

// Carries the defaults of the chosen history into the line. It acts on a new line, or on an edited
// one whose history differs from the value it was read with; it must run after
// CODIGO_HISTORICO_BANCARIO has been set.
void TF_ExtratoBancarioDetalhe::AplicaPadroesHistorico() {
    Field& historico = Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO");
    const bool inserindo = Q_Item.State() == DataSetState::Insert;
    const bool trocou = Q_Item.State() == DataSetState::Edit &&
                        Value::toFloat(historico.Value()) != Value::toFloat(historico.OldValue());
    Field& especie = Q_Item.FieldByName("CODIGO_ESPECIE_MOVIMENTO");
    if (!inserindo && !trocou) {
        // back on the history it was imported with, an imported line shows its own kind
        if (Q_Item.State() == DataSetState::Edit && Q_Item.FieldByName("ORIGEM").AsString() == u"A")
            especie.SetValue(especie.OldValue());
        return;
    }
    const HistoricoBancario h = Consultas.LeHistorico(historico.Value());
    // An unknown history leaves no commitment or cost object behind from the previous one; the
    // kind and the document are not touched.
    if (!h.existe) {
        Q_Item.FieldByName("CODIGO_EMPENHO").Clear();
        Q_Item.FieldByName("CODIGO_OBJETO_CUSTO").Clear();
        return;
    }
    // A new line takes the history's kind when it has none; a line whose history changed
    // takes the new history's kind, so that Espécie always shows what the history gives.
    if (especie.IsNull()) {
        // Only a line without a kind gets here, and its document is then set to "." as a filler.
        especie.SetAsString(h.codigo_especie_movimento.toString());
        Q_Item.FieldByName("DOCUMENTO").SetAsString(QStringLiteral("."));
    } else if (trocou && !h.codigo_especie_movimento.isNull()) {
        especie.SetAsString(h.codigo_especie_movimento.toString());
    }
    // Unlike the kind, these two are replaced even by null. Changing from history 10 to a history
    // 20 that has no kind and no commitment keeps the old kind but empties the commitment.
    Q_Item.FieldByName("CODIGO_EMPENHO").SetValue(h.codigo_empenho);
    Q_Item.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(h.codigo_objeto_custo);
}

// Compares the kind now registered for the history with the kind the line was read with. A history
// that is not found counts as an empty kind, so it differs from any line that has one.
bool TF_ExtratoBancarioDetalhe::EspecieHistoricoDiferente(const QVariant& codigoHistorico) {
    Query q(Data_Base());
    q.SQL().SetLines({"SELECT CODIGO_ESPECIE_MOVIMENTO FROM KORVA_FIN.HISTORICO_BANCARIO",
                      " WHERE CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO"});
    q.AddField("CODIGO_ESPECIE_MOVIMENTO", FieldType::String);
    q.ParamByName("CODIGO_HISTORICO_BANCARIO").SetAsFloat(Value::toFloat(codigoHistorico));
    q.Open();
    const QString especieHistorico = q.IsEmpty() ? QString() : q.Fields(0).AsString();
    // the kind the line was read with: Espécie follows a history being changed
    return especieHistorico !=
           Value::toText(Q_Item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").OldValue(),
                         FieldType::String);
}

// ----------------------------------------------------------------------------- line actions

bool TF_ExtratoBancarioDetalhe::LinhaEmEdicao() const {
    return Q_Item.Active() && emEdicao(Q_Item);
}

// Lines are written to the database as soon as they are posted and carry the header's
// ID_EXTRATO_BANCARIO, so the header is saved first and then reopened for editing.
void TF_ExtratoBancarioDetalhe::GravaCabecalhoParaLancamento() {
    Grava();
    Altera();
}

void TF_ExtratoBancarioDetalhe::b_AdicionaClick() {
    Q_Item.Tag = 1;
    if (!b_Adiciona->isEnabled())
        return;
    // Puts a value still being typed into the line before the header is saved and the new line
    // begins.
    grd_Item->FinalizaEditor();
    GravaCabecalhoParaLancamento();
    // Set once more right before Append, because BeforeInsert refuses the line when Tag is 0.
    Q_Item.Tag = 1;
    Q_Item.Append();
}

void TF_ExtratoBancarioDetalhe::b_ModificaClick() {
    if (LinhasSomenteLeitura())
        throw Abort();
    Q_Item.Tag = 1;
    // An imported line is refused when its kind no longer agrees with its history. The check
    // stands before the header is saved, so a refused change writes nothing.
    if (Q_Item.Active() && !Q_Item.IsEmpty() && Q_Item.FieldByName("ORIGEM").AsString() == u"A" &&
        EspecieHistoricoDiferente(Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").Value()))
        Dialog::refuse(MensagemLancamento::EspecieAutomaticoDiferente(), Dialog::Kind::Error);
    GravaCabecalhoParaLancamento();
    Q_Item.Edit();
    FocaColuna(ColunaItem::Historico);
    Q_Item.Tag = 1;
}

void TF_ExtratoBancarioDetalhe::b_ExcluiClick() {
    if (LinhasSomenteLeitura())
        throw Abort();
    if (!Q_Item.Active() || Q_Item.IsEmpty()) {
        Dialog::messageBox(tr("Não existe nenhum registro para ser excluído!"),
                           tr(".:: Advertência ::."), Dialog::Kind::Warning);
        return;
    }
    Q_Item.Tag = 1;
    // The line is about to go, so text in its editor is dropped instead of being written into it.
    grd_Item->DescartaEditor();
    GravaCabecalhoParaLancamento();
    // The key is read before Delete, after which the current record is a different one;
    // GravaLinhas needs it if the deletion is rejected.
    const QVariant linha = Q_Item.FieldByName("ID_EXTRATO_BANCARIO_ITEM").Value();
    Q_Item.Delete();
    GravaLinhas(linha);
    Q_Item.Tag = 1;
}

// The posted or deleted line goes to the database at once. It is written only as it was
// read: when another workstation changed or deleted it meanwhile, nothing is written, the
// clerk is told, and the lines are read again as the database now holds them, on the line
// written when it is still there.
void TF_ExtratoBancarioDetalhe::GravaLinhas(const QVariant& linha) {
    try {
        Q_Item.ApplyUpdates();
    } catch (const StaleRecordError&) {
        // The lines are reloaded before the message appears, because its text says that the screen
        // already shows what is stored.
        RecarregaLinhas(linha);
        Dialog::messageDlg(tr("Este lançamento foi alterado ou excluído em outra estação depois "
                              "de lido, e a sua alteração não foi gravada. A tela mostra agora o "
                              "que está gravado; verifique e refaça a alteração."),
                           Dialog::Kind::Warning);
        // The callers must not carry on as if the line had been written: in AfterPost this skips
        // locking the day. Other exceptions from ApplyUpdates pass straight through, and
        // CommitUpdates is not reached then either.
        throw Abort();
    }
    // Clears the cached changes once they have been applied, so the next call does not send them
    // again.
    Q_Item.CommitUpdates();
}

void TF_ExtratoBancarioDetalhe::RecarregaLinhas(const QVariant& linha) {
    grd_Item->DescartaEditor();
    // Taken before the reopen resets the grid. Without a current cell the column is -1, which
    // becomes 0.
    const int coluna = std::max(0, grd_Item->currentIndex().column());
    // The rejected change is dropped first; the query is then reopened with the same parameter, so
    // the same statement's lines return.
    Q_Item.CancelUpdates();
    Q_Item.Close();
    Q_Item.Open();
    if (!linha.isNull())
        Q_Item.Locate(QStringLiteral("ID_EXTRATO_BANCARIO_ITEM"), linha);
    // the grid, reset with its lines, comes back on the current line and column
    if (!Q_Item.IsEmpty())
        grd_Item->setCurrentIndex(DS_Item->index(std::max(0, Q_Item.currentRow()), coluna));
}

// ----------------------------------------------------------------------------- tool bar

void TF_ExtratoBancarioDetalhe::B_NovoClick() {
    // A value being typed is finished before the inherited action moves to a new statement; the
    // reset then removes locks left by the previous one.
    grd_Item->FinalizaEditor();
    TF_DetailGrid5::B_NovoClick();
    ResetFechamento();
}

// The line being typed is posted before the screen closes: a refused line keeps the screen
// open with everything typed and the focus where the check put it.
void TF_ExtratoBancarioDetalhe::B_GravaClick() {
    // Must precede the test of the history below, which would otherwise miss a code still sitting
    // in the cell editor.
    grd_Item->FinalizaEditor();
    if (LinhaEmEdicao() && !Q_Item.IsEmpty()) {
        if (Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").IsNull())
            Q_Item.Cancel(); // an unfinished new line is dropped, never written
        else
            Q_Item.Post();
    }
    // Reached only when the line was posted or dropped. Post has by then run the validation and
    // written the line, and an exception there leaves the method before this call.
    TF_DetailGrid5::B_GravaClick();
}

void TF_ExtratoBancarioDetalhe::B_SairClick() {
    // Only a line being inserted is dropped here. Its editor is discarded before Cancel, so that
    // closing it cannot write into a line that no longer exists.
    if (Q_Item.Active() && Q_Item.State() == DataSetState::Insert) {
        grd_Item->DescartaEditor();
        Q_Item.Cancel();
    }
    TF_DetailGrid5::B_SairClick();
}

// ----------------------------------------------------------------------------- grid events

void TF_ExtratoBancarioDetalhe::view_ItemFocusedItemChanged(ColunaItem anterior, ColunaItem atual,
                                                            bool celulaEditada) {
    // Moving across a line that is merely being read does not trigger the column checks.
    if (LinhaEmEdicao())
        validacao_->SaiDaColuna(anterior, atual, celulaEditada);
}

bool TF_ExtratoBancarioDetalhe::view_ItemKeyDown(int key) {
    // Returns true when the key has been used. F3 does the work of the cell's button, and on a
    // read-only column it is left unhandled.
    if (key != Qt::Key_F3 || !LinhaEmEdicao())
        return false;
    const ColunaItem coluna = ColunaFocada();
    if (ColunaSomenteLeitura(coluna))
        return false;
    switch (coluna) {
    case ColunaItem::Historico:
        view_ItemCODIGO_HISTORICO_BANCARIOPropertiesButtonClick();
        return true;
    case ColunaItem::Especie:
        view_ItemCODIGO_ESPECIE_MOVIMENTOPropertiesButtonClick();
        return true;
    case ColunaItem::Empenho:
        view_ItemCODIGO_EMPENHOPropertiesButtonClick();
        return true;
    case ColunaItem::ObjetoCusto:
        view_ItemCODIGO_OBJETO_CUSTOPropertiesButtonClick();
        return true;
    case ColunaItem::Cliente:
        view_ItemCODIGO_CLIENTEPropertiesButtonClick();
        return true;
    default:
        return false;
    }
}

bool TF_ExtratoBancarioDetalhe::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees the events of every window, so the cheap tests
    // come first. The cast below is valid only because the type has been checked here.
    if (event->type() != QEvent::KeyPress || !isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad carries KeypadModifier, which is masked out; Ctrl+Enter or
    // Shift+Enter passes on untouched.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget* focused = QApplication::focusWidget();
    // One key press can reach an application filter several times, for the window and for parent
    // widgets as well. Acting only when the receiver has the focus moves the cell once. The
    // ancestor test covers a cell editor, which is a child of the grid.
    if (watched != focused || !focused || (focused != grd_Item && !grd_Item->isAncestorOf(focused)))
        return false;
    runGuarded([this] { grd_Item->ProximaCelula(); });
    // Consumes the key, so neither the base's Enter handling nor the grid acts on it as well.
    return true;
}

// ----------------------------------------------------------------------------- searches

bool TF_ExtratoBancarioDetalhe::PodePesquisar(ColunaItem coluna) const {
    // Common condition of the five searches: a line in edit or insert state and a column that is
    // open. The buttons and F3 both end up here.
    return LinhaEmEdicao() && !ColunaSomenteLeitura(coluna);
}

void TF_ExtratoBancarioDetalhe::view_ItemCODIGO_HISTORICO_BANCARIOPropertiesButtonClick() {
    if (!PodePesquisar(ColunaItem::Historico))
        return;
    const QString situacao = SituacaoExtrato();
    // The history can be searched only in an open or divergent statement; an empty state is
    // refused along with 'C'.
    if (situacao != u"A" && situacao != u"D")
        return;
    // The editor is closed before the dialog opens, so that it cannot later overwrite the chosen
    // code with its own text.
    grd_Item->FinalizaEditor();
    const QVariant codigo = Pesquisa(
        QStringLiteral("SELECT Codigo_Historico_Bancario AS \"Código\", Descricao AS \"Descrição\" "
                       "FROM KORVA_FIN.HISTORICO_BANCARIO"),
        1, 2, 3);
    if (codigo.isNull())
        return;
    Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").SetValue(codigo);
    Q_Item.FieldByName("DESCRICAO")
        .SetAsString(
            BuscaValor(QStringLiteral("KORVA_FIN.HISTORICO_BANCARIO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("CODIGO_HISTORICO_BANCARIO"), numero(Value::toFloat(codigo)))
                .toString());
    // Comes after the code has been set, since the defaults are read from that field; the
    // description above is a copy taken from the register.
    AplicaPadroesHistorico();
    VaiParaColuna(ColunaItem::Documento);
}

void TF_ExtratoBancarioDetalhe::view_ItemCODIGO_ESPECIE_MOVIMENTOPropertiesButtonClick() {
    if (!PodePesquisar(ColunaItem::Especie))
        return;
    const HistoricoBancario h =
        Consultas.LeHistorico(Q_Item.FieldByName("CODIGO_HISTORICO_BANCARIO").Value());
    if (!h.existe)
        return;
    // The permission is read again from the history instead of relying on the column's lock; when
    // it is missing, the column is locked and no search opens.
    if (h.permite_alterar_especie != 1) {
        DefineSomenteLeitura(ColunaItem::Especie, true);
        return;
    }
    // An imported line keeps the kind it came with, even where the history permits a change.
    if (Q_Item.FieldByName("ORIGEM").AsString() == u"A")
        return;
    DefineSomenteLeitura(ColunaItem::Especie, false);
    grd_Item->FinalizaEditor();
    const QVariant especie =
        Pesquisa(QStringLiteral("SELECT Codigo_Especie_Movimento AS \"Código\", Tipo AS \"D/C\" "
                                "FROM KORVA_FIN.ESPECIE_MOVIMENTO"),
                 1, 1, 1);
    if (especie.isNull())
        return;
    Q_Item.FieldByName("CODIGO_ESPECIE_MOVIMENTO").SetAsString(especie.toString());
    VaiParaColuna(ColunaItem::Valor);
}

void TF_ExtratoBancarioDetalhe::view_ItemCODIGO_EMPENHOPropertiesButtonClick() {
    if (!PodePesquisar(ColunaItem::Empenho))
        return;
    QString sql = QStringLiteral("SELECT e.codigo_empenho AS \"Código\", e.descricao AS "
                                 "\"Descrição\" FROM KORVA_GER.EMPENHO e "
                                 "WHERE e.ativo = 1 AND e.tipo_empenho_financeiro = 1");
    // With the unified chart of accounts, the list is narrowed to the accounts visible to the
    // selected company.
    if (plano_contas_unificado == 1)
        sql += QStringLiteral(" AND ") +
               ConsultasLancamento::CondicaoContaContabilVisivel(
                   QStringLiteral("e.codigo_empenho"), numero(CodigoEmpresaSelecionada()));
    grd_Item->FinalizaEditor();
    const QVariant empenho = Pesquisa(sql, 1, 1, 1);
    if (empenho.isNull())
        return;
    Q_Item.FieldByName("CODIGO_EMPENHO").SetValue(empenho);
    VaiParaColuna(ColunaItem::ObjetoCusto);
}

void TF_ExtratoBancarioDetalhe::view_ItemCODIGO_OBJETO_CUSTOPropertiesButtonClick() {
    if (!PodePesquisar(ColunaItem::ObjetoCusto))
        return;
    QString sql = QStringLiteral("SELECT o.codigo_objeto_custo AS \"Código\", o.descricao AS "
                                 "\"Descrição\" FROM KORVA_GER.OBJETO_CUSTO o WHERE o.Ativo = 1");
    const QVariant empenho = Q_Item.FieldByName("CODIGO_EMPENHO").Value();
    // Without a commitment on the line, every active cost object is offered; otherwise the filter
    // depends on the chart of accounts. The codes go into the SQL text as plain digits, because
    // Pesquisa takes a finished statement without parameters.
    if (!empenho.isNull()) {
        const qint64 codigoEmpenho = ConsultasLancamento::CodigoEmpenhoNumerico(empenho);
        if (plano_contas_unificado == 0)
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM KORVA_GER.EMPENHO_CONTA ec"
                                  " WHERE ec.codigo_objeto_custo = o.codigo_objeto_custo"
                                  " AND ec.codigo_empenho = %1)")
                       .arg(codigoEmpenho);
        // Must run before PossuiObjetoCusto and CodigoContaContabil, which answer for the account
        // opened here.
        Consultas.AbreContaContabil(codigoEmpenho, CodigoEmpresaSelecionada());
        // The account's own list applies from two cost objects upwards: a count of 2 adds the IN
        // condition, while 0 or 1 leaves the list of active objects unfiltered.
        if (plano_contas_unificado == 1 && Consultas.PossuiObjetoCusto() > 1)
            sql += QStringLiteral(" AND o.codigo_objeto_custo IN (SELECT x.codigo_objeto_custo"
                                  " FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO x"
                                  " WHERE x.codigo_conta_contabil = %1)")
                       .arg(numero(Value::toFloat(Consultas.CodigoContaContabil())));
    }
    grd_Item->FinalizaEditor();
    const QVariant objeto = Pesquisa(sql, 1, 1, 1);
    if (objeto.isNull())
        return;
    Q_Item.FieldByName("CODIGO_OBJETO_CUSTO").SetValue(objeto);
    VaiParaColuna(ColunaItem::Cliente);
}

void TF_ExtratoBancarioDetalhe::view_ItemCODIGO_CLIENTEPropertiesButtonClick() {
    if (!PodePesquisar(ColunaItem::Cliente))
        return;
    grd_Item->FinalizaEditor();
    const QVariant cliente = Pesquisa(
        QStringLiteral("SELECT razao_social AS \"Razão Social\", codigo_cliente AS \"Código\" "
                       "FROM KORVA_FIN.CLIENTE"),
        2, 1, 1);
    if (cliente.isNull())
        return;
    Q_Item.FieldByName("CODIGO_CLIENTE").SetValue(cliente);
    // The client search leads on to no further column; a Tag of 1 lets the grid's next Append pass
    // BeforeInsert.
    Q_Item.Tag = 1;
}
