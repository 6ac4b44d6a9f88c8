/*
 * Runs the bank statement screen: the user picks a company, an account and a period, and the grid
 * lists the matching statements. Leaving the account field validates the number and stores the
 * account's key in Sequencial_Conta_Corrente, and Localiza then reopens MainTable with that key
 * and the two dates. Each move of MainTable's cursor goes through MainTableAfterScroll, which sets
 * the buttons and two flags, somenteConsulta_ and desfazImportacao_, that the click handlers read
 * later. Adding, changing and deleting are passed to a detail screen, while undoing an import or a
 * reconciliation calls a server procedure; these actions, apart from the plain delete, then search
 * again.
 */
#include "statement/U_ExtratoBancario.h"

#include <QColor>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/DateEdit.h"
#include "framework/DialogToolBar.h"
#include "framework/GridColumns.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Dialect.h"
#include "platform/data/ServerBlock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "platform/ui/WaitCursor.h"
#include "shell/ModuleApplication.h"
#include "shell/U_Datamodule_Library.h"
#include "statement/LookupComboBox.h"
#include "statement/StatementQueries.h"
#include "statement/U_ExtratoBancarioDetalhe.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so a newer screen is not lost when an older one closes.
TF_ExtratoBancario* F_ExtratoBancario = nullptr;
// Both hooks start empty and are assigned elsewhere. The handlers test them before the call, so
// without an assignment the import and print buttons do nothing.
TF_ExtratoBancario::TelaExtrato TF_ExtratoBancario::Tela_ImportacaoExtrato;
TF_ExtratoBancario::TelaExtrato TF_ExtratoBancario::Tela_Relatorio;

