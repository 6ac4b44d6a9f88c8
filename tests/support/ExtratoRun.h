#pragma once
// The extrato tool run as support staff run it: its exit status, standard output (JSON,
// mostly) and standard error. The test names the program with EXTRATO_EXECUTABLE.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ExtratoRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

inline ExtratoRun extrato(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(EXTRATO_EXECUTABLE), arguments);
    if (!process.waitForFinished(120000))
        qFatal("extrato did not finish");
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}
