#pragma once
// The workbook writer of the print screens (XLS): one worksheet written cell by cell
// and saved as an Excel 2007 workbook (.xlsx) under a path given at the start. Rows and
// columns count from 0. Nothing reaches the disk before Save.
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QDateTime;

class XlsWorkbook {
public:
    XlsWorkbook(const QString& path, const QString& sheetName);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook&) = delete;
    XlsWorkbook& operator=(const XlsWorkbook&) = delete;

    // With `numberFormat` (the spreadsheet's pattern, "#,##0.00") the cell shows the
    // number in that form; without it, as the spreadsheet's general number.
    void writeNumber(int row, int column, double value, const QString& numberFormat = {});
    void writeText(int row, int column, const QString& text);
    // A date shows as "dd/mm/yyyy"; a date and time with its time as well.
    void writeDate(int row, int column, const QDateTime& value, bool withTime);
    // Width in characters of the standard font.
    void setColumnWidth(int column, double width);

    // Writes the file; Error with the writer's reason when it cannot.
    void Save();

private:
    void check(int status) const;

    QString path_;
    lxw_workbook* workbook_;
    lxw_worksheet* sheet_;
    lxw_format* date_;
    lxw_format* dateTime_;
    QHash<QString, lxw_format*> numberFormats_; // owned by the workbook
};
