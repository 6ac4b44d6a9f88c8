#pragma once
// TF_Listagem5: the listing of whatever a grid shows, built when it is asked for. One
// column per grid column, the column titles as headings on a silver strip under the page
// header, the rows of the grid's dataset as lines, on the module's default report page.
// Columns that pass the right margin turn the page to landscape; a column that does not
// fit even then is left out, and the columns after it are still tried.
#include <QList>
#include <memory>

#include "framework/U_Relatorio_Default5.h"

class Field;
class QTableView;
class ReportBox;
class ReportDataField;

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    // Where the grid comes from: the grid toolkit's views list text and date-time columns
    // right-aligned as well, and a banded view lists only its visible columns.
    enum class GridKind { DataGrid, TableView, BandedTableView };

    TF_Listagem5();
    ~TF_Listagem5() override;

    ReportBox* ColumnHeaderBand1; // the silver strip of the column titles
    Band& DetailBand1;

    // Builds the columns from `grid`'s columns, in grid order. A grid without a dataset
    // leaves the listing empty.
    void CriaRelatorio(QTableView* grid, GridKind kind = GridKind::DataGrid);

    struct Column {
        ReportLabel* title;
        ReportDataField* text;
    };
    const QList<Column>& columns() const { return columns_; }

private:
    void AdicionaColuna(const Field& field, const QString& title, int widthPixels, GridKind kind);
    double nextLeftMm() const;

    QList<Column> columns_;
};
