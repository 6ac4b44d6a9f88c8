#pragma once
// Large bank files shaped as banks write them, for the reader benchmarks: a 240-column
// return file (file header, one lot per account with its header and trailer, file
// trailer, CRLF), the 200-column text layout, and an SGML OFX statement.
#include <QByteArray>
#include <QString>

namespace BankFileGenerator {

QByteArray febraban(int movements, int bank);
QByteArray textLayout(int movements);
QByteArray ofx(int transactions);

bool write(const QString& path, const QByteArray& bytes);

} // namespace BankFileGenerator
