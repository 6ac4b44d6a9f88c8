#include "SqliteRoutines.h"

#include <sqlite3.h>

#include <QByteArray>
#include <memory>
#include <string>

namespace {

// What a connection remembers between calls: its user and the company of the session.
struct Session {
    QByteArray user;
    sqlite3_value* company = nullptr;
    ~Session() { sqlite3_value_free(company); }
};

Session& sessionOf(sqlite3_context* context) {
    return **static_cast<std::shared_ptr<Session>*>(sqlite3_user_data(context));
}

// One statement run from inside a routine, on the routine's own connection.
class Statement {
public:
    Statement(sqlite3_context* context, const char* sql) : context_(context) {
        rc_ = sqlite3_prepare_v2(sqlite3_context_db_handle(context), sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, sqlite3_value* value) {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_value(stmt_, index, value);
        return *this;
    }
    Statement& bind(int index, const QByteArray& text) {
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()),
                                    SQLITE_TRANSIENT);
        return *this;
    }
    // Steps once; true when a row came back. On failure reports the error to the caller
    // of the routine and returns false.
    bool step() {
        if (rc_ != SQLITE_OK) {
            fail();
            return false;
        }
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            rc_ = rc;
            fail();
        }
        return false;
    }
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_value* column(int index) { return sqlite3_column_value(stmt_, index); }

private:
    void fail() {
        sqlite3_result_error(context_, sqlite3_errmsg(sqlite3_context_db_handle(context_)), -1);
    }
    sqlite3_context* context_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a statement that returns nothing; false after reporting an error.
bool execute(sqlite3_context* context, const char* sql, sqlite3_value* argument = nullptr) {
    Statement statement(context, sql);
    if (argument)
        statement.bind(1, argument);
    statement.step();
    return statement.ok();
}

// The first column of the first row of a query, or null.
void resultOfQuery(sqlite3_context* context, Statement& statement) {
    if (statement.step())
        sqlite3_result_value(context, statement.column(0));
    else if (statement.ok())
        sqlite3_result_null(context);
}

