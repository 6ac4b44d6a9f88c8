#pragma once
// A binary column of one table, written row by row a piece at a time, so that a value of
// hundreds of megabytes never sits whole in the program's memory. On the embedded
// database the row receives an empty value of the final size and the pieces are written
// into it in place through the library's own blob interface (a bound value would be
// copied again into the record the library builds around it, and a copy made by a
// statement is read whole into memory); on a server the pieces are appended by
// statements (`column || :piece`, Dialect::binaryPieceSize). Everything runs in the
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
    void write(const QVariant& key, qint64 size, const Pieces& next);
    // Row `key`'s value becomes a copy of row `from`'s, made inside the database.
    void copy(const QVariant& key, const QVariant& from);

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
