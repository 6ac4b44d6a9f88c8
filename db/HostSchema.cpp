#include "HostSchema.h"

#include "SqlScript.h"

#include <QRegularExpression>

#include <iterator>
#include <utility>

// Resources of a static library are registered by hand.
static void initHostSchemaResources() {
    Q_INIT_RESOURCE(hostdb);
}

namespace {

using Backend = HostSchema::Backend;

// What a backend makes of the description: everything in which the two differ.
struct Mapping {
    // Statements that come before the tables: what the backend needs for them.
    QStringList prelude;
    // Description type -> the backend's type.
    QList<std::pair<QRegularExpression, QString>> types;
    // SQLite names the schema on the index and keeps references inside one schema
    // ("CREATE INDEX KORVA_FIN.IX ON T", "REFERENCES T"); PostgreSQL names it on the table.
    bool schemaOnIndexName = false;
    bool referencesWithinSchema = false;
    // SQLite has no sequences: each is a row of the table SEQUENCIA of its schema, in
    // the same file as the rows that take its keys, so a key and its row commit together.
    bool sequencesAsRows = false;
    // A shared server keeps the scratch tables for every session at once: each is a
    // table of its own (<NAME>_SESSOES, with the session of the row) under a view with
    // the table's name that shows, fills and clears the rows of the current session only,
    // so two workstations importing at once neither wait for nor touch each other's rows.
    bool scratchPerSession = false;
};

// The scratch tables: lists of values and the import staging.
const QStringList& scratchTables() {
    static const QStringList tables{QStringLiteral("KORVA.CLAUSULA_IN"),
                                    QStringLiteral("KORVA_FIN.TEMP_EXTRATO_BANCARIO"),
                                    QStringLiteral("KORVA_FIN.TEMP_ERRO_EXTRATO_BANCARIO")};
    return tables;
}

// The database session a scratch row belongs to: the server process and the moment it
// started, so a later session that gets the same process number is another session.
// Every staged row takes it as its default, so it is worked out once per session and
// kept in a setting of the session; a kept value that does not name this process (or
// was never set) is worked out again.
QString sessionRoutine() {
    return QStringLiteral("CREATE OR REPLACE FUNCTION KORVA.SESSAO_ATUAL() RETURNS VARCHAR\n"
                          "LANGUAGE plpgsql STABLE AS $$\n"
                          "DECLARE\n"
                          "    sessao VARCHAR := current_setting('korva.sessao', true);\n"
                          "BEGIN\n"
                          "    IF sessao IS NULL OR split_part(sessao, '@', 1) <> "
                          "pg_backend_pid()::TEXT THEN\n"
                          "        SELECT pg_backend_pid()::TEXT || '@' || "
                          "to_char(backend_start, 'YYYYMMDDHH24MISSUS')\n"
                          "          INTO sessao FROM pg_stat_get_activity(pg_backend_pid());\n"
                          "        PERFORM set_config('korva.sessao', sessao, false);\n"
                          "    END IF;\n"
                          "    RETURN sessao;\n"
                          "END\n"
                          "$$");
}

// Brings the planner's figures of the import staging up to date once a file is staged:
// the rows are new in the current transaction, where no automatic analysis sees them,
// and a plan made for an empty table (nested loops over a hundred thousand lines) takes
// many times longer than one made for the rows that are there. Runs as the owner of the
// tables, who alone may analyse them. An analysis holds its lock until the transaction
// ends, and another workstation's staging may hold it now: then the figures are left as
// they are (the view is only planned less well) rather than waiting for that import.
QString stagingStatisticsRoutine() {
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION KORVA.ATUALIZA_ESTATISTICAS_IMPORTACAO() RETURNS VOID\n"
        "LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$\n"
        "BEGIN\n"
        "    LOCK TABLE KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES IN SHARE UPDATE EXCLUSIVE MODE "
        "NOWAIT;\n"
        "    ANALYZE KORVA_FIN.TEMP_EXTRATO_BANCARIO_SESSOES;\n"
        "EXCEPTION WHEN lock_not_available THEN\n"
        "    NULL;\n"
        "END\n"
        "$$");
}

QStringList postgresPrelude() {
    QStringList prelude;
    for (const QString& schema : HostSchema::schemas())
        prelude << QStringLiteral("CREATE SCHEMA ") + schema;
    prelude
        // Oracle's one-row table, reachable without a schema name.
        << QStringLiteral("CREATE OR REPLACE VIEW public.DUAL AS SELECT 'X'::VARCHAR(1) AS DUMMY")
        << sessionRoutine();
    return prelude;
}

