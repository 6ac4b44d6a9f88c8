#include "import/session/ImportPosting.h"

#include <QCoreApplication>

#include "import/session/ImportProgress.h"
#include "import/session/ImportSession.h"
#include "import/session/ImportedBalances.h"
#include "import/session/StagedLineQueries.h"
#include "platform/Errors.h"
#include "platform/data/BatchInsert.h"
#include "platform/data/BinaryColumn.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

const QString kExtratoSequence = QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO");
const QString kItemSequence = QStringLiteral("KORVA_FIN.SQ_EXTRATO_BANCARIO_ITEM");

QString shortDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// A key or code of the view: null stays null, and so does 0 (no commitment, no cost
// object).
QVariant codeOrNull(const Field& field) {
    if (field.IsNull() || field.AsFloat() == 0)
        return QVariant();
    return field.AsFloat();
}

// The file to store is no longer the one whose lines were staged.
Error fileChanged(const QString& path, qint64 staged, qint64 now) {
    return Error(QStringLiteral("O arquivo \"%1\" foi alterado depois de lido: tinha %2 bytes e "
                                "agora tem %3. Importe-o novamente.")
                     .arg(path)
                     .arg(staged)
                     .arg(now));
}

QString messageOf(const std::exception& error) {
    if (const auto* known = dynamic_cast<const Error*>(&error))
        return known->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

namespace ImportPostingTexts {

QString ProcessoCanceladoConciliacao(const QString& datasConciliadas) {
    return QCoreApplication::translate("ImportMessages", "Processo Cancelado!") + LineBreak +
           QCoreApplication::translate("ImportMessages",
                                       " ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) ") +
           datasConciliadas +
           QCoreApplication::translate(
               "ImportMessages",
               " conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por "
               "favor verifique!");
}

QString ExtratoExistente(const QDate& data) {
    return QCoreApplication::translate("ImportMessages",
                                       "Já existe um Extrato Importado para a data ") +
           shortDate(data) +
           QCoreApplication::translate("ImportMessages",
                                       " nesta mesma Conta Corrente! É necessário excluí-lo") +
           LineBreak +
           QCoreApplication::translate("ImportMessages",
                                       "para conseguir importa-lo novamete! Por favor, verifique!");
}

QString ProcessoCanceladoErro(const QString& erro) {
    return QCoreApplication::translate("ImportMessages", "Processo Cancelado!") + LineBreak + erro;
}

QString ArquivoImportado(const QString& dataConciliada) {
    if (dataConciliada.isEmpty())
        return QCoreApplication::translate("ImportMessages", "Arquivo Importado com Sucesso! ");
    return QCoreApplication::translate("ImportMessages", "Arquivo Importado com Sucesso!") +
           LineBreak +
           QCoreApplication::translate("ImportMessages",
                                       " ATENÇÃO: este arquivo continha lançamentos do dia ") +
           dataConciliada +
           QCoreApplication::translate(
               "ImportMessages",
               " e por isso a conciliação deste dia foi aberta, por favor, verifique o "
               "mesmo e o concilie novamente!");
}

QString SequenceNaoExiste(const QString& sequencia) {
    return QStringLiteral("Sequence ") + sequencia + QStringLiteral(" não existe!");
}

} // namespace ImportPostingTexts

ImportPosting::ImportPosting(ImportSession& session, qint64 screenAccount, QString bankLabel,
                             QString importedFile)
    : session_(session), screenAccount_(screenAccount), bankLabel_(std::move(bankLabel)),
      importedFile_(std::move(importedFile)),
      stagedFileSize_(QFileInfo::exists(importedFile_) ? QFileInfo(importedFile_).size() : -1),
      insertItem_(std::make_unique<BatchInsert>(
          session.DataBase(), QStringLiteral("KORVA_FIN.EXTRATO_BANCARIO_ITEM"),
          std::vector<BatchInsert::Column>{
              // The item's key comes from its sequence inside the insert.
              {"ID_EXTRATO_BANCARIO_ITEM", FieldType::Float,
               session.DataBase().dialect().nextValue(kItemSequence)},
              {"ID_EXTRATO_BANCARIO", FieldType::Float},
              {"CODIGO_HISTORICO_BANCARIO", FieldType::Float},
              {"DOCUMENTO"},
              {"VALOR", FieldType::Currency},
              {"CODIGO_ESPECIE_MOVIMENTO"},
              {"CODIGO_EMPENHO", FieldType::Float},
              {"CODIGO_OBJETO_CUSTO", FieldType::Float},
              {"ORIGEM", FieldType::String, QStringLiteral("'A'")}})) {}

ImportPosting::~ImportPosting() = default;

// ----------------------------------------------------------------------------- re-validation

std::optional<QString> ImportPosting::RevalidaLinhasImportadas(
    const std::vector<ImportSession::DocumentoDoDia>& corrigidos) {
    // No bank-code check here, and the texts name the bank the screen shows.
    const StagingLayout layout = StagingLayout::genericReturn(bankLabel_);
    bool anyLine = true; // a correction leaves every staged line there
    if (corrigidos.empty()) {
        session_.ExcluiInconsistencias();
        session_.DataBase().CommitRetaining();
        anyLine = session_.OpenStagedLines();
        Sequencial_Conta_Corrente = double(session_.ImportedAccount());
        session_.ExcluiDatasConciliadas();
        if (anyLine)
            session_.ValidaLinhasImportadas(layout, screenAccount_);
    } else {
        Sequencial_Conta_Corrente = double(session_.ContaImportada());
        session_.ExcluiDatasConciliadas();
        session_.RevalidaDocumentos(corrigidos, layout, screenAccount_);
    }

    vDataConciliada = session_.ListaDatasConciliadas();
    if (!vDataConciliada.isEmpty()) {
        session_.DesfazTransacao();
        return ImportPostingTexts::ProcessoCanceladoConciliacao(vDataConciliada);
    }
    Data_Movimento_Extrato = session_.UltimaDataImportada();
    if (anyLine)
        session_.VerificaExtratosExistentes(qint64(Sequencial_Conta_Corrente));
    return std::nullopt;
}

// ----------------------------------------------------------------------------- posting

ImportPosting::Outcome ImportPosting::Grava() {
    Sequencial_Conta_Corrente = double(session_.ContaImportada());

    vDataConciliada = session_.ListaDatasConciliadas();
    if (!vDataConciliada.isEmpty())
        return {Outcome::ConciliatedDays,
                ImportPostingTexts::ProcessoCanceladoConciliacao(vDataConciliada)};
    existingDays_ = ExtratosExistentes();
    if (!existingDays_.empty())
        return {Outcome::ExistingStatement,
                ImportPostingTexts::ExtratoExistente(existingDays_.front())};
    Query& inconsistencias = session_.Q_Inconsistencias();
    if (inconsistencias.Active() && !inconsistencias.IsEmpty())
        return {Outcome::Inconsistent, QString()};

    Database& database = session_.DataBase();
    // What the import staged and validated so far is kept apart from the posting: a
    // failed posting undoes its own statements and items, never the staging lines (the
    // review stays open for another try over the same lines). The posting's transaction
    // is a writer's from its start: on the embedded database nobody else writes between
    // the existing-statement check below and the statements it lets in.
    if (database.InTransaction())
        database.Commit();
    DataConciliada.clear();
    posted_.clear();
    fileHolder_ = 0;
    fileTime_ = QDateTime();
    try {
        database.StartWritingTransaction();
        // Two workstations posting for one account: the second waits here until the
        // first has committed, and then finds its statements and is refused, instead
        // of adding its items to them.
        TravaConta();
        existingDays_ = ExtratosExistentes();
        if (!existingDays_.empty()) {
            session_.DesfazTransacao();
            return {Outcome::ExistingStatement,
                    ImportPostingTexts::ExtratoExistente(existingDays_.front())};
        }
        PostaLinhas();
        GuardaSaldos();
        database.Commit();
        // Posted: the import is over, and the staging free for the next.
        session_.EncerraImportacao();
    } catch (const Abort&) {
        insertItem_->discard();
        posted_.clear();
        session_.DesfazTransacao();
        throw;
    } catch (const std::exception& error) {
        insertItem_->discard();
        posted_.clear();
        const QString text = ImportPostingTexts::ProcessoCanceladoErro(messageOf(error));
        session_.DesfazTransacao();
        DataConciliada.clear();
        return {Outcome::Failed, text};
    }
    return {Outcome::Posted, ImportPostingTexts::ArquivoImportado(DataConciliada)};
}

void ImportPosting::PostaLinhas() {
    // The staged lines are read forward, a batch at a time, whatever the size of the file.
    Query view(session_.DataBase());
    StagedLineQueries::DefineTempExtratoBancario(view);
    view.SetUniDirectional(true);
    ImportProgress::waiting(session_.Progress(), ImportProgress::Step::Posting);
    view.Open();
    Sequencial_Conta_Corrente = 0;
    Data_Movimento = QDate(1, 1, 1);
    ImportProgress::Counter posted(session_.Progress(), ImportProgress::Step::Posting,
                                   session_.StagedLineCount());
    const ColunasLinha linha(view);
    for (view.First(); !view.Eof(); view.Next()) {
        const double account = linha.conta.IsNull() ? 0 : linha.conta.AsFloat();
        const QDate day = linha.data.AsDate();
        if (account != Sequencial_Conta_Corrente || day != Data_Movimento) {
            Sequencial_Conta_Corrente = account;
            Data_Movimento = day;
            LocalizaExtrato(day);
            posted_.push_back({Id_Extrato_Bancario, account, day, created_, 0, 0, 0});
        }
        PostedStatement& statement = posted_.back();
        ++statement.lines;
        const qint64 cents = std::llround(linha.valor.AsFloat() * 100);
        if (linha.tipo.AsString() == u"C")
            statement.creditCents += cents;
        else
            statement.debitCents += cents;
        InsereItemExtrato(linha);
        posted.advance();
    }
    insertItem_->flush();
    posted.finish();
}

void ImportPosting::GuardaSaldos() {
    // The day's closing balance is the balance before the file and the file's movements
    // up to the end of that day, inside the period or not: the file's last day keeps the
    // closing balance the file states.
    const qint64 account = session_.ImportedAccount();
    ImportedBalances kept(session_.DataBase());
    const StatementBalance* balance = kept.DaConta(session_.SaldosDoArquivo(), account);
    if (!balance)
        return;
    for (const PostedStatement& statement : posted_)
        if (qint64(statement.account) == account)
            if (const auto closing = balance->balanceAtEndOf(statement.day))
                kept.Guarda(statement.id, account, statement.day, *closing);
}

std::vector<QDate> ImportPosting::ExtratosExistentes() {
    // The days are those of the lines the posting writes: every staged day.
    return session_.DiasComExtrato(qint64(Sequencial_Conta_Corrente),
                                   ImportSession::SituacaoExtrato::Qualquer);
}

void ImportPosting::TravaConta() {
    Query lock(session_.DataBase());
    lock.SQL().SetText(QStringLiteral("SELECT SEQUENCIAL_CONTA_CORRENTE FROM "
                                      "KORVA_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE "
                                      "= :SEQUENCIAL_CONTA_CORRENTE") +
                       session_.DataBase().dialect().lockRowsClause());
    lock.AddField("SEQUENCIAL_CONTA_CORRENTE", FieldType::Float);
    lock.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(Sequencial_Conta_Corrente);
    lock.Open();
}

void ImportPosting::LocalizaExtrato(const QDate& dia) {
    Query statement(session_.DataBase());
    StagedLineQueries::DefineExtratoBancario(statement);
    statement.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(Sequencial_Conta_Corrente);
    statement.ParamByName("DATA_MOVIMENTO").SetAsDate(dia);
    statement.Open();
    statement.First();
    Id_Extrato_Bancario =
        statement.IsEmpty() ? 0 : statement.FieldByName("ID_EXTRATO_BANCARIO").AsFloat();
    Conciliado = !statement.IsEmpty() && statement.FieldByName("SITUACAO").AsString() == u"C";
    created_ = statement.IsEmpty();
    if (statement.IsEmpty()) {
        InsereExtrato();
        return;
    }
    // Another session created the day's statement after the check: the items join it.
    if (Conciliado) {
        if (!DataConciliada.isEmpty())
            DataConciliada += QStringLiteral(", ");
        DataConciliada += shortDate(dia);
    }
}

void ImportPosting::InsereExtrato() {
    Database& database = session_.DataBase();
    Id_Extrato_Bancario = ProximoSequencial(kExtratoSequence);
    Query insert(database);
    insert.SQL().SetLines(
        {"INSERT INTO KORVA_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO,",
         "    SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)",
         "VALUES (:ID_EXTRATO_BANCARIO, :SEQUENCIAL_CONTA_CORRENTE, :DATA_MOVIMENTO, 'A', 'A')"});
    insert.ParamByName("ID_EXTRATO_BANCARIO").SetAsFloat(Id_Extrato_Bancario);
    insert.ParamByName("SEQUENCIAL_CONTA_CORRENTE").SetAsFloat(Sequencial_Conta_Corrente);
    insert.ParamByName("DATA_MOVIMENTO").SetAsDate(Data_Movimento);
    insert.ExecSQL();

    GravaArquivo();
}

void ImportPosting::GravaArquivo() {
    BinaryColumn column(session_.DataBase(), QStringLiteral("KORVA_FIN.EXTRATO_BANCARIO"),
                        QStringLiteral("ARQUIVO_IMPORTADO"), QStringLiteral("ID_EXTRATO_BANCARIO"));
    // The file is read a piece at a time as it is stored, never whole: for the posting's
    // first statement, and for the others when the database asks for it (a server copies
    // the first statement's copy instead). It must still be the file whose lines were staged: as
    // long as it was then, and, from one statement to the next, not written since the first read
    // it.
    QFile source(importedFile_);
    const auto unchanged = [&] {
        const QFileInfo now(importedFile_);
        if (now.size() != stagedFileSize_ ||
            (fileTime_.isValid() && now.lastModified() != fileTime_))
            throw fileChanged(importedFile_, stagedFileSize_, now.size());
    };
    const auto open = [&] {
        if (source.isOpen())
            return;
        if (!source.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Não foi possível abrir o arquivo \"") + importedFile_ +
                        QStringLiteral("\". ") + source.errorString());
        unchanged();
        if (!fileTime_.isValid())
            fileTime_ = QFileInfo(importedFile_).lastModified();
    };
    if (fileHolder_ == 0)
        open();
    const auto next = [&](qint64 bytes) {
        open();
        QByteArray piece = source.read(bytes);
        if (source.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Não foi possível ler o arquivo \"") + importedFile_ +
                        QStringLiteral("\". ") + source.errorString());
        if (piece.size() != bytes)
            throw fileChanged(importedFile_, stagedFileSize_, source.size());
        return piece;
    };
    column.write(Id_Extrato_Bancario, stagedFileSize_, next,
                 fileHolder_ != 0 ? QVariant(fileHolder_) : QVariant());
    if (source.isOpen()) {
        if (!source.read(1).isEmpty())
            throw fileChanged(importedFile_, stagedFileSize_, source.size());
        unchanged();
    }
    fileHolder_ = Id_Extrato_Bancario;
}

