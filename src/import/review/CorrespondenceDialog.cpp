/*
 * Lets the clerk tie a bank's history text to the company's credit and debit histories and saves
 * the result at once. A code typed in a field, or put there by the search, raises textChanged, and
 * MostraHistorico then shows its description. On saving, Correspondencia gathers the controls into
 * one value, which the register first checks and then writes. The database connection is the
 * caller's: a save joins a transaction already open on it and ends that transaction, and the
 * dialog is accepted after the commit.
 */
#include "import/review/CorrespondenceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/DataLabel.h"
#include "framework/DialogToolBar.h"
#include "framework/RadioGroup.h"
#include "platform/data/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "platform/ui/UpperCaseEdit.h"

namespace {

// The company's bank histories with each one's movement kind and its type.
const QString kHistoricosBancarios = QStringLiteral(
    "SELECT H.CODIGO_HISTORICO_BANCARIO AS \"Código\", H.DESCRICAO AS \"Descrição\","
    " H.CODIGO_ESPECIE_MOVIMENTO AS \"Espécie\","
    " CASE E.TIPO WHEN 'C' THEN 'Crédito' WHEN 'D' THEN 'Débito' END AS \"Movimento\""
    " FROM KORVA_FIN.HISTORICO_BANCARIO H"
    " LEFT JOIN KORVA_FIN.ESPECIE_MOVIMENTO E"
    " ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO");

// Default for PesquisaHistorico. Without the module's search form it returns a null value, which
// PesquisaHistoricoClick takes as nothing chosen.
QVariant pesquisaGlobal5(const QString& sql, int resultField, int defaultField,
                         int defaultOperator) {
    if (!F_PesquisaGlobal5)
        return {};
    return F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
}

// An empty field gives no value rather than 0, so "not filled in" and code 0 stay apart; " 0012 "
// gives 12.
std::optional<qint64> codigo(const QLineEdit* edit) {
    bool ok = false;
    const qint64 valor = edit->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(valor) : std::nullopt;
}

// Whatever is neither C nor D, an empty type included, reads as having no movement kind.
QString tipoDoMovimento(const QString& tipo) {
    if (tipo == u"C")
        return QStringLiteral("Crédito");
    if (tipo == u"D")
        return QStringLiteral("Débito");
    return QStringLiteral("sem Espécie de Movimento");
}

} // namespace

// The database is kept by reference here and must outlive the dialog. PesquisaHistorico is a
// public member that can be replaced after construction; a click uses the one set at that time.
TF_CadastroCorrespondencia::TF_CadastroCorrespondencia(Database& database, qint64 banco,
                                                       const QString& historico, QWidget* owner)
    : TF_Single_Form5(owner), PesquisaHistorico(pesquisaGlobal5), database_(database),
      register_(database), banco_(banco) {
    setObjectName(QStringLiteral("F_CadastroCorrespondencia"));
    setWindowTitle(QStringLiteral("Cadastrar Correspondência"));
    B_Grava = ToolBar().addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                  QStringLiteral("Gravar"));
    guardedConnect(B_Grava, &QToolButton::clicked, this, &TF_CadastroCorrespondencia::B_GravaClick);
    buildForm(historico);
    siLang_F_Single_Form5()
        .caption(QStringLiteral("B_Grava"), {"&Grava", "&Graba", "&Save"})
        .hint(QStringLiteral("B_Grava"), {"Gravar", "Grabar", "Save"});
    // Runs after the button's three texts are registered above, so that they are there to be
    // applied.
    siLang_F_Single_Form5().apply();
    // Comes after buildForm because the height is taken from the finished layout.
    resize(560, sizeHint().height());
}