const Mapping& mapping(Backend backend) {
    static const Mapping sqlite = [] {
        Mapping m;
        m.prelude << QStringLiteral("CREATE VIEW main.DUAL AS SELECT 'X' AS DUMMY");
        m.schemaOnIndexName = true;
        m.referencesWithinSchema = true;
        m.sequencesAsRows = true;
        return m;
    }();
    static const Mapping postgres = [] {
        Mapping m;
        m.prelude = postgresPrelude();
        // date-times in whole seconds; files as bytes
        m.types = {
            {QRegularExpression(QStringLiteral("\\bTIMESTAMP\\b")), QStringLiteral("TIMESTAMP(0)")},
            {QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA")}};
        m.scratchPerSession = true;
        return m;
    }();
    return backend == Backend::Sqlite ? sqlite : postgres;
}

const QString kSessionColumn = QStringLiteral("SESSAO");
const QString kSessionSuffix = QStringLiteral("_SESSOES");

// The statement without its comments (none of the description's texts holds "--").
QString withoutComments(const QString& statement) {
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    QString text = statement;
    text.remove(comment);
    static const QRegularExpression blankLines(QStringLiteral("\\n\\s*\\n"));
    text.replace(blankLines, QStringLiteral("\n"));
    return text.trimmed();
}

// The comma-separated items of a table's body, commas inside parentheses left alone.
QStringList bodyItems(const QString& body) {
    QStringList items;
    int depth = 0;
    bool quoted = false;
    QString item;
    for (const QChar c : body) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        if (!quoted && depth == 0 && c == u',') {
            items << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.trimmed().isEmpty())
        items << item.trimmed();
    return items;
}

QStringList columnsOf(const QString& body) {
    static const QStringList constraints{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                         QStringLiteral("CONSTRAINT"), QStringLiteral("CHECK"),
                                         QStringLiteral("FOREIGN")};
    QStringList columns;
    for (const QString& item : bodyItems(body)) {
        const QString first = item.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        if (!constraints.contains(first.toUpper()))
            columns << first;
    }
    return columns;
}

const QRegularExpression& tablePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\.(\\w+)\\s*\\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QRegularExpression& indexPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            "^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\.(\\w+)\\s*\\((.*)\\)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QRegularExpression& sequencePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^CREATE\\s+SEQUENCE\\s+(\\w+)\\.(\\w+)$"));
    return pattern;
}

// The description, statement by statement, without comments.
QStringList description() {
    initHostSchemaResources();
    QStringList statements;
    for (const QString& statement :
         SqlScript::split(SqlScript::load(QStringLiteral(":/db/common/schema.sql"))))
        statements << withoutComments(statement);
    return statements;
}

QStringList table(const Mapping& m, const QRegularExpressionMatch& match) {
    const QString schema = match.captured(1);
    const QString name = match.captured(2);
    QString body = match.captured(3);
    for (const auto& [type, backendType] : m.types)
        body.replace(type, backendType);
    if (m.referencesWithinSchema) {
        static const QRegularExpression reference(QStringLiteral("\\bREFERENCES\\s+\\w+\\.(\\w+)"));
        body.replace(reference, QStringLiteral("REFERENCES \\1"));
    }
    const QString qualified = schema + u'.' + name;
    if (!(m.scratchPerSession && scratchTables().contains(qualified)))
        return {QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified, body)};
    return {QStringLiteral("CREATE TABLE %1%2 (\n    %3 VARCHAR(40) DEFAULT KORVA.SESSAO_ATUAL() "
                           "NOT NULL,%4)")
                .arg(qualified, kSessionSuffix, kSessionColumn, body),
            QStringLiteral("CREATE VIEW %1 AS\n    SELECT %2\n      FROM %1%3 WHERE %4 = "
                           "KORVA.SESSAO_ATUAL()")
                .arg(qualified, columnsOf(match.captured(3)).join(QStringLiteral(", ")),
                     kSessionSuffix, kSessionColumn)};
}