namespace {

// Shown while no account is chosen. bancoInformado compares the bank label with this same
// constant, so it must not be a text that a real bank code could have.
const QString kSemValor = QStringLiteral("-");

QLabel* rotuloNegrito(QWidget* parent, const QString& name) {
    auto* label = new QLabel(kSemValor, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TF_ExtratoBancario::TF_ExtratoBancario(QWidget* owner)
    : TF_EntryGrid5(owner), Q_Empresa(Data_Base(), this), Q_Conta(Data_Base(), this),
      Q_ExtratoBancario(Data_Base(), this) {
    // The screens this one opens read it through F_ExtratoBancario while it is being
    // built, so the reference points here before anything else happens.
    F_ExtratoBancario = this;
    setObjectName(QStringLiteral("F_ExtratoBancario"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1180, 620);

    Q_Empresa.setObjectName(QStringLiteral("Q_Empresa"));
    Q_Conta.setObjectName(QStringLiteral("Q_Conta"));
    Q_ExtratoBancario.setObjectName(QStringLiteral("Q_ExtratoBancario"));
    StatementQueries::DefineListaExtratos(MainTable);
    StatementQueries::DefineGravacaoExtrato(UPD_MainTable);
    StatementQueries::DefineConta(Q_Conta);
    StatementQueries::DefineItensExtrato(Q_ExtratoBancario);
    // These handlers use buttons and labels that are created further down. That works because
    // MainTable is not opened in this constructor but in FormShow, when all of them exist.
    MainTable.AfterScroll = [this](Query&) { MainTableAfterScroll(); };
    MainTable.AfterInsert = [this](Query&) { MainTableAfterInsert(); };
    Q_ExtratoBancario.BeforeOpen = [this](Query&) { Q_ExtratoBancarioBeforeOpen(); };
    DS_Empresa = new DataSetModel(Q_Empresa, this);
    DS_Empresa->setObjectName(QStringLiteral("DS_Empresa"));

    buildHeaderPanel();
    buildGrid();

    ToolBar().addSeparator(QStringLiteral("ToolButton1"), 8);
    B_Importar = ToolBar().addButton(QStringLiteral("B_Importar"), QString());
    B_DesfazerConciliacao = ToolBar().addButton(QStringLiteral("B_DesfazerConciliacao"), QString());
    guardedConnect(B_Importar, &QToolButton::clicked, this, &TF_ExtratoBancario::B_ImportarClick);
    guardedConnect(B_DesfazerConciliacao, &QToolButton::clicked, this,
                   &TF_ExtratoBancario::B_DesfazerConciliacaoClick);
    B_Pesquisa_Principal->setEnabled(false);
    // Comes after the toolbar buttons and the header panel, because it gives captions to both and
    // measures the button texts for their widths.
    buildTranslations();
    Ativa_Desativa_Importar(false);

    // The detail screen points back here through TelaExtrato. The member and the module-wide
    // pointer share one name, so the :: prefix is what tells them apart, here and in the
    // destructor.
    F_ExtratoBancarioDetalhe = ModuleApplication::instance().own(new TF_ExtratoBancarioDetalhe);
    F_ExtratoBancarioDetalhe->TelaExtrato = this;
    ::F_ExtratoBancarioDetalhe = F_ExtratoBancarioDetalhe;
}

TF_ExtratoBancario::~TF_ExtratoBancario() {
    // Both handlers capture this screen. Clearing them first keeps a scroll or insert raised
    // during the teardown from calling into a screen that is half destroyed.
    MainTable.AfterScroll = nullptr;
    MainTable.AfterInsert = nullptr;
    // Only this screen's own detail screen goes; the module-wide reference is cleared when
    // it named that one.
    if (::F_ExtratoBancarioDetalhe == F_ExtratoBancarioDetalhe)
        ::F_ExtratoBancarioDetalhe = nullptr;
    delete F_ExtratoBancarioDetalhe;
    F_ExtratoBancarioDetalhe = nullptr;
    if (F_ExtratoBancario == this)
        F_ExtratoBancario = nullptr;
}

// ------------------------------------------------------------------------ the layout

void TF_ExtratoBancario::buildTranslations() {
    // The texts are keyed by the object names given in buildHeaderPanel and the constructor, so a
    // renamed widget must be renamed here too. B_Importar has only a hint in this table, because
    // its caption depends on the current statement and comes from mostraImportar.
    auto* texts = new TranslationTable(this);
    texts->windowTitle(QT_TR_NOOP("Lançamento de Extrato Bancário"))
        .hint(QStringLiteral("B_Importar"), QT_TR_NOOP("Importar Extrato Bancário"))
        .caption(QStringLiteral("B_DesfazerConciliacao"), QT_TR_NOOP("&Desfazer Conciliação"))
        .hint(QStringLiteral("b_Conta"), QT_TR_NOOP("Pesquisa a conta corrente (F3)"))
        .caption(QStringLiteral("Label1"), QT_TR_NOOP("Empresa"))
        .caption(QStringLiteral("Label2"), QT_TR_NOOP("Conta Corrente"))
        .caption(QStringLiteral("Label5"), QT_TR_NOOP("Período"))
        .caption(QStringLiteral("Label_a"), QT_TR_NOOP("a"))
        .caption(QStringLiteral("Label3"), QT_TR_NOOP("Banco"))
        .caption(QStringLiteral("Label4"), QT_TR_NOOP("Agência"));
    texts->apply();
    // The captions that follow the current statement, after the base's "&Altera".
    connect(&LanguageDispatcher::instance(), &LanguageDispatcher::languageChanged, this,
            [this] { mostraCaptionsDoEstado(); });
    // Called once directly as well, since the signal covers only later changes of language.
    mostraCaptionsDoEstado();
}

// Puts back the captions that depend on the statement from the two stored flags, without reading
// MainTable. The captions come first because the widths set afterwards are measured from them.
void TF_ExtratoBancario::mostraCaptionsDoEstado() {
    mostraImportar(desfazImportacao_);
    mostraAltera();
    const QString desfazer = B_DesfazerConciliacao->text().remove(u'&');
    // The & only marks the shortcut letter and is not drawn, so it is removed before measuring. A
    // text of 100 pixels keeps the minimum of 140, and one of 150 gives 162.
    B_DesfazerConciliacao->setFixedWidth(
        std::max(140, B_DesfazerConciliacao->fontMetrics().horizontalAdvance(desfazer) + 12));
    // Passing the present state changes nothing about it; the call is made for the width, which
    // has to follow the new caption.
    Ativa_Desativa_Importar(B_Importar->isEnabled());
}

// Caption and flag are set together, and B_ImportarClick reads the flag to choose between import
// and undo, so the button does what it says. The width is not touched here: call
// Ativa_Desativa_Importar afterwards, as the callers do.
void TF_ExtratoBancario::mostraImportar(bool desfaz) {
    desfazImportacao_ = desfaz;
    B_Importar->setText(desfaz ? tr("Desfazer I&mportar") : tr("I&mportar"));
}

// B_AlteraClick tests the same flag, so "Detalhes" and the view-only mode go together. Set
// somenteConsulta_ before calling this.
void TF_ExtratoBancario::mostraAltera() {
    if (somenteConsulta_)
        B_Altera->setText(tr("Det&alhes"));
    else
        siLang_F_EntryGrid5().apply(); // the base's "&Altera" in the active language
}

void TF_ExtratoBancario::buildHeaderPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(127);
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // Creates a label with a name but no text; the text comes from the translation table, which
    // finds the label by that name.
    const auto caption = [this](const QString& name) {
        auto* label = new QLabel(Panel1);
        label->setObjectName(name);
        return label;
    };

    DBLookupComboBox1 = new LookupComboBox(Panel1);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setFixedWidth(356);
    // Q_Empresa is still closed at this point, so the list stays empty until FormShow opens the
    // query and calls Reload.
    DBLookupComboBox1->SetListSource(&Q_Empresa, QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("RAZAO_SOCIAL"));
    guardedConnect(DBLookupComboBox1, &LookupComboBox::closeUp, this,
                   &TF_ExtratoBancario::DBLookupComboBox1CloseUp);

    Edit_Conta = new QLineEdit(Panel1);
    Edit_Conta->setObjectName(QStringLiteral("Edit_Conta"));
    Edit_Conta->setFixedWidth(85);
    Edit_Conta->installEventFilter(this);
    // textChanged also fires when the program sets the text. This is why esqueceConta blocks the
    // signals while clearing the edit, and why b_ContaClick resets PesquisarConta after filling in
    // the number.
    guardedConnect(Edit_Conta, &QLineEdit::textChanged, this,
                   &TF_ExtratoBancario::Edit_ContaChange);
    OnExit.Set(Edit_Conta, [this] { Edit_ContaExit(); });

    b_Conta = new QToolButton(Panel1);
    b_Conta->setObjectName(QStringLiteral("b_Conta"));
    b_Conta->setAutoRaise(true);
    b_Conta->setText(QStringLiteral("..."));
    // Without focus of its own, the button leaves the focus in the account edit when clicked, so
    // the click does not set off the exit check before the search opens.
    b_Conta->setFocusPolicy(Qt::NoFocus);
    guardedConnect(b_Conta, &QToolButton::clicked, this, &TF_ExtratoBancario::b_ContaClick);

    L_ContaCorrente = rotuloNegrito(Panel1, QStringLiteral("L_ContaCorrente"));
    L_Banco = rotuloNegrito(Panel1, QStringLiteral("L_Banco"));
    L_BancoDescricao = rotuloNegrito(Panel1, QStringLiteral("L_BancoDescricao"));
    L_Agencia = rotuloNegrito(Panel1, QStringLiteral("L_Agencia"));
    L_AgenciaDescricao = rotuloNegrito(Panel1, QStringLiteral("L_AgenciaDescricao"));

    AdrockDateTimeEdit1 = criaEditorData(Panel1, QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit2 = criaEditorData(Panel1, QStringLiteral("AdrockDateTimeEdit2"));
    OnExit.Set(AdrockDateTimeEdit2, [this] { AdrockDateTimeEdit2Exit(); });

    auto* account = new QHBoxLayout;
    account->setSpacing(4);
    account->addWidget(Edit_Conta);
    account->addWidget(b_Conta);
    account->addWidget(L_ContaCorrente, 1);

    auto* period = new QHBoxLayout;
    period->setSpacing(6);
    period->addWidget(AdrockDateTimeEdit1);
    period->addWidget(caption(QStringLiteral("Label_a")));
    period->addWidget(AdrockDateTimeEdit2);
    period->addStretch(1);

    const auto pair = [this](QLabel* code, QLabel* name) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        code->setMinimumWidth(50);
        row->addWidget(code);
        row->addWidget(name, 1);
        return row;
    };

    grid->addWidget(caption(QStringLiteral("Label1")), 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1, Qt::AlignLeft);
    grid->addWidget(caption(QStringLiteral("Label2")), 1, 0);
    grid->addLayout(account, 1, 1);
    grid->addWidget(caption(QStringLiteral("Label5")), 2, 0);
    grid->addLayout(period, 2, 1);
    grid->addWidget(caption(QStringLiteral("Label3")), 0, 2);
    grid->addLayout(pair(L_Banco, L_BancoDescricao), 0, 3);
    grid->addWidget(caption(QStringLiteral("Label4")), 1, 2);
    grid->addLayout(pair(L_Agencia, L_AgenciaDescricao), 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 60);
    ClientLayout()->addWidget(Panel1);

    // The keyboard path follows the order of work, company, account and then period, and leaving
    // the second date starts the search.
    setTabOrder(DBLookupComboBox1, Edit_Conta);
    setTabOrder(Edit_Conta, AdrockDateTimeEdit1);
    setTabOrder(AdrockDateTimeEdit1, AdrockDateTimeEdit2);
}

void TF_ExtratoBancario::buildGrid() {
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridColumns::numberRows(DBGrid1, 22);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The list of widths given to GridColumns::fit below has one entry per column in this same
    // order, so a column added or moved here must be added or moved there too.
    DS_MainTable->setColumns({"DESC_ORIGEM", "DATA_MOVIMENTO", "LANCAMENTO", "VALOR_DEBITO",
                              "VALOR_CREDITO", "DESCRICAO_SITUACAO", "DATA_CRIACAO",
                              "USUARIO_CRIACAO", "DATA_CONCILIACAO", "USUARIO_CONCILIACAO"});
    // Only the text colour is decided here; for other roles the empty result leaves the cell as it
    // is. The field is turned back into its column number because CorDaCelula compares it with the
    // grid's current cell.
    DS_MainTable->cellStyle = [this](int row, const Field& field, int role) -> QVariant {
        if (role != Qt::ForegroundRole)
            return {};
        return CorDaCelula(row, DS_MainTable->columnOf(field.FieldName()));
    };
    DS_MainTable->attachView(DBGrid1);
    const QString dia = QStringLiteral("31/12/2026");
    const QString valor = QStringLiteral("999.999.999,99");
    GridColumns::fit(DBGrid1, {{85, QStringLiteral("Automático")},
                               {85, dia},
                               {100, QStringLiteral("99999")},
                               {110, valor},
                               {110, valor},
                               {90, QStringLiteral("Divergente")},
                               {150, dia + QStringLiteral(" 23:59:59")},
                               {125, {}},
                               {150, dia},
                               {150, {}}});
    OrdenaPorTitulo(DBGrid1);
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { runGuarded([this] { DBGrid1DblClick(); }); });
    // The selected cell's colour depends on whether the grid has the focus.
    DBGrid1->installEventFilter(this);
    ClientLayout()->addWidget(DBGrid1, 1);
    Grid = DBGrid1;
}

// ------------------------------------------------------------------ showing the screen

void TF_ExtratoBancario::FormShow() {
    // The companies are read afresh each time the screen is shown, so a changed permission takes
    // effect without restarting.
    StatementQueries::DefineEmpresas(Q_Empresa, Data_Base().dialect());
    Q_Empresa.Close();
    Q_Empresa.Open();
    // The items must exist before a key can be chosen among them. SetKeyValue also moves Q_Empresa
    // to the chosen company, and b_ContaClick takes the company from that cursor.
    DBLookupComboBox1->Reload();
    DBLookupComboBox1->SetKeyValue(EmpresaAtual());
    // No account and no period yet: MainTable opens empty.
    TF_EntryGrid5::FormShow();
    B_Novo->setEnabled(false);
    Novo1->setEnabled(false);
    B_DesfazerConciliacao->setEnabled(false);
    // The period starts as yesterday to today by the server's clock, so a workstation with a wrong
    // date still gets the right days.
    const QDate hoje = DataServidor().date();
    AdrockDateTimeEdit1->setDate(hoje.addDays(-1));
    AdrockDateTimeEdit2->setDate(hoje);
    Ativa_Desativa_Importar(false);
    // Nothing has been typed yet, so leaving the untouched account field must not set off a check.
    PesquisarConta = false;
}

// -------------------------------------------------------------------- the account

void TF_ExtratoBancario::Edit_ContaChange() {
    // The flag asks for a check when the field is left. Any mark of a duplicated number belonged
    // to the old text, so it is dropped and the next search is not narrowed by it.
    PesquisarConta = true;
    v_conta_duplicada = false;
}

void TF_ExtratoBancario::DBLookupComboBox1CloseUp() {
    // The same number may belong to a different account, or to none, in another company, so it is
    // checked again the next time the account field is left.
    PesquisarConta = true;
}

// F3 in the account edit acts as a click on the search button and goes no further. The grid's
// focus events only cause a repaint and still reach the base class.
bool TF_ExtratoBancario::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit_Conta && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        b_Conta->click();
        return true;
    }
    if (watched == DBGrid1 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        DBGrid1->viewport()->update();
    return TF_EntryGrid5::eventFilter(watched, event);
}

void TF_ExtratoBancario::limpaRotulos() {
    for (QLabel* label :
         {L_ContaCorrente, L_Banco, L_Agencia, L_BancoDescricao, L_AgenciaDescricao})
        label->setText(kSemValor);
}

// Makes the screen hold no account: with a null key Localiza returns at once, and with the bank
// label back at kSemValor bancoInformado is false.
void TF_ExtratoBancario::esqueceConta() {
    Sequencial_Conta_Corrente = QVariant();
    {
        const QSignalBlocker quiet(Edit_Conta); // forgetting is no new typing
        Edit_Conta->clear();
    }
    limpaRotulos();
    B_Novo->setEnabled(false);
    Ativa_Desativa_Importar(false);
}

// Works from Sequencial_Conta_Corrente, so the caller sets that first. The query is closed before
// its parameter changes and reopened to fetch the new account.
void TF_ExtratoBancario::mostraConta() {
    Q_Conta.Close();
    Q_Conta.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(Sequencial_Conta_Corrente);
    Q_Conta.Open();
    // An inactive account has no row here: its labels stay empty.
    L_ContaCorrente->setText(Q_Conta.FieldByName("NOME_CONTA").AsString());
    L_Banco->setText(Q_Conta.FieldByName("CODIGO_BANCO").AsString());
    L_BancoDescricao->setText(Q_Conta.FieldByName("NOME_BANCO").AsString());
    L_Agencia->setText(Q_Conta.FieldByName("CODIGO_AGENCIA").AsString());
    L_AgenciaDescricao->setText(Q_Conta.FieldByName("NOME_AGENCIA").AsString());
}

// The label has two forms of "no bank": kSemValor while no account is chosen, and an empty text
// when mostraConta found no row. Both keep the import button disabled.
bool TF_ExtratoBancario::bancoInformado() const {
    const QString banco = L_Banco->text();
    return !banco.isEmpty() && banco != kSemValor;
}

// Runs its check once per change. The flag is lowered before the work starts, so a focus change
// caused by a message or by the search dialog comes back here and leaves at once. When an account
// is held after the check, the list is searched straight away.
void TF_ExtratoBancario::Edit_ContaExit() {
    if (!PesquisarConta)
        return;
    PesquisarConta = false;
    // A blank text is no account number either.
    if (Edit_Conta->text().trimmed().isEmpty()) {
        esqueceConta();
        return;
    }
    try {
        validaConta();
    } catch (const Abort&) {
        // An Abort is a deliberate stop, so it is passed on and also ends the action that asked
        // for the check, such as B_NovoClick.
        throw;
    } catch (...) {
        // Whatever else went wrong (the server included) only forgets the account.
        esqueceConta();
    }
    // The edit was just checked (and may hold the focus again after a refusal, with an
    // empty text that is checked when the user leaves it): search without a second check.
    if (!Sequencial_Conta_Corrente.isNull())
        Localiza();
}

// The count of accounts with this number in the chosen company decides what follows: 0 refuses the
// number, 1 takes the account directly, and more open the search for the user to choose. Errors
// thrown here are handled by Edit_ContaExit.
void TF_ExtratoBancario::validaConta() {
    const QString numero = Edit_Conta->text().trimmed();
    // The server refuses to compare a number with a text that is not one; the same
    // failure, whatever the backend.
    bool numeric = false;
    numero.toDouble(&numeric);
    if (!numeric)
        throw Error(tr("Número de conta inválido"));

    const QVariant empresa = DBLookupComboBox1->KeyValue();
    Query conta(Data_Base());
    conta.SQL().SetText(StatementQueries::ContasComNumero());
    conta.ParamByName("CODIGO_EMPRESA").SetAsFloat(empresa.toDouble());
    conta.ParamByName("NUMERO_CONTA").SetAsString(numero);
    conta.Open();
    const qint64 quantidade = conta.Fields(0).AsInteger();
    conta.Close();

    if (quantidade == 0) {
        Dialog::messageDlg(
            tr("Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!"),
            Dialog::Kind::Error);
        Edit_Conta->clear();
        B_Novo->setEnabled(false);
        Edit_Conta->setFocus();
        return;
    }
    if (quantidade == 1) {
        // Reached only when the count was exactly 1, so number and company together lead to one
        // account. Its key is stored before mostraConta, which reads it.
        Sequencial_Conta_Corrente = BuscaValor(
            QStringLiteral("KORVA_FIN.CONTA_CORRENTE"), QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
            QStringLiteral("NUMERO_CONTA"), numero,
            QStringLiteral("codigo_empresa = '%1'").arg(qint64(empresa.toDouble())));
        if (Sequencial_Conta_Corrente.isNull()) {
            Dialog::messageDlg(tr("Conta não encontrada! Por favor, verifique!"),
                               Dialog::Kind::Error);
            Edit_Conta->setFocus();
            return;
        }
        mostraConta();
        HabilitaNovo(true);
        return;
    }
    // Set before the click, because the handler runs within click() and reads the flag to list
    // only the accounts with this number.
    v_conta_duplicada = true;
    b_Conta->click();
}

// Reached from the button, from F3 and from validaConta. The company is taken from Q_Empresa's
// current row, which the combo box keeps on the chosen item.
void TF_ExtratoBancario::b_ContaClick() {
    if (!Q_Empresa.Active() || Q_Empresa.IsEmpty())
        return;
    const qint64 empresa = Q_Empresa.FieldByName("CODIGO_EMPRESA").AsInteger();
    // Only a number that matched several accounts narrows the search; anything else
    // lists every account of the company.
    bool numeroValido = false;
    const qint64 numero = Edit_Conta->text().trimmed().toLongLong(&numeroValido);
    const QString sql = StatementQueries::PesquisaContas(
        empresa, v_conta_duplicada && numeroValido ? std::optional<qint64>(numero) : std::nullopt);
    const QVariant escolhida = F_PesquisaGlobal5->Open(sql, 4, 1, 1, pgWordSearch);
    // The blank is a single space because textChanged fires only on a real change: setting an
    // empty text on an already empty edit would leave PesquisarConta as it was and the next exit
    // would check nothing.
    if (escolhida.isNull()) {
        Edit_Conta->setText(QStringLiteral(" ")); // the next exit validates the blank
        limpaRotulos();
        B_Novo->setEnabled(false);
        Ativa_Desativa_Importar(false);
        return;
    }
    Sequencial_Conta_Corrente = escolhida;
    v_conta_duplicada = false;
    mostraConta();
    // Filling in the number fires Edit_ContaChange, which raises PesquisarConta. The reset on the
    // next line has to come after it, or the account just chosen would be checked again on leaving
    // the field.
    Edit_Conta->setText(Q_Conta.FieldByName("NUMERO_CONTA").AsString());
    PesquisarConta = false;
    HabilitaNovo(true);
}

// The insert right wins over the request: with NO_Insert set, the button stays off even for a
// valid account. The menu entry copies the button's final state so that the two agree.
void TF_ExtratoBancario::HabilitaNovo(bool enabled) {
    B_Novo->setEnabled(enabled && !NO_Insert);
    Novo1->setEnabled(B_Novo->isEnabled());
}

void TF_ExtratoBancario::AdrockDateTimeEdit2Exit() {
    B_Localiza->click();
}

// -------------------------------------------------------------------------- search

void TF_ExtratoBancario::B_LocalizaClick() {
    // The exit check of the focused control may itself search; that search is this one.
    if (localizando_)
        return;
    localizando_ = true;
    // Lowers the flag on every way out, an exception included; left raised, it would make each
    // later search return at once.
    const auto done = qScopeGuard([this] { localizando_ = false; });
    TF_EntryGrid5::B_LocalizaClick();
    Localiza();
}

void TF_ExtratoBancario::Localiza() {
    if (Sequencial_Conta_Corrente.isNull())
        return;
    WaitCursor ocupado; // a long period of a busy account takes a while
    // the statement the clerk was on stays the current one when the list is read again
    const QVariant atual = MainTable.Active() && !MainTable.IsEmpty()
                               ? MainTable.FieldByName("ID_EXTRATO_BANCARIO").Value()
                               : QVariant();
    // The current id is read before this close, and the parameters are set while the query is
    // closed, so the reopening uses the new account and period.
    MainTable.Close();
    MainTable.ParamByName("SEQUENCIAL_CONTA_CORRENTE")
        .SetAsFloat(Sequencial_Conta_Corrente.toDouble());
    MainTable.ParamByName("DATA_INICIAL").SetAsDate(AdrockDateTimeEdit1->date());
    MainTable.ParamByName("DATA_FINAL").SetAsDate(AdrockDateTimeEdit2->date());
    MainTable.Open();
    if (!atual.isNull())
        MainTable.Locate(QStringLiteral("ID_EXTRATO_BANCARIO"), atual);
    // A list with statements keeps what the current statement's rules gave the import
    // button; an empty one offers the import when a bank is shown.
    if (MainTable.IsEmpty()) {
        if (bancoInformado())
            mostraImportar(false);
        Ativa_Desativa_Importar(bancoInformado());
    }
}

void TF_ExtratoBancario::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    // The same format as kMoney in the statement queries; change both together.
    MainTable.FieldByName("VALOR_DEBITO").SetDisplayFormat(QStringLiteral("###,###,##0.00"));
    MainTable.FieldByName("VALOR_CREDITO").SetDisplayFormat(QStringLiteral("###,###,##0.00"));
}

