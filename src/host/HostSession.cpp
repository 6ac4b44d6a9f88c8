/*
 * Opens a named Qt SQL connection, sets the company in the database and leaves the connection
 * parameters as rows for the module. The object owns the connection from construction to
 * destruction, and the handle given to the module carries its name. depositSessionParameters has
 * to run before the module's DBSync.
 */
#include "HostSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "HostDatabase.h"
#include "platform/Errors.h"
#include "platform/data/Dialect.h"

namespace {

const QString kConnectionName = QStringLiteral("extrato-host");

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw DatabaseError(query.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw DatabaseError(query.lastError().text());
}

} // namespace

HostSession::HostSession(const ConnectionSettings& settings, int company)
    : settings_(settings), company_(company), connectionName_(kConnectionName.toUtf8()) {
    // SQLite creates a missing file but not its folders, so the folder has to exist before the
    // open.
    if (settings.backend() == ConnectionSettings::Backend::Sqlite && !settings.inMemory())
        QDir().mkpath(QFileInfo(settings.databaseName()).absolutePath());
    QSqlDatabase db = HostDatabase::openOrCreate(settings, kConnectionName, true);
    const Dialect& dialect = Dialect::forDriver(db.driverName());
    exec(
        db,
        dialect.callProcedure(QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"), {QStringLiteral("?")}),
        {company});
    // Points into connectionName_'s own buffer, so that member must stay unchanged while the
    // handle is in use.
    handle_.connectionName = connectionName_.constData();
}

HostSession::~HostSession() {
    {
        // The inner block ends this copy of the connection before removeDatabase, which Qt wants
        // called with no QSqlDatabase of that name in use.
        QSqlDatabase db = QSqlDatabase::database(kConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
}

QSqlDatabase HostSession::database() const {
    return QSqlDatabase::database(kConnectionName, false);
}

QStringList HostSession::sessionParameters(const ConnectionSettings& settings, int language,
                                           int company) {
    QStringList lines;
    if (settings.backend() == ConnectionSettings::Backend::Sqlite) {
        // The path is made absolute, so the entry names the same file from another working folder.
        lines << QStringLiteral("DRIVER=SQLITE")
              << QStringLiteral("DATABASE NAME=") +
                     (settings.inMemory() ? QStringLiteral(":memory:")
                                          : QFileInfo(settings.databaseName()).absoluteFilePath());
        if (!settings.user().isEmpty())
            lines << QStringLiteral("USER NAME=") + settings.user();
    } else {
        lines << QStringLiteral("DRIVER=POSTGRES");
        // A setting that was not given gets no line instead of an empty value.
        if (!settings.host().isEmpty())
            lines << QStringLiteral("SERVER NAME=") + settings.host();
        if (settings.port() > 0)
            lines << QStringLiteral("PORT=") + QString::number(settings.port());
        if (!settings.databaseName().isEmpty())
            lines << QStringLiteral("DATABASE NAME=") + settings.databaseName();
        if (!settings.user().isEmpty())
            lines << QStringLiteral("USER NAME=") + settings.user();
    }
    lines << QStringLiteral("LANGUAGE=") + QString::number(language)
          << QStringLiteral("DEFAULT COMPANY=") + QString::number(company);
    return lines;
}

void HostSession::depositSessionParameters(int language) {
    QSqlDatabase db = database();
    // Clears the rows of an earlier deposit, recognised by their five-character prefix; rows with
    // other names stay.
    exec(db, QStringLiteral("DELETE FROM KORVA.KORVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*'"));
    const QStringList lines = sessionParameters(settings_, language, company_);
    for (int i = 0; i < lines.size(); ++i) {
        // Splits at the first '=', so a value may hold more of them. DRIVER=SQLITE, the first
        // line, is stored as *BDE*DRIVER with C_VALUE SQLITE and N_VALUE 1.
        const qsizetype eq = lines[i].indexOf(u'=');
        exec(db,
             QStringLiteral("INSERT INTO KORVA.KORVA_SESSION (NAME, C_VALUE, N_VALUE) "
                            "VALUES (?, ?, ?)"),
             {QStringLiteral("*BDE*") + lines[i].left(eq), lines[i].mid(eq + 1), i + 1});
    }
}