ImportPosting::ColunasLinha::ColunasLinha(const Query& view)
    : conta(view.FieldByName("SEQUENCIAL_CONTA_CORRENTE")),
      data(view.FieldByName("DATA_LANCAMENTO")), valor(view.FieldByName("VALOR")),
      tipo(view.FieldByName("TIPO")), historico(view.FieldByName("CODIGO_HISTORICO_BANCARIO")),
      documento(view.FieldByName("NUMERO_DOCUMENTO")),
      especie(view.FieldByName("CODIGO_ESPECIE_MOVIMENTO")),
      empenho(view.FieldByName("CODIGO_EMPENHO")),
      objetoCusto(view.FieldByName("CODIGO_OBJETO_CUSTO")) {}

void ImportPosting::InsereItemExtrato(const ColunasLinha& linha) {
    insertItem_->add({Id_Extrato_Bancario, linha.historico.Value(), linha.documento.AsString(),
                      linha.valor.AsFloat(), linha.especie.AsString(), codeOrNull(linha.empenho),
                      codeOrNull(linha.objetoCusto)});
}

double ImportPosting::ProximoSequencial(const QString& sequencia) {
    // The shell's helper of the same name, on the import's connection (the session
    // stays free of the shell's widgets).
    try {
        Query next(session_.DataBase());
        next.SQL().SetText(QStringLiteral("SELECT ") +
                           session_.DataBase().dialect().nextValue(sequencia) +
                           QStringLiteral(" AS SEQUENCIAL FROM DUAL"));
        next.AddField(QStringLiteral("SEQUENCIAL"), FieldType::Float);
        next.Open();
        if (next.IsEmpty() || next.FieldByName(QStringLiteral("SEQUENCIAL")).IsNull())
            throw Error(QString());
        return next.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const Abort&) {
        throw;
    } catch (...) {
        throw Error(ImportPostingTexts::SequenceNaoExiste(sequencia));
    }
}
