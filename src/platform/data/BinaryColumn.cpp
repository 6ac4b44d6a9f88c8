/*
 * Writes one row's binary value piece by piece, asking a callback for the bytes as they are
 * needed. BinaryColumn::write picks the route: a copy made by the server from another row, UPDATE
 * statements that append, or, on SQLite, writing into a value already set to its final size. That
 * last route depends on its order: resize, look up the rowid, open the value, then fill it from
 * the start. SQLite errors met on the way are passed to the Database's own failure handling.
 */
#include "platform/data/BinaryColumn.h"

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/SqliteConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include <sqlite3.h>

namespace {

// The pieces written in place: large enough that the calls cost nothing.
constexpr qint64 kInPlacePiece = 1024 * 1024;

// The library's error on `connection` as the server's error of a statement.
[[noreturn]] void failWith(Database& database, sqlite3* connection, int code) {
    // The extended code tells more than the plain one; the code returned by the call stands in
    // when the connection has no error recorded.
    const int extended = sqlite3_extended_errcode(connection);
    database.fail(SqliteConnection::error(connection, QString(), QSqlError::StatementError,
                                          extended != SQLITE_OK ? extended : code));
}

// One value opened in place, closed however the work ends.
class OpenBlob {
public:
    // "FIN.T" opens table T in schema FIN; a name without a dot is looked up whole in "main",
    // SQLite's name for the primary database file.
    OpenBlob(Database& database, sqlite3* connection, const QString& table, const QString& column,
             qint64 row, bool writing)
        : database_(database), connection_(connection) {
        // "SCHEMA.TABLE": the schemas are attached files of the connection.
        const qsizetype dot = table.indexOf(u'.');
        const QByteArray schema = dot < 0 ? QByteArray("main") : table.left(dot).toUtf8();
        const QByteArray name = table.mid(dot + 1).toUtf8();
        const int code =
            sqlite3_blob_open(connection, schema.constData(), name.constData(),
                              column.toUtf8().constData(), row, writing ? 1 : 0, &blob_);
        if (code != SQLITE_OK) {
            // The destructor does not run for a constructor that throws, so the handle is released
            // here.
            sqlite3_blob_close(blob_); // a failed open may still leave a handle
            blob_ = nullptr;
            failWith(database_, connection_, code);
        }
    }
    ~OpenBlob() { sqlite3_blob_close(blob_); }
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;

    // Overwrites bytes inside the value and cannot lengthen it. SQLite's interface takes the
    // length and offset as int.
    void write(const QByteArray& piece, qint64 at) {
        check(sqlite3_blob_write(blob_, piece.constData(), int(piece.size()), int(at)));
    }

private:
    void check(int code) {
        if (code != SQLITE_OK)
            failWith(database_, connection_, code);
    }

    Database& database_;
    sqlite3* connection_;
    sqlite3_blob* blob_ = nullptr;
};

// The next piece, which must be as long as asked.
QByteArray take(const BinaryColumn::Pieces& next, qint64 bytes) {
    // A short piece would leave a gap before the next offset and a long one would run into it, so
    // the length is checked before anything is written.
    QByteArray piece = next(bytes);
    if (piece.size() != bytes)
        throw Error(
            QStringLiteral("Parte de %1 bytes, esperados %2.").arg(piece.size()).arg(bytes));
    return piece;
}

} // namespace

BinaryColumn::BinaryColumn(Database& database, QString table, QString column, QString key)
    : database_(database), table_(std::move(table)), column_(std::move(column)),
      key_(std::move(key)) {}

void BinaryColumn::write(const QVariant& key, qint64 size, const Pieces& next,
                         const QVariant& sameAs) {
    sqlite3* connection = database_.sqliteHandle();
    // Copying another row's value is left to the server, and next is not called. On SQLite sameAs
    // is ignored and the bytes come from next.
    if (!connection && sameAs.isValid()) {
        Query copy(database_);
        copy.SQL().SetText(QStringLiteral("UPDATE %1 SET %2 = (SELECT F.%2 FROM %1 F WHERE F.%3 "
                                          "= :ORIGEM) WHERE %3 = :CHAVE")
                               .arg(table_, column_, key_));
        copy.ParamByName("ORIGEM").SetValue(sameAs);
        copy.ParamByName("CHAVE").SetValue(key);
        copy.ExecSQL();
        return;
    }
    // An empty value has nothing to fill in place, so it takes the statement route on SQLite too.
    if (size == 0 || !connection) {
        append(key, size, next);
        return;
    }
    // The resize comes before the open because an open handle cannot change the value's length and
    // expires when its row is updated.
    resize(key, size);
    OpenBlob blob(database_, connection, table_, column_, rowId(key), true);
    // 2.5 MiB goes as 1 MiB at offset 0, 1 MiB at 1048576 and 512 KiB at 2097152.
    for (qint64 at = 0; at < size; at += kInPlacePiece) {
        const qint64 bytes = std::min(kInPlacePiece, size - at);
        blob.write(take(next, bytes), at);
    }
}

void BinaryColumn::append(const QVariant& key, qint64 size, const Pieces& next) {
    // A piece size of 0 or less means no splitting: the whole value goes in one statement.
    const qint64 step = std::max<qint64>(database_.dialect().binaryPieceSize(), 0);
    Query part(database_);
    qint64 at = 0;
    do { // an empty value too is written once
        // With a step of 4 and a size of 10 the pieces are 4, 4 and 2 bytes, at 0, 4 and 8.
        const qint64 bytes = step > 0 ? std::min(step, size - at) : size;
        part.Close();
        // The first piece replaces the old value and the later ones are joined to it; appending
        // from the start would keep the old bytes in front.
        part.SQL().SetText(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = :CHAVE")
                               .arg(table_, column_,
                                    at == 0 ? QStringLiteral(":PARTE") : column_ + " || :PARTE",
                                    key_));
        part.ParamByName("PARTE").SetAsBlob(take(next, bytes));
        part.ParamByName("CHAVE").SetValue(key);
        part.ExecSQL();
        at += bytes;
    } while (at < size);
}

// SQLite's blob interface finds a row by its rowid, not by the table's key column. A key without a
// row, which the UPDATE in resize passes over silently, is reported here.
qint64 BinaryColumn::rowId(const QVariant& key) {
    QSqlQuery row = database_.exec(
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?").arg(table_, key_), {key});
    if (!row.next())
        throw DatabaseError(
            QStringLiteral("%1: nenhuma linha com %2 = %3").arg(table_, key_, key.toString()));
    return row.value(0).toLongLong();
}

// zeroblob makes a value of that many zero bytes inside the database, so no buffer of the full
// size has to be bound.
void BinaryColumn::resize(const QVariant& key, qint64 size) {
    database_.exec(
        QStringLiteral("UPDATE %1 SET %2 = zeroblob(?) WHERE %3 = ?").arg(table_, column_, key_),
        {size, key});
}
