/*
 * Writes one worksheet through libxlsxwriter, holding the library's raw handles. The constructor
 * makes the workbook, the sheet and the two date formats; the write methods hand cells to the
 * sheet and pass the library's status to check, which turns a failure into an Error. Save closes
 * the workbook and ends the object's use, since the sheet and the formats are freed with it.
 */
#include "framework/XlsWorkbook.h"

#include "platform/Errors.h"

#include <QDateTime>
#include <xlsxwriter.h>

XlsWorkbook::XlsWorkbook(const QString& path, const QString& sheetName) : path_(path) {
    const QByteArray file = path.toUtf8();
    workbook_ = workbook_new(file.constData());
    if (!workbook_)
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1.").arg(path));
    sheet_ = workbook_add_worksheet(workbook_, sheetName.toUtf8().constData());
    date_ = workbook_add_format(workbook_);
    format_set_num_format(date_, "dd/mm/yyyy");
    dateTime_ = workbook_add_format(workbook_);
    format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
    // A constructor that throws gets no destructor call, so the workbook has to be released here.
    if (!sheet_) {
        workbook_close(workbook_); // nothing was written yet
        workbook_ = nullptr;
        throw Error(QStringLiteral("Não foi possível criar a planilha %1.").arg(sheetName));
    }
}

XlsWorkbook::~XlsWorkbook() {
    // A workbook never saved is dropped without touching the disk.
    if (workbook_)
        lxw_workbook_free(workbook_);
}

void XlsWorkbook::check(int status) const {
    if (status != LXW_NO_ERROR)
        throw Error(QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(status))));
}

void XlsWorkbook::writeNumber(int row, int column, double value, const QString& numberFormat) {
    lxw_format* format = nullptr;
    if (!numberFormat.isEmpty()) {
        // Equal patterns share one format: value gives null for a pattern not met before, and only
        // then is a format added. A column of 500 amounts in "#,##0.00" adds one format, not 500.
        format = numberFormats_.value(numberFormat);
        if (!format) {
            format = workbook_add_format(workbook_);
            format_set_num_format(format, numberFormat.toUtf8().constData());
            numberFormats_.insert(numberFormat, format);
        }
    }
    check(worksheet_write_number(sheet_, row, column, value, format));
}

void XlsWorkbook::writeText(int row, int column, const QString& text) {
    if (text.isEmpty())
        return; // an empty cell
    check(worksheet_write_string(sheet_, row, column, text.toUtf8().constData(), nullptr));
}

void XlsWorkbook::writeDate(int row, int column, const QDateTime& value, bool withTime) {
    const QDate d = value.date();
    const QTime t = value.time();
    // Without withTime the hour, minute and second are zeroed, so the cell holds the bare day;
    // with it 12 s and 250 ms become 12.25 seconds.
    lxw_datetime cell{d.year(),
                      d.month(),
                      d.day(),
                      withTime ? t.hour() : 0,
                      withTime ? t.minute() : 0,
                      withTime ? t.second() + t.msec() / 1000.0 : 0.0};
    check(worksheet_write_datetime(sheet_, row, column, &cell, withTime ? dateTime_ : date_));
}

void XlsWorkbook::setColumnWidth(int column, double width) {
    check(worksheet_set_column(sheet_, column, column, width, nullptr));
}

void XlsWorkbook::Save() {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr; // closing frees it, whatever the outcome
    const lxw_error status = workbook_close(workbook);
    if (status != LXW_NO_ERROR)
        throw Error(QStringLiteral("%1: %2").arg(path_, QString::fromUtf8(lxw_strerror(status))));
}
