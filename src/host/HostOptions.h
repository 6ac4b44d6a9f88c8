#pragma once
// The command line of extrato-host.
#include <QString>
#include <QStringList>
#include <optional>

struct HostOptions {
    QString sqliteFile = QStringLiteral("demo-data/extrato.db");
    bool postgres = false;
    QString postgresKeyValues; // libpq key=value; what it leaves out comes from PG*
    int language = 1;          // 1 Portuguese, 2 Spanish, 3 English
    int company = 1;
    bool modeless = false;
    QString modulePath; // empty: the built library next to the program or at its build path

    // Reads the arguments. Prints the help and returns nothing for --help; throws
    // std::runtime_error for a bad option (the message says which).
    static std::optional<HostOptions> parse(const QStringList& arguments);
};
