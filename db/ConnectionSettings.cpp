#include "ConnectionSettings.h"

#include "platform/Errors.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

namespace {

// libpq's conninfo grammar: key = value pairs separated by blanks; a value may be
// single-quoted, with \' and \\ as escapes inside.
QList<QPair<QString, QString>> parseKeyValues(const QString& text) {
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        int keyStart = i;
        while (i < n && text[i] != QLatin1Char('=') && !text[i].isSpace())
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        skipBlanks();
        // Nothing of the string is echoed: a malformed part may be a piece of a password.
        if (i >= n || text[i] != QLatin1Char('=') || key.isEmpty())
            throw Error(QStringLiteral("Invalid connection string: a part without \"=\" at "
                                       "character %1; give key=value pairs separated by blanks")
                            .arg(keyStart + 1));
        ++i;
        skipBlanks();
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                QChar c = text[i++];
                if (c == QLatin1Char('\\') && i < n) {
                    value += text[i++];
                } else if (c == QLatin1Char('\'')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                throw Error(QStringLiteral("Unterminated quoted value in connection string"));
        } else {
            while (i < n && !text[i].isSpace()) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i++];
            }
        }
        pairs.append({key.toLower(), value});
    }
    return pairs;
}

} // namespace

ConnectionSettings ConnectionSettings::sqlite(const QString& path, const QString& user) {
    ConnectionSettings s;
    s.backend_ = Backend::Sqlite;
    s.databaseName_ = path;
    s.user_ = user;
    s.rolePassword_ = qEnvironmentVariable("EXTRATO_ROLE_PASSWORD");
    return s;
}

ConnectionSettings ConnectionSettings::postgres(const QString& keyValues) {
    // A URI would be read as one strange key, and libpq would echo it, password and all.
    static const QRegularExpression uri(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*://"));
    if (uri.match(keyValues).hasMatch())
        throw Error(QStringLiteral("A connection URI is not taken here: give key=value pairs "
                                   "(host=... dbname=... user=...), and the password in "
                                   "PGPASSWORD or the password file"));
    ConnectionSettings s;
    s.backend_ = Backend::Postgres;
    s.rolePassword_ = qEnvironmentVariable("EXTRATO_ROLE_PASSWORD");
    QStringList options;
    for (const auto& [key, value] : parseKeyValues(keyValues)) {
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            s.host_ = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            s.port_ = value.toInt(&ok);
            if (!ok)
                throw Error(QStringLiteral("Invalid port in connection string"));
        } else if (key == QLatin1String("dbname")) {
            s.databaseName_ = value;
        } else if (key == QLatin1String("user")) {
            s.user_ = value;
        } else if (key == QLatin1String("password")) {
            s.password_ = value;
        } else if (key == QLatin1String("role_password")) {
            s.rolePassword_ = value;
        } else {
            if (value.contains(QLatin1Char(';')))
                throw Error(QStringLiteral("Invalid value for %1 in connection string").arg(key));
            options << key + QLatin1Char('=') + value;
        }
    }
    s.options_ = options.join(QLatin1Char(';'));
    return s;
}

QString ConnectionSettings::driverName() const {
    return backend_ == Backend::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
}

bool ConnectionSettings::inMemory() const {
    return backend_ == Backend::Sqlite &&
           (databaseName_.isEmpty() || databaseName_ == QLatin1String(":memory:"));
}

QString ConnectionSettings::sessionUser() const {
    return user_.trimmed().isEmpty() ? QStringLiteral("KORVA") : user_.trimmed().toUpper();
}

QString ConnectionSettings::withoutSecrets(const QString& text) {
    // A key that names a password (password, role_password, passwd, pwd, any case) with
    // '=' or ':' and its value: quoted up to its closing quote or the end, else up to a
    // blank, '&' or a quote (a URI's query, a message's quoting).
    static const QRegularExpression keyValue(
        QStringLiteral(
            "((?:pass(?:word|wd)?|pwd)\\s*[=:]\\s*)(?:'(?:[^'\\\\]|\\\\.)*'?|[^\\s&\"']*)"),
        QRegularExpression::CaseInsensitiveOption);
    // A URI's user information: everything between "//user:" and the last '@' of the
    // word (a password may hold '@' or blanks when it was not encoded).
    static const QRegularExpression uriPassword(
        QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s/:@]*):[^/]*@"));
    QString redacted = text;
    redacted.replace(uriPassword, QStringLiteral("\\1:***@"));
    redacted.replace(keyValue, QStringLiteral("\\1***"));
    return redacted;
}