bool isNullOrEmpty(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_NULL ||
           (sqlite3_value_type(value) == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

// KORVA.PKG_KORVA ---------------------------------------------------------------------

void getEmpresa(sqlite3_context* context, int, sqlite3_value**) {
    Session& session = sessionOf(context);
    if (session.company)
        sqlite3_result_value(context, session.company);
    else
        sqlite3_result_null(context);
}

void setEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
    Session& session = sessionOf(context);
    sqlite3_value_free(session.company);
    if (isNullOrEmpty(argv[0])) {
        session.company = nullptr;
    } else {
        sqlite3_value_numeric_type(argv[0]); // a code given as text is kept as a number
        session.company = sqlite3_value_dup(argv[0]);
    }
    sqlite3_result_null(context);
}

template <const char* Column> void userRestriction(sqlite3_context* context, int, sqlite3_value**) {
    const std::string sql =
        std::string("SELECT ") + Column + " FROM KORVA.USUARIO WHERE USUARIO = ?1";
    Statement statement(context, sql.c_str());
    statement.bind(1, sessionOf(context).user);
    resultOfQuery(context, statement);
}
constexpr char noInsert[] = "NO_INSERT";
constexpr char noUpdate[] = "NO_UPDATE";
constexpr char noDelete[] = "NO_DELETE";

void permissaoEmpresa(sqlite3_context* context, int, sqlite3_value** argv) {
    Statement statement(context, "SELECT CASE WHEN EXISTS (SELECT 1 FROM KORVA.USUARIO_EMPRESA "
                                 "WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2) THEN 1 ELSE 0 END");
    statement.bind(1, sessionOf(context).user).bind(2, argv[0]);
    resultOfQuery(context, statement);
}

void setNlsParameters(sqlite3_context* context, int, sqlite3_value**) {
    // SQLite has no national-language session settings; dates travel as ISO text.
    sqlite3_result_null(context);
}

void limpaSessoesEncerradas(sqlite3_context* context, int, sqlite3_value**) {
    // The embedded database has one writer at a time and its scratch tables are not kept
    // per session: nothing of an ended session to drop.
    sqlite3_result_null(context);
}

void atualizaEstatisticasImportacao(sqlite3_context* context, int, sqlite3_value**) {
    // The embedded database plans the staged-line view well without figures of the
    // staging table: nothing to bring up to date.
    sqlite3_result_null(context);
}

void habilitaRole(sqlite3_context* context, int, sqlite3_value**) {
    // The embedded server has no roles: enabling the module's role after an own login
    // succeeds and changes nothing.
    sqlite3_result_null(context);
}

void sessionUser(sqlite3_context* context, int, sqlite3_value**) {
    const QByteArray& user = sessionOf(context).user;
    sqlite3_result_text(context, user.constData(), int(user.size()), SQLITE_TRANSIENT);
}

void sysdate(sqlite3_context* context, int, sqlite3_value**) {
    Statement statement(context,
                        "SELECT datetime('now', 'localtime', printf('%+d seconds', "
                        "COALESCE((SELECT DESLOCAMENTO_SEGUNDOS FROM KORVA.RELOGIO_SERVIDOR "
                        "LIMIT 1), 0)))");
    resultOfQuery(context, statement);
}

void finalizeStatement(void* statement) {
    sqlite3_finalize(static_cast<sqlite3_stmt*>(statement));
}

QByteArray sequenceName(sqlite3_value* argument) {
    const char* raw = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    return QByteArray(raw ? raw : "").trimmed().toUpper();
}

// The statement that draws the next value of a sequence "SCHEMA.NAME": the row NAME of
// the table SEQUENCIA of that host schema. Null (with the error reported) when there is
// no such schema or the statement cannot be prepared.
sqlite3_stmt* prepareDraw(sqlite3_context* context, const QByteArray& name) {
    const int dot = name.indexOf('.');
    const QByteArray schema = dot < 0 ? QByteArray() : name.left(dot);
    if (schema != "KORVA" && schema != "KORVA_FIN" && schema != "KORVA_FIS" &&
        schema != "KORVA_GER") {
        const QByteArray message = "sequence \"" + name + "\" does not exist";
        sqlite3_result_error(context, message.constData(), int(message.size()));
        return nullptr;
    }
    // The schema is one of the four names above, never text from outside.
    const QByteArray sql = "UPDATE " + schema +
                           ".SEQUENCIA SET VALOR_ATUAL = VALOR_ATUAL + INCREMENTO "
                           "WHERE NOME = ?1 RETURNING VALOR_ATUAL";
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* draw = nullptr;
    if (sqlite3_prepare_v3(db, sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &draw, nullptr) !=
        SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return nullptr;
    }
    const QByteArray sequence = name.mid(dot + 1);
    sqlite3_bind_text(draw, 1, sequence.constData(), int(sequence.size()), SQLITE_TRANSIENT);
    return draw;
}

void runDraw(sqlite3_context* context, sqlite3_stmt* draw, sqlite3_value* nameArgument) {
    const int rc = sqlite3_step(draw);
    if (rc == SQLITE_ROW) {
        sqlite3_result_value(context, sqlite3_column_value(draw, 0));
    } else if (rc == SQLITE_DONE) {
        const QByteArray message = "sequence \"" + sequenceName(nameArgument) + "\" does not exist";
        sqlite3_result_error(context, message.constData(), int(message.size()));
    } else {
        sqlite3_result_error(context, sqlite3_errmsg(sqlite3_context_db_handle(context)), -1);
    }
    // Finishes the update, so that no write is left open in the caller's transaction.
    sqlite3_reset(draw);
}

// Imports draw one key per inserted row, so the drawing statement is prepared once per
// calling statement: SQLite keeps it with the constant name argument and finalizes it
// together with the caller. A name that is not constant gets a statement per call.
void nextval(sqlite3_context* context, int, sqlite3_value** argv) {
    if (auto* cached = static_cast<sqlite3_stmt*>(sqlite3_get_auxdata(context, 0))) {
        runDraw(context, cached, argv[0]);
        return;
    }
    const QByteArray name = sequenceName(argv[0]);
    sqlite3_stmt* draw = prepareDraw(context, name);
    if (!draw)
        return;
    sqlite3_set_auxdata(context, 0, draw, finalizeStatement);
    if (sqlite3_get_auxdata(context, 0) == draw) {
        runDraw(context, draw, argv[0]);
        return;
    }
    // Not kept (and already finalized): draw with a statement of this call alone.
    draw = prepareDraw(context, name);
    if (!draw)
        return;
    runDraw(context, draw, argv[0]);
    sqlite3_finalize(draw);
}

void soNumero(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string digits;
    for (const char* p = text; p && *p; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    if (digits.empty())
        sqlite3_result_null(context);
    else
        sqlite3_result_text(context, digits.c_str(), int(digits.size()), SQLITE_TRANSIENT);
}

// UPPER and LOWER --------------------------------------------------------------------

// SQLite's own upper() and lower() change ASCII letters only; the servers the module runs
// on change every letter ("ação" → "AÇÃO"), and the searches, the filter and the import's
// history matching rely on it.
template <bool toUpper> void changeCase(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString value = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    const QByteArray changed = (toUpper ? value.toUpper() : value.toLower()).toUtf8();
    sqlite3_result_text(context, changed.constData(), int(changed.size()), SQLITE_TRANSIENT);
}

// KORVA.PKG_ERRO ----------------------------------------------------------------------

void mensagemErro(sqlite3_context* context, int, sqlite3_value** argv) {
    if (isNullOrEmpty(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    Statement statement(context, "SELECT MENSAGEM FROM KORVA.MENSAGEM_ERRO "
                                 "WHERE instr(upper(?1), upper(PADRAO)) > 0 "
                                 "ORDER BY PRIORIDADE, PADRAO LIMIT 1");
    statement.bind(1, argv[0]);
    if (statement.step())
        sqlite3_result_value(context, statement.column(0));
    else if (statement.ok())
        sqlite3_result_value(context, argv[0]);
}

// KORVA_FIS ---------------------------------------------------------------------------

void gravaInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
    if (execute(context, "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                         "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                         "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                         "FROM KORVA_FIS.INCONSISTENCIA_CTB_ONLINE"))
        sqlite3_result_null(context);
}

void zeraInconsistencia(sqlite3_context* context, int, sqlite3_value**) {
    if (execute(context, "DELETE FROM KORVA_FIS.INCONSISTENCIA_CTB_ONLINE") &&
        execute(context, "DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"))
        sqlite3_result_null(context);
}

void possuiFilhos(sqlite3_context* context, int, sqlite3_value** argv) {
    Statement statement(context, "SELECT CASE WHEN EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL "
                                 "WHERE CODIGO_CONTA_CONTABIL_PAI = ?1) THEN 1 ELSE 0 END");
    statement.bind(1, argv[0]);
    resultOfQuery(context, statement);
}

// KORVA_FIN ---------------------------------------------------------------------------

void excluiExtratoBancario(sqlite3_context* context, int, sqlite3_value** argv) {
    Statement state(context, "SELECT SITUACAO FROM KORVA_FIN.EXTRATO_BANCARIO "
                             "WHERE ID_EXTRATO_BANCARIO = ?1");
    state.bind(1, argv[0]);
    if (state.step()) {
        const unsigned char* situacao = sqlite3_value_text(state.column(0));
        if (situacao && situacao[0] == 'C' && situacao[1] == 0) {
            sqlite3_result_error(context,
                                 "Extrato bancário conciliado não pode ser excluído. "
                                 "Desfaça a conciliação antes.",
                                 -1);
            return;
        }
    } else if (!state.ok()) {
        return;
    }
    if (execute(context,
                "DELETE FROM KORVA_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = ?1",
                argv[0]) &&
        execute(context, "DELETE FROM KORVA_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = ?1",
                argv[0]))
        sqlite3_result_null(context);
}

void desfazerConciliacao(sqlite3_context* context, int, sqlite3_value** argv) {
    if (execute(context,
                "UPDATE KORVA_FIN.EXTRATO_BANCARIO SET SITUACAO = 'A', DATA_CONCILIACAO = NULL, "
                "USUARIO_CONCILIACAO = NULL WHERE ID_EXTRATO_BANCARIO = ?1",
                argv[0]))
        sqlite3_result_null(context);
}

using Implementation = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Routine {
    const char* name;
    int arguments;
    Implementation implementation;
};

const Routine routines[] = {
    {"KORVA_PKG_KORVA_GET_EMPRESA", 0, getEmpresa},
    {"KORVA_PKG_KORVA_SET_EMPRESA", 1, setEmpresa},
    {"KORVA_PKG_KORVA_GET_NO_INSERT", 0, userRestriction<noInsert>},
    {"KORVA_PKG_KORVA_GET_NO_UPDATE", 0, userRestriction<noUpdate>},
    {"KORVA_PKG_KORVA_GET_NO_DELETE", 0, userRestriction<noDelete>},
    {"KORVA_PERMISSAO_EMPRESA", 1, permissaoEmpresa},
    {"KORVA_SET_NLS_PARAMETERS", 0, setNlsParameters},
    {"KORVA_HABILITA_ROLE", 2, habilitaRole},
    {"KORVA_LIMPA_SESSOES_ENCERRADAS", 0, limpaSessoesEncerradas},
    {"KORVA_ATUALIZA_ESTATISTICAS_IMPORTACAO", 0, atualizaEstatisticasImportacao},
    {"KORVA_SESSION_USER", 0, sessionUser},
    {"KORVA_SYSDATE", 0, sysdate},
    {"KORVA_NEXTVAL", 1, nextval},
    {"KORVA_SO_NUMERO", 1, soNumero},
    {"KORVA_PKG_ERRO_MENSAGEM_ERRO", 1, mensagemErro},
    {"KORVA_FIS_PKG_INCONSISTENCIA_CONTABIL_GRAVA_INCONSISTENCIA", 0, gravaInconsistencia},
    {"KORVA_FIS_PKG_INCONSISTENCIA_CONTABIL_ZERA_INCONSISTENCIA", 0, zeraInconsistencia},
    {"KORVA_FIS_PKG_CONTA_CONTABIL_POSSUI_FILHOS", 1, possuiFilhos},
    {"KORVA_FIN_PKG_EXTRATO_BANCARIO_EXCLUI_EXTRATO_BANCARIO", 1, excluiExtratoBancario},
    {"KORVA_FIN_PKG_EXTRATO_BANCARIO_ITEM_DESFAZER_CONCILIACAO", 1, desfazerConciliacao},
};

void releaseSession(void* data) {
    delete static_cast<std::shared_ptr<Session>*>(data);
}

} // namespace

bool SqliteRoutines::install(sqlite3* db, const QString& sessionUser, QString* error) {
    auto session = std::make_shared<Session>();
    session->user = sessionUser.toUpper().toUtf8();
    for (const Routine& routine : routines) {
        // Each registration holds its own reference; SQLite drops it when the
        // connection closes or the function is replaced.
        auto* reference = new std::shared_ptr<Session>(session);
        const int rc =
            sqlite3_create_function_v2(db, routine.name, routine.arguments, SQLITE_UTF8, reference,
                                       routine.implementation, nullptr, nullptr, releaseSession);
        if (rc != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    for (const Routine& caseChange :
         {Routine{"UPPER", 1, changeCase<true>}, Routine{"LOWER", 1, changeCase<false>}}) {
        const int rc = sqlite3_create_function_v2(
            db, caseChange.name, caseChange.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            caseChange.implementation, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}
