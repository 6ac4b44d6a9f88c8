#pragma once
// Enter as Tab on a screen that previews its keys: Enter in an ordinary control moves the
// focus to the next control in tab order; in a grid it moves the current cell one column
// to the right, from the last column back to the first; memos keep their Enter.
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QTableView;
class QWidget;

class EnterNavigation : public QObject {
public:
    enum class Grids {
        MoveColumn,  // Enter walks the columns of the current row
        PassThrough, // the grid gets the Enter itself (the single-purpose screens)
    };

    EnterNavigation(QWidget* screen, Grids grids);

    // The next column of the grid's current row, wrapping to the first visible one.
    static void nextColumn(QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleEnter(QWidget* focused);

    QPointer<QWidget> screen_;
    Grids grids_;
};
