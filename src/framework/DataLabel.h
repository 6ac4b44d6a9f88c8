#pragma once
// A read-only value shown on a screen's header: bold text in a sunken box, as the
// detail and review screens show the account, bank, agency and totals.
#include <Qt>

class QLabel;
class QString;
class QWidget;

QLabel* criaRotuloDado(QWidget* parent, const QString& name, Qt::Alignment alignment);
