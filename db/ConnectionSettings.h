#pragma once
// Where the host database lives: a SQLite file (or memory) or a PostgreSQL server.
#include <QString>

class ConnectionSettings {
public:
    enum class Backend { Sqlite, Postgres };

    // A SQLite database; `path` is a file or ":memory:". `user` is the session's
    // database user that KORVA.SESSION_USER reports (SQLite has no logins).
    static ConnectionSettings sqlite(const QString& path, const QString& user = QString());
    // A PostgreSQL server from a libpq key=value string ("host=/tmp/x user=postgres
    // dbname=foo"); what the string leaves out comes from the usual PG* variables.
    // Throws Error on a malformed string or a URI, without quoting the string.
    static ConnectionSettings postgres(const QString& keyValues = QString());

    Backend backend() const { return backend_; }
    QString driverName() const;

    // SQLite: the main file; PostgreSQL: the database name (empty: libpq's default).
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    bool inMemory() const;

    QString host() const { return host_; }
    int port() const { return port_; }
    QString user() const { return user_; }
    QString password() const { return password_; }
    // Further libpq options, in the form Qt's PostgreSQL driver takes ("a=1;b=2").
    QString connectOptions() const { return options_; }

    // The installation's password of the database role an own login enables. Taken
    // from the key "role_password" of the key=value string or from the environment
    // variable EXTRATO_ROLE_PASSWORD; never stored in the database or in the code.
    QString rolePassword() const { return rolePassword_; }

    // `text` with what may be a password of a connection string blanked out ("***"): the
    // value of a password key (key=value or key:value, quoted or not) and the password of
    // a URI (scheme://user:secret@host). The server's answer to a connection, which may
    // quote parts of the string, is made a message through this.
    static QString withoutSecrets(const QString& text);

    // Session user for SQLite connections, upper case ("KORVA" when none was given).
    QString sessionUser() const;

private:
    Backend backend_ = Backend::Sqlite;
    QString databaseName_;
    QString host_;
    int port_ = -1;
    QString user_;
    QString password_;
    QString options_;
    QString rolePassword_;
};
