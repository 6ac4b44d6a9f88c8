#pragma once
// What the import review screen receives from the import dialog that opens it: the
// import session (the dialog's queries, its connection and the import transaction), the
// account chosen on the statement screen, the labels of its header, the file being
// imported, and two services of the dialog.
#include <QString>
#include <functional>

class ImportSession;
class QWidget;

struct ImportReviewContext {
    ImportSession& session;
    // The account chosen on the statement screen (the dialog's Sequencial_Conta_Corrente).
    qint64 Sequencial_Conta_Corrente = 0;
    // Lbl_Conta, Lbl_Banco, Lbl_Agencia: the account number with its check digit, the bank
    // code and the agency code, as the statement screen shows them.
    QString conta;
    QString banco;
    QString agencia;
    // The imported file: each statement the posting creates keeps a copy of it.
    QString arquivo;
    // A successful posting closes the import dialog (whose closing refreshes the
    // statement list).
    std::function<void()> fechaDialogo;
    // Previews the inconsistency report (RB_Inconsistencias) over the session's
    // Q_Inconsistencias, in front of `parent`.
    std::function<void(QWidget* parent)> previewInconsistencias;
};
