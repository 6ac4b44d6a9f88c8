#include "statement/U_ExtratoBancario.h"

TF_ExtratoBancario* F_ExtratoBancario = nullptr;

TF_ExtratoBancario::TF_ExtratoBancario(QWidget* owner) : QDialog(owner) {
    // The screens this one opens read it through F_ExtratoBancario while it is being
    // built, so the reference points here before anything else happens.
    F_ExtratoBancario = this;
    setObjectName(QStringLiteral("F_ExtratoBancario"));
    setWindowTitle(QStringLiteral("Lançamento de Extrato Bancário"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(800, 560);
}

TF_ExtratoBancario::~TF_ExtratoBancario() {
    if (F_ExtratoBancario == this)
        F_ExtratoBancario = nullptr;
}
