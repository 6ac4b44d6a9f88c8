#include "framework/EnterNavigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

EnterNavigation::EnterNavigation(QWidget* screen, Grids grids)
    : QObject(screen), screen_(screen), grids_(grids) {
    // The application sees a key before the focused control does: the screen's preview.
    qApp->installEventFilter(this);
}

bool EnterNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !screen_ || !screen_->isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Only the first delivery, to the control with the focus, and only inside this screen:
    // a message box on top of it keeps its own Enter.
    QWidget* focused = QApplication::focusWidget();
    if (watched != focused || !focused || focused->window() != screen_->window())
        return false;
    return handleEnter(focused);
}

bool EnterNavigation::handleEnter(QWidget* focused) {
    if (qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused))
        return false;
    if (auto* grid = qobject_cast<QAbstractItemView*>(focused)) {
        auto* table = qobject_cast<QTableView*>(grid);
        if (grids_ == Grids::PassThrough || !table)
            return false;
        nextColumn(table);
        return true;
    }
    if (focused->parentWidget() &&
        qobject_cast<QAbstractItemView*>(focused->parentWidget()->parentWidget()))
        return false; // a cell editor open in a grid: Enter finishes the cell
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &tab);
    return true;
}

void EnterNavigation::nextColumn(QTableView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model || model->columnCount() == 0 || model->rowCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int columns = model->columnCount();
    int column = current.isValid() ? current.column() : -1;
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!grid->isColumnHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(row, column));
}