// Derives the buttons from the current statement. State C allows viewing and undoing the
// reconciliation but no delete or import; state D allows change, delete and undoing the
// reconciliation; state A allows change and delete only. The import button then depends on the
// origin, the bank and the delete right. In an empty list the delete button is off.
void TF_ExtratoBancario::MainTableAfterScroll() {
    const QString situacao = MainTable.FieldByName("SITUACAO").AsString();
    const bool conciliado = situacao == u"C";
    // A user without the delete right never gets "&Exclui", nor does an empty list.
    B_Exclui->setEnabled(!conciliado && !NO_Delete && !MainTable.IsEmpty());
    somenteConsulta_ = conciliado;
    mostraAltera();
    Exclui1->setEnabled(B_Exclui->isEnabled());
    B_DesfazerConciliacao->setEnabled(conciliado || situacao == u"D");
    // Importing follows the statement's state; undoing an import deletes a statement, so
    // it also needs the delete right.
    if (conciliado) {
        Ativa_Desativa_Importar(false);
        return;
    }
    // Only a statement with origin A turns the import button into its undo form. One with origin M
    // keeps the plain import, provided a bank is shown.
    const bool automatico = MainTable.FieldByName("ORIGEM").AsString() == u"A";
    if (!automatico) {
        if (bancoInformado())
            mostraImportar(false);
        Ativa_Desativa_Importar(bancoInformado());
        return;
    }
    if (bancoInformado()) {
        mostraImportar(true);
        Ativa_Desativa_Importar(!NO_Delete);
    } else {
        Ativa_Desativa_Importar(false);
    }
}