void TF_CadastroCorrespondencia::buildForm(const QString& historico) {
    auto* form = new QGridLayout;
    form->setContentsMargins(10, 8, 10, 8);
    form->setHorizontalSpacing(6);
    // The current grid row, shared by the lambdas below. rotulo puts its label on it without
    // advancing; the last widget of a row does so with linha++, so the label has to come first.
    // Banco is row 0, the credit history row 3 and the debit history row 4.
    int linha = 0;
    const auto rotulo = [&](const QString& texto) {
        form->addWidget(new QLabel(texto, this), linha, 0);
    };

    rotulo(QStringLiteral("Banco"));
    Lbl_Banco = criaRotuloDado(this, QStringLiteral("Lbl_Banco"), Qt::AlignLeft);
    Lbl_Banco->setText(QString::number(banco_));
    Lbl_Banco->setFixedWidth(60);
    form->addWidget(Lbl_Banco, linha++, 1, Qt::AlignLeft);

    rotulo(QStringLiteral("Histórico do Banco"));
    // Normalised by the register's own rule before the length limit is set on the field;
    // setMaxLength then cuts a text that is still longer.
    edtHistorico = new QLineEdit(CorrespondenceRegister::TextoNormalizado(historico), this);
    edtHistorico->setObjectName(QStringLiteral("edtHistorico"));
    edtHistorico->setMaxLength(CorrespondenceRegister::kTamanhoHistorico);
    edtHistorico->setToolTip(
        QStringLiteral("O texto que o banco imprime; encurte-o para abranger os históricos que "
                       "começam com ele"));
    digitaEmMaiusculas(edtHistorico);
    form->addWidget(edtHistorico, linha++, 1, 1, 3);

    rotulo(QStringLiteral("Busca"));
    rdgFormaBusca = new RadioGroup(
        QStringLiteral("rdgFormaBusca"), QString(),
        {QStringLiteral("Histórico exato"), QStringLiteral("Históricos que começam com o texto")},
        this);
    // Exact search is the default. Correspondencia reads index 1 as the prefix search, so the
    // order of the two options above matters.
    rdgFormaBusca->SetItemIndex(0);
    form->addWidget(rdgFormaBusca, linha++, 1, 1, 3);

    // Builds the row of one side. The pointers come in by reference because the widgets are
    // created here and stored in the dialog's members.
    const auto historicoDoLado = [&](bool credito, QLineEdit*& edit, QToolButton*& pesquisa,
                                     QLabel*& descricao) {
        const QString lado = credito ? QStringLiteral("Credito") : QStringLiteral("Debito");
        rotulo(credito ? QStringLiteral("Histórico de Crédito")
                       : QStringLiteral("Histórico de Débito"));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edtHistorico") + lado);
        // Zero to ten digits: the field may be left empty, and the largest entry, 9999999999,
        // still fits the qint64 of codigo.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edit));
        edit->setFixedWidth(80);
        form->addWidget(edit, linha, 1);
        pesquisa = new QToolButton(this);
        pesquisa->setObjectName(QStringLiteral("btnPesquisa") + lado);
        pesquisa->setText(QStringLiteral("..."));
        pesquisa->setToolTip(QStringLiteral("Pesquisar Histórico Bancário"));
        // Keeps the button out of the Tab order and leaves the focus in the code field when it is
        // clicked.
        pesquisa->setFocusPolicy(Qt::NoFocus);
        form->addWidget(pesquisa, linha, 2);
        descricao = criaRotuloDado(this, QStringLiteral("Lbl_Historico") + lado, Qt::AlignLeft);
        descricao->setMinimumWidth(300);
        form->addWidget(descricao, linha++, 3);
        // These slots outlive the enclosing lambda, so they capture `credito` by value.
        guardedConnect(pesquisa, &QToolButton::clicked, this,
                       [this, credito] { PesquisaHistoricoClick(credito); });
        // textChanged also fires on setText, so a code filled in by the search gets its
        // description in the same way as a typed one. Connected once the description label exists,
        // since MostraHistorico writes to it.
        guardedConnect(edit, &QLineEdit::textChanged, this,
                       [this, credito] { MostraHistorico(credito); });
    };
    historicoDoLado(true, edtHistoricoCredito, btnPesquisaCredito, Lbl_HistoricoCredito);
    historicoDoLado(false, edtHistoricoDebito, btnPesquisaDebito, Lbl_HistoricoDebito);

    chkEmUso = new QCheckBox(QStringLiteral("Em uso"), this);
    chkEmUso->setObjectName(QStringLiteral("chkEmUso"));
    chkEmUso->setChecked(true);
    form->addWidget(chkEmUso, linha++, 1, 1, 3);

    form->setColumnStretch(3, 1);
    ClientLayout()->addLayout(form);
    ClientLayout()->addStretch(1);
    edtHistorico->setFocus();
}

