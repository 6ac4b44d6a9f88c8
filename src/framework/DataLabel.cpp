/*
 * Builds a bold, framed label from the caller's horizontal alignment, to which vertical centring
 * is added; the given parent owns it.
 */
#include "framework/DataLabel.h"

#include <QLabel>

QLabel* criaRotuloDado(QWidget* parent, const QString& name, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumHeight(21);
    return label;
}