// The width depends on desfazImportacao_ and on the caption, so mostraImportar has to come first
// when the mode changes. For the short form, a text of 40 pixels needs 52 and keeps the 57, while
// one of 60 pixels widens the button to 72.
void TF_ExtratoBancario::Ativa_Desativa_Importar(bool enabled) {
    B_Importar->setEnabled(enabled);
    // 110 for the long caption, 57 for the short one; wider only when the screen's font
    // needs more room for the caption.
    const int largura = desfazImportacao_ ? 110 : 57;
    const int texto =
        B_Importar->fontMetrics().horizontalAdvance(QString(B_Importar->text()).remove(u'&')) + 12;
    B_Importar->setFixedWidth(std::max(largura, texto));
}

// Prepares a new statement from what the screen shows, so it relies on a validated account. The
// account, bank and branch texts are there for display; the insert statement writes only the id,
// the account key, the day, the state and origin, and the reconciliation columns. State A and
// origin M make it an open, manually entered statement.
void TF_ExtratoBancario::MainTableAfterInsert() {
    MainTable.FieldByName("ID_EXTRATO_BANCARIO")
        .SetAsFloat(ProximoSequencial(QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO")));
    MainTable.FieldByName("SEQUENCIAL_CONTA_CORRENTE").SetValue(Sequencial_Conta_Corrente);
    MainTable.FieldByName("NUMERO_CONTA").SetAsString(Edit_Conta->text());
    MainTable.FieldByName("NOME_CONTA").SetAsString(L_ContaCorrente->text());
    MainTable.FieldByName("CODIGO_BANCO").SetAsString(L_Banco->text());
    MainTable.FieldByName("NOME_BANCO").SetAsString(L_BancoDescricao->text());
    MainTable.FieldByName("CODIGO_AGENCIA").SetAsString(L_Agencia->text());
    MainTable.FieldByName("NOME_AGENCIA").SetAsString(L_AgenciaDescricao->text());
    MainTable.FieldByName("SITUACAO").SetAsString(QStringLiteral("A"));
    MainTable.FieldByName("ORIGEM").SetAsString(QStringLiteral("M"));
    // Yesterday on the server's clock, as a day.
    MainTable.FieldByName("DATA_MOVIMENTO").SetAsDate(DataServidor().date().addDays(-1));
}

// The focused current cell is white whatever its state; other cells are blue for A, red for D and
// green for C, and any other state keeps the default colour. The state is read by row number with
// valueAt, so painting does not move the cursor, which would run MainTableAfterScroll.
QVariant TF_ExtratoBancario::CorDaCelula(int row, int column) const {
    const QModelIndex current = DBGrid1->currentIndex();
    if (current.isValid() && current.row() == row && current.column() == column &&
        DBGrid1->hasFocus())
        return QColor(Qt::white);
    const QString situacao =
        MainTable.valueAt(row, MainTable.FieldByName("SITUACAO").Index()).toString();
    if (situacao == u"A")
        return QColor(Qt::blue);
    if (situacao == u"D")
        return QColor(Qt::red);
    if (situacao == u"C")
        return QColor(Qt::darkGreen);
    return {};
}

// ------------------------------------------------------- through the detail screen

void TF_ExtratoBancario::B_NovoClick() {
    if (NO_Insert)
        throw Abort(); // the user may not create statements
    // Raising the flag forces a check even when the number was not changed since the last one. The
    // text is tested a second time afterwards because a refused number is cleared by the check,
    // and then no statement is started.
    if (!Edit_Conta->text().isEmpty()) {
        PesquisarConta = true;
        Edit_ContaExit();
    }
    if (!Edit_Conta->text().isEmpty()) {
        try {
            F_ExtratoBancarioDetalhe->NovoRegistro(MainTable);
        } catch (...) {
            // The list is read again on failure too, so it shows what is really stored, and only
            // then does the error go on to the caller. B_AlteraClick follows the same pattern.
            B_Localiza->click();
            throw;
        }
    }
    B_Localiza->click();
}

void TF_ExtratoBancario::B_AlteraClick() {
    TF_EntryGrid5::B_AlteraClick();
    try {
        // A reconciled statement reads "Det&alhes" and is only viewed.
        if (somenteConsulta_)
            F_ExtratoBancarioDetalhe->ConsultaRegistro(MainTable);
        else
            F_ExtratoBancarioDetalhe->AlteraRegistro(MainTable);
    } catch (...) {
        B_Localiza->click();
        throw;
    }
    // Localiza returns to the same statement by its id, so the user keeps the place in the list
    // after a change.
    B_Localiza->click();
}

void TF_ExtratoBancario::DBGrid1DblClick() {
    // Calls the handler directly and not through the button, so the test for a current statement
    // has to be made here.
    if (MainTable.Active() && !MainTable.IsEmpty())
        B_AlteraClick();
}

void TF_ExtratoBancario::B_ExcluiClick() {
    TF_EntryGrid5::B_ExcluiClick();
    // The user may not delete, there is nothing to delete, or the statement is reconciled.
    if (NO_Delete || !MainTable.Active() || MainTable.IsEmpty() ||
        MainTable.FieldByName("SITUACAO").AsString() == u"C")
        throw Abort();
    F_ExtratoBancarioDetalhe->ExcluiRegistro(MainTable, true, 0);
}

// ------------------------------------------------------------- import and undo

void TF_ExtratoBancario::B_ImportarClick() {
    // The flag set with the caption decides: plain import hands this screen to the assigned hook
    // and ends here, and the rest of the method is the undo.
    if (!desfazImportacao_) {
        if (Tela_ImportacaoExtrato)
            Tela_ImportacaoExtrato(*this);
        return;
    }
    // undoing an import deletes the statement: the delete right is needed, as for "&Exclui"
    if (NO_Delete || !MainTable.Active() || MainTable.IsEmpty())
        throw Abort();
    const QString dia = MainTable.FieldByName("DATA_MOVIMENTO").AsString();
    if (Dialog::messageDlg(
            tr("Deseja desfazer a importação do arquivo de extrato bancário do dia : %1 ?")
                .arg(dia),
            Dialog::Kind::Confirmation, Dialog::YesNo) != Dialog::Yes)
        return;
    WaitCursor ocupado;
    const Dialect& dialect = Data_Base().dialect();
    ServerBlock block(Data_Base());
    // The block is asked to commit by itself at its end, so no transaction is handled here, unlike
    // in B_DesfazerConciliacaoClick. The id is bound as a parameter after the text that names it
    // has been added.
    block
        .Add(dialect.callProcedure(
            QStringLiteral("KORVA_FIN.PKG_EXTRATO_BANCARIO.EXCLUI_EXTRATO_BANCARIO"),
            {QStringLiteral(":ID_EXTRATO_BANCARIO")}))
        .CommitAtEnd();
    block.ParamByName("ID_EXTRATO_BANCARIO")
        .SetAsFloat(MainTable.FieldByName("ID_EXTRATO_BANCARIO").AsFloat());
    block.Exec();
    Dialog::messageDlg(tr("Exclusão do extrato bancário concluído! "), Dialog::Kind::Information);
    // Searching again takes the deleted statement out of the list and sets the buttons for what
    // remains.
    B_Localiza->click();
}

void TF_ExtratoBancario::B_DesfazerConciliacaoClick() {
    if (Dialog::messageDlg(tr("Deseja desfazer a conciliação?"), Dialog::Kind::Confirmation,
                           Dialog::YesNo) != Dialog::Yes)
        return;
    WaitCursor ocupado;
    Database& db = Data_Base();
    // Starts a transaction only when none is open. If one is already running, the call joins it,
    // and the commit or rollback below ends that whole transaction, earlier work included.
    if (!db.InTransaction())
        db.StartTransaction();
    try {
        ServerBlock block(db);
        block.Add(db.dialect().callProcedure(
            QStringLiteral("KORVA_FIN.PKG_EXTRATO_BANCARIO_ITEM.DESFAZER_CONCILIACAO"),
            {QStringLiteral(":ID_EXTRATO_BANCARIO")}));
        block.ParamByName("ID_EXTRATO_BANCARIO")
            .SetAsFloat(MainTable.FieldByName("ID_EXTRATO_BANCARIO").AsFloat());
        block.Exec();
        // Tested again because there may be no open transaction left after the block has run, and
        // the same applies to the rollback below.
        if (db.InTransaction())
            db.Commit();
    } catch (...) {
        // The rollback comes before the error is passed on, so no half-finished change or open
        // transaction is left behind, and the list is not searched again in this case.
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
    B_Localiza->click();
}

// ------------------------------------------------------------------------ printing

void TF_ExtratoBancario::B_PrintClick() {
    Grid = DBGrid1;
    if (Tela_Relatorio)
        Tela_Relatorio(*this);
}

void TF_ExtratoBancario::Q_ExtratoBancarioBeforeOpen() {
    // The statement is bound at the moment of opening, so after the cursor moves the lines query
    // must be closed and opened again to follow it. With MainTable closed the id is null, and
    // since nothing equals null the query returns no lines.
    Q_ExtratoBancario.ParamByName("ID_EXTRATO_BANCARIO")
        .SetValue(MainTable.Active() ? MainTable.FieldByName("ID_EXTRATO_BANCARIO").Value()
                                     : QVariant());
}