NovaCorrespondencia TF_CadastroCorrespondencia::Correspondencia() const {
    NovaCorrespondencia nova;
    nova.banco = banco_;
    nova.historico = edtHistorico->text();
    nova.prefixo = rdgFormaBusca->ItemIndex() == 1;
    // An empty side stays without a value. Nothing is judged here: B_GravaClick gives the whole to
    // the register's Recusa.
    nova.historicoCredito = codigo(edtHistoricoCredito);
    nova.historicoDebito = codigo(edtHistoricoDebito);
    nova.emUso = chkEmUso->isChecked();
    return nova;
}

void TF_CadastroCorrespondencia::MostraHistorico(bool credito) {
    QLineEdit* edit = credito ? edtHistoricoCredito : edtHistoricoDebito;
    QLabel* descricao = credito ? Lbl_HistoricoCredito : Lbl_HistoricoDebito;
    // Runs on every change of the text: typing 123 asks the register for 1, 12 and 123 in turn,
    // and "não cadastrado" may show in between. It informs the clerk and blocks nothing.
    const std::optional<qint64> historico = codigo(edit);
    if (!historico) {
        descricao->clear();
        return;
    }
    const std::optional<HistoricoBancario> registrado = register_.Historico(*historico);
    // A description TARIFA with kind 12 and type D shows as "TARIFA (12 - Débito)"; without kind
    // and type it shows as "TARIFA (sem Espécie de Movimento)".
    descricao->setText(registrado ? registrado->descricao + QStringLiteral(" (") +
                                        (registrado->especie.isEmpty()
                                             ? QString()
                                             : registrado->especie + QStringLiteral(" - ")) +
                                        tipoDoMovimento(registrado->tipo) + QStringLiteral(")")
                                  : QStringLiteral("Histórico Bancário não cadastrado"));
}

void TF_CadastroCorrespondencia::PesquisaHistoricoClick(bool credito) {
    if (!PesquisaHistorico)
        return;
    // The numbers refer to the column order of kHistoricosBancarios: the result is taken from
    // column 1, the code, and the search starts on column 2, the description. Reordering the
    // SELECT means changing them too.
    const QVariant escolhido = PesquisaHistorico(kHistoricosBancarios, 1, 2, 3);
    // No choice leaves the code already in the field as it was.
    if (escolhido.isNull())
        return;
    QLineEdit* edit = credito ? edtHistoricoCredito : edtHistoricoDebito;
    edit->setText(QString::number(escolhido.toLongLong()));
    edit->setFocus();
}

void TF_CadastroCorrespondencia::B_GravaClick() {
    // Read once, so that the value checked is the very value written.
    const NovaCorrespondencia nova = Correspondencia();
    // The rules are checked before anything is written: a refusal leaves the import's
    // transaction as it was.
    if (const std::optional<QString> recusa = register_.Recusa(nova))
        Dialog::refuse(*recusa, Dialog::Kind::Warning);
    // The import may already have a transaction open on this connection; a new one is started just
    // when there is none.
    if (!database_.InTransaction())
        database_.StartTransaction();
    // Declared outside the try block because the refusal is shown after it.
    std::optional<QString> recusa;
    try {
        recusa = register_.Registra(nova);
        // Committed inside the try block, so a commit that fails is handled like a failed write.
        if (!recusa)
            database_.Commit();
    } catch (...) {
        // The failure may have ended the transaction already, hence the test. The rollback undoes
        // the whole transaction, including work done in it before this dialog saved; rethrowing
        // skips accept(), so the dialog stays open.
        if (database_.InTransaction())
            database_.Rollback();
        throw;
    }
    if (recusa) // another workstation registered the text meanwhile
        Dialog::refuse(*recusa, Dialog::Kind::Warning);
    accept();
}
