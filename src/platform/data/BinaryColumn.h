#pragma once
// A binary column of one table, written row by row a piece at a time, so that a value of
// hundreds of megabytes never sits whole in the program's memory. On the embedded
// database the row receives an empty value of the final size and the pieces are written
// into it in place through the library's own blob interface (a bound value would be
// copied again into the record the library builds around it, and a copy made by a
// statement is read whole into memory); on a server the pieces are appended by
// statements (`column || :piece`, Dialect::binaryPieceSize), and a value another row
// already holds is copied by the server instead of sent again. On the embedded database
// that copy is written from the pieces too: reading one value in place while writing
// another of the same table makes the library walk the read value's pages from its start
// at every piece. Everything runs in the
// connection's open transaction, and a failure throws DatabaseError (DatabaseBusyError
// when another session holds the database) with that transaction left to its owner.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

class Database;

class BinaryColumn {
public:
    // `table` as the statements name it ("KORVA_FIN.EXTRATO_BANCARIO"), `key` the column
    // that picks the row.
    BinaryColumn(Database& database, QString table, QString column, QString key);

    // The next `bytes` bytes of the value: exactly that many, or an exception.
    using Pieces = std::function<QByteArray(qint64 bytes)>;

    // Row `key`'s value becomes the `size` bytes that `next` gives, asked for in pieces
    // in order (none when `size` is 0: the data layer stores an empty value as none).
    // `sameAs`, when given, is the key of a row whose value holds those bytes already:
    // where the server copies it more cheaply, `next` is not asked.
    void write(const QVariant& key, qint64 size, const Pieces& next,
               const QVariant& sameAs = QVariant());

private:
    // The statements' way.
    void append(const QVariant& key, qint64 size, const Pieces& next);
    // The embedded database's way.
    qint64 rowId(const QVariant& key);
    void resize(const QVariant& key, qint64 size);

    Database& database_;
    QString table_;
    QString column_;
    QString key_;
};
