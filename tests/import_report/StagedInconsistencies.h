#pragma once
// A small Bradesco file for the demo's account 1 (agency 3381-2, account 12345-6) whose
// lines break every kind of check, staged through the import session: an agency that is
// not registered, another bank, a history without correspondence, and clean lines.
#include "StagingLines.h"
#include "import/readers/StagingLine.h"
#include "import/session/ImportSession.h"

#include <QDate>

namespace StagedInconsistencies {

constexpr qint64 kAccount = 1;

inline StagingLine line(const QDate& day, const QString& historico, const QString& tipo,
                        double valor, const QString& documento, qint64 agencia = 3381,
                        qint64 banco = 237) {
    return stagingLine(day, historico, tipo, valor, documento, agencia, 12345, banco);
}

inline void stage(ImportSession& session) {
    const QDate day(2026, 12, 10);
    session.Stage(
        [&] {
            StatementFile file;
            file.lines = {line(day, "PAGTO FORNECEDOR", "D", 100.1, "1001"),
                          line(day, "PAGTO FORNECEDOR", "D", 55, "1002", 9999),
                          line(day, "ESTORNO QUALQUER", "C", 10, "1003"),
                          line(day.addDays(1), "DEPOSITO EM DINHEIRO", "C", 300, "1004", 3381, 341),
                          line(day.addDays(1), "SAQUE 24H", "D", 40, "1005")};
            return file;
        },
        StagingLayout::bradesco(), kAccount);
}

// `count` lines of one day at an agency that is not registered: one inconsistency of
// kind "Agência" on every line, more than one page holds.
inline void stageUnknownAgency(ImportSession& session, int count) {
    session.Stage(
        [&] {
            StatementFile file;
            for (int i = 0; i < count; ++i)
                file.lines.push_back(line(QDate(2026, 12, 10), "PAGTO FORNECEDOR", "D", 10 + i,
                                          QString::number(2000 + i), 9999));
            return file;
        },
        StagingLayout::bradesco(), kAccount);
}

} // namespace StagedInconsistencies