QString index(const Mapping& m, const QRegularExpressionMatch& match) {
    const QString unique = match.captured(1).isEmpty() ? QString() : QStringLiteral("UNIQUE ");
    const QString name = match.captured(2);
    const QString schema = match.captured(3);
    const QString table = match.captured(4);
    QString columns = match.captured(5).trimmed();
    if (m.schemaOnIndexName)
        return QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
            .arg(unique, schema, name, table, columns);
    QString target = schema + u'.' + table;
    if (m.scratchPerSession && scratchTables().contains(target)) {
        target += kSessionSuffix;
        columns = kSessionColumn + QStringLiteral(", ") + columns;
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)").arg(unique, name, target, columns);
}

QStringList sequence(const Mapping& m, const QRegularExpressionMatch& match,
                     QStringList& schemasWithSequences) {
    if (!m.sequencesAsRows)
        return {match.captured(0)};
    const QString schema = match.captured(1);
    QStringList statements;
    if (!schemasWithSequences.contains(schema)) {
        schemasWithSequences << schema;
        statements << QStringLiteral("CREATE TABLE %1.SEQUENCIA (\n"
                                     "    NOME        VARCHAR(100) NOT NULL PRIMARY KEY,\n"
                                     "    VALOR_ATUAL NUMERIC(18) DEFAULT 0 NOT NULL,\n"
                                     "    INCREMENTO  NUMERIC(18) DEFAULT 1 NOT NULL\n"
                                     ")")
                          .arg(schema);
    }
    statements << QStringLiteral("INSERT INTO %1.SEQUENCIA (NOME) VALUES ('%2')")
                      .arg(schema, match.captured(2));
    return statements;
}

} // namespace

const QStringList& HostSchema::schemas() {
    static const QStringList schemas{QStringLiteral("KORVA"), QStringLiteral("KORVA_FIN"),
                                     QStringLiteral("KORVA_FIS"), QStringLiteral("KORVA_GER")};
    return schemas;
}

QStringList HostSchema::statements(Backend backend) {
    const Mapping& m = mapping(backend);
    QStringList out = m.prelude;
    QStringList schemasWithSequences;
    for (const QString& statement : description()) {
        if (const auto match = tablePattern().match(statement); match.hasMatch())
            out << table(m, match);
        else if (const auto match = indexPattern().match(statement); match.hasMatch())
            out << index(m, match);
        else if (const auto match = sequencePattern().match(statement); match.hasMatch())
            out << sequence(m, match, schemasWithSequences);
        else
            out << statement; // fixed rows, the same on every backend
    }
    if (backend == Backend::Postgres)
        out << stagingStatisticsRoutine();
    return out;
}

namespace {

// A step's scripts, one per backend (none where the step changes nothing there). A new
// step is a line here and its scripts in sqlite/upgrade/ and postgres/upgrade/.
struct StepScripts {
    int version;
    const char* description;
    const char* sqlite;
    const char* postgres;
};
constexpr StepScripts kSteps[] = {
    {2, "import staging kept per session on a shared server; staging texts without a set length",
     ":/db/sqlite/upgrade/2.sql", ":/db/postgres/upgrade/2.sql"},
    {3, "the clerk role's grants; ended sessions known by process and start", nullptr,
     ":/db/postgres/upgrade/3.sql"},
    {4, "a statement line's movement kind refers to the register of kinds",
     ":/db/sqlite/upgrade/4.sql", ":/db/postgres/upgrade/4.sql"},
    {5, "the closing balance kept for each day an import posts", ":/db/sqlite/upgrade/5.sql",
     ":/db/postgres/upgrade/5.sql"},
};

} // namespace

int HostSchema::currentVersion() {
    return std::end(kSteps)[-1].version;
}

QList<HostSchema::UpgradeStep> HostSchema::upgradeSteps(Backend backend) {
    initHostSchemaResources();
    QList<UpgradeStep> steps;
    for (const StepScripts& step : kSteps) {
        const char* script = backend == Backend::Sqlite ? step.sqlite : step.postgres;
        steps.append({step.version, QString::fromUtf8(step.description),
                      script ? SqlScript::split(SqlScript::load(QString::fromUtf8(script)))
                             : QStringList()});
    }
    return steps;
}

QList<HostSchema::Table> HostSchema::tables() {
    QList<Table> tables;
    for (const QString& statement : description()) {
        if (const auto match = tablePattern().match(statement); match.hasMatch())
            tables.append(
                {match.captured(1) + u'.' + match.captured(2), columnsOf(match.captured(3))});
    }
    return tables;
}
