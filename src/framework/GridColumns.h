#pragma once
// Columns of the screens' grids that fit what they show: the row numbers at the left as
// wide as the largest number, and every column wide enough for its title and for the
// values it typically holds, never narrower than the screen designed it.
#include <QList>
#include <QString>

class QTableView;

namespace GridColumns {

// The row-number column: its width follows the row count as rows arrive and leave, and is
// never below the 14 pixels of the indicator it stands for. Rows are `rowHeight` high.
void numberRows(QTableView* grid, int rowHeight);

struct Column {
    int width;       // the designed width, the least the column gets
    QString typical; // a value the column typically shows ("Automático", "31/12/2026")
};

// Sets each column's width (in column order) to its designed width, widened to its title
// and to its typical value in the grid's own fonts.
void fit(QTableView* grid, const QList<Column>& columns);

// Every visible column as wide as its title and the rows it holds (up to `maxWidth`), for
// grids whose columns are only known when their query opens, as the search dialogs'.
void fitToContents(QTableView* grid, int maxWidth);

} // namespace GridColumns
