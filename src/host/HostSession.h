#pragma once
// The host's database session: opened (and on SQLite created with the demo on first
// run), its company set, and the rows the module reads at DBSync deposited in
// KORVA.KORVA_SESSION.
#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

#include "ConnectionSettings.h"
#include "platform/data/SessionHandle.h"

class HostSession {
public:
    HostSession(const ConnectionSettings& settings, int company);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Writes the "*BDE*" rows: the connection parameters that are no secret, the
    // language and the default company. A password is never written.
    void depositSessionParameters(int language);

    // The handle the module adopts: it names this session's connection.
    const ExtratoSessionHandle* handle() const { return &handle_; }
    QSqlDatabase database() const;

    // The "NAME=value" lines deposited (without the "*BDE*" prefix), in order.
    static QStringList sessionParameters(const ConnectionSettings& settings, int language,
                                         int company);

private:
    ConnectionSettings settings_;
    int company_;
    QByteArray connectionName_;
    ExtratoSessionHandle handle_{nullptr};
};
