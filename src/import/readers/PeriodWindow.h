#pragma once
// The dates whose movements an import takes, both ends included. Without "Somente
// período" the window spans every date a statement can carry.
#include <QDate>

struct PeriodWindow {
    QDate from{1890, 1, 1};
    QDate to{2300, 1, 1};

    bool contains(QDate date) const { return date >= from && date <= to; }
};
