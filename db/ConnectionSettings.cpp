#include "ConnectionSettings.h"

#include "platform/Errors.h"

#include <QList>
#include <QPair>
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
        if (i >= n || text[i] != QLatin1Char('=') || key.isEmpty())
            throw Error(QStringLiteral("Invalid connection string near \"%1\"").arg(key));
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
                throw Error(QStringLiteral("Invalid port in connection string: %1").arg(value));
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
