/*
 * Upper-cases a line edit from `textEdited`, which `setText` does not emit, so the handler never
 * triggers itself.
 */
#include "platform/ui/UpperCaseEdit.h"

#include <QLineEdit>

void digitaEmMaiusculas(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const int cursor = edit->cursorPosition();
        edit->setText(texto.toUpper());
        edit->setCursorPosition(cursor);
    });
}
