/*
 * Runs a SQL text and keeps its result as rows in memory that can be browsed, edited and written
 * back. A change to the text closes the dataset and parses the parameters again; Open then runs
 * the statement, maps result columns to fields and fills rows_, either whole or, for a
 * unidirectional query, in batches from a Stream. Fields read and write the row at current_, so
 * whatever moves that index decides what handlers see. Edits go through Edit or Insert, then Post
 * or Cancel, and reach the server at once through the update object or, with cached updates, when
 * ApplyUpdates is called. CommitUpdates or CancelUpdates then settles the cache.
 */
#include "platform/data/Query.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlText.h"
#include "platform/data/SqliteStatement.h"
#include "platform/data/UpdateSql.h"
#include "platform/data/Value.h"

// ---------------------------------------------------------------- SqlLines

int SqlLines::IndexOf(const QString& line) const {
    // Lines are compared whole, without regard to case; the first match wins and -1 means none.
    for (int i = 0; i < lines_.size(); ++i) {
        if (lines_[i].compare(line, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void SqlLines::SetText(const QString& text) {
    lines_ = text.split(u'\n');
    // Text with CRLF endings splits at the line feed, so the carriage return left at the end of
    // each line is dropped here.
    for (QString& l : lines_) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    // Splitting an empty text yields one empty line, whereas an empty text must count as no lines
    // at all.
    if (text.isEmpty())
        lines_.clear();
    changed();
}

void SqlLines::SetLines(const QStringList& lines) {
    // Replacing all lines together parses the statement once; adding them one by one parses it
    // after each line.
    lines_ = lines;
    changed();
}

void SqlLines::Add(const QString& line) {
    lines_.append(line);
    changed();
}

void SqlLines::Insert(int index, const QString& line) {
    lines_.insert(index, line);
    changed();
}

void SqlLines::Set(int index, const QString& line) {
    lines_[index] = line;
    changed();
}

void SqlLines::Delete(int index) {
    lines_.removeAt(index);
    changed();
}

void SqlLines::Clear() {
    lines_.clear();
    changed();
}

void SqlLines::changed() {
    // Each change of the lines reaches the query at once, which closes an open dataset.
    owner_.sqlChanged();
}

// ---------------------------------------------------------------- Query

namespace {

// Rows a unidirectional query holds at a time.
constexpr int kStreamBatch = 500;

// Names every server-side cursor of the program apart.
int nextCursorNumber() {
    static int number = 0;
    // A fresh number per opening keeps two queries streaming in the same session from declaring
    // cursors of the same name.
    return ++number;
}

} // namespace

// What a unidirectional query reads its next rows from.
struct Query::Stream {
    // For each field, the result column it reads, or -1 for a calculated field; kept because later
    // batches are read after Open has returned.
    std::vector<int> columnOfField;
    QString cursor;                   // the server-side cursor, where the server needs one
    std::unique_ptr<QSqlQuery> fetch; // the statement that fetches its next batch
    bool ended = false;               // every row has been read
    // On SQLite: the statement itself, stepped through the library's own interface (Qt's
    // result would copy every value once more on its way to the row).
    std::unique_ptr<SqliteStatement> native;
    bool onFirstRow = false; // running it stepped onto its first row, not read yet
};

namespace {

// The rows of a stream's native statement as readRows takes them.
struct NativeRows {
    // The two flags are references into the Stream, so the reading position survives from one
    // batch to the next although this object is made anew each time.
    Database& database;
    SqliteStatement& statement;
    bool& onFirstRow;
    bool& ended;
    bool next() {
        if (ended)
            return false;
        // Running the statement has already stepped onto the first row. Stepping again before that
        // row was read would lose it.
        if (onFirstRow) {
            onFirstRow = false;
            return true;
        }
        ended = !database.stepNative(statement);
        return !ended;
    }
    QVariant value(int column) const { return statement.value(column); }
};

} // namespace

Query::Query(Database& database, QObject* parent)
    : QObject(parent), database_(database), sql_(*this) {
    database_.attach(this);
}

Query::~Query() {
    if (stream_) {
        // Closing a server-side cursor runs a statement, which may fail, and no exception may
        // leave a destructor. Close is not called here, so its handlers do not run when a query is
        // destroyed.
        try {
            closeStream();
        } catch (...) {
        }
    }
    database_.detach(this);
}

void Query::SetUniDirectional(bool uniDirectional) {
    // The mode decides how Open reads the rows and whether a stream stands behind them, so it is
    // fixed while the dataset is open.
    if (Active())
        throw Error(
            QStringLiteral("Não é possível mudar o modo de leitura com a consulta aberta."));
    uniDirectional_ = uniDirectional;
}

void Query::ensureForward(const char* operation) const {
    // Guards the operations that need rows already left behind or that change the row list: a
    // unidirectional query holds just its current batch.
    if (uniDirectional_)
        throw Error(QStringLiteral("Operação não permitida numa consulta unidirecional: %1")
                        .arg(QLatin1StringView(operation)));
}

void Query::sqlChanged() {
    // The rows belong to the old text, so the dataset is closed before anything is derived from
    // the new one.
    Close();
    const PositionalSql sql = toPositionalSql(sql_.Text());
    positionalText_ = sql.text;
    positionalNames_ = sql.names;
    params_.rebuild(distinctParameterNames(sql.names));
    // The pointers must be collected again after every rebuild, which destroys parameters that are
    // no longer named. A name that occurs twice in the text gives two positions pointing at the
    // same Param, so one assignment fills both.
    positionalParams_.clear();
    for (const QString& name : positionalNames_)
        positionalParams_.push_back(&params_.ParamByName(name));
    // A statement prepared from the old text must not be reused by prepared().
    statement_.reset();
}

Field& Query::AddField(const QString& name, FieldType type, const QString& displayLabel,
                       const QString& displayFormat) {
    if (Active())
        throw Error(QStringLiteral("Não é possível declarar campos com a consulta aberta."));
    if (!declaredFields_)
        fields_.clear(); // fields made from an earlier result give way to declared ones
    // From now on the fields outlive closing and reopening, and Open insists that each data field
    // has a column in the result.
    declaredFields_ = true;
    auto field = std::make_unique<Field>(*this, name, type);
    // The index is the field's place in fields_ and also in the values of each row, so the two
    // must stay in step.
    field->index_ = static_cast<int>(fields_.size());
    field->SetDisplayLabel(displayLabel);
    field->SetDisplayFormat(displayFormat);
    fields_.push_back(std::move(field));
    return *fields_.back();
}

Field& Query::AddCalculatedField(const QString& name, FieldType type, const QString& displayLabel,
                                 const QString& displayFormat) {
    Field& f = AddField(name, type, displayLabel, displayFormat);
    // The kind keeps Open from looking for a column of this name and lets OnCalcFields write the
    // field.
    f.kind_ = FieldKind::Calculated;
    return f;
}

Field* Query::FindField(QAnyStringView name) const {
    // A name is nearly always written as it was declared: found so, it costs no folding
    // of the case of every name before it (a row's dozen look-ups add up on large views).
    for (const auto& f : fields_) {
        if (QAnyStringView::compare(f->FieldName(), name, Qt::CaseSensitive) == 0)
            return f.get();
    }
    // The second pass ignores case. An exact match anywhere in the list therefore wins over an
    // earlier field that differs in case.
    for (const auto& f : fields_) {
        if (QAnyStringView::compare(f->FieldName(), name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& Query::FieldByName(QAnyStringView name) const {
    if (Field* f = FindField(name))
        return *f;
    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name.toString()));
}

QSqlQuery& Query::statement() {
    // Runs the SQL and leaves the result ready to read. The returned statement belongs to the
    // query and is replaced or run again by the next call, so callers finish with it first.
    if (positionalParams_.empty()) {
        // nothing to bind: sent as it is, so any kind of statement runs
        statement_ = std::make_unique<QSqlQuery>(database_.connection());
        statement_->setForwardOnly(true);
        preparedGeneration_ = 0;
        database_.execDirect(*statement_, positionalText_);
        return *statement_;
    }
    QSqlQuery& q = prepared();
    bindParams([&](int position, const QVariant& value) { q.bindValue(position, value); });
    database_.execPrepared(q);
    return q;
}

QSqlQuery& Query::prepared() {
    // A prepared statement is reused as long as the connection is up and the database still
    // reports the generation it was prepared under; otherwise it is made again on the current
    // connection.
    if (!statement_ || preparedGeneration_ != database_.generation() || !database_.Connected()) {
        statement_ = std::make_unique<QSqlQuery>(database_.connection());
        statement_->setForwardOnly(true);
        try {
            database_.prepare(*statement_, positionalText_);
        } catch (...) {
            // A statement that failed to prepare is discarded, so the next call prepares anew
            // instead of running it.
            statement_.reset();
            throw;
        }
        preparedGeneration_ = database_.generation();
    }
    return *statement_;
}

// One loop serves both Qt statements and native SQLite ones; the caller supplies how a value is
// bound. Positions count from 0, and each value is first converted for the server by the
// parameter's type.
template <class Bind> void Query::bindParams(Bind bind) const {
    const Dialect& dialect = database_.dialect();
    for (size_t i = 0; i < positionalParams_.size(); ++i) {
        const Param& p = *positionalParams_[i];
        bind(static_cast<int>(i), dialect.toServer(p.Value(), p.DataType()));
    }
}

void Query::Open() {
    if (Active())
        return;
    // The handler runs before the text is checked, so it may still set the SQL or the parameters;
    // an exception from it leaves the dataset closed.
    if (BeforeOpen)
        BeforeOpen(*this);
    if (positionalText_.trimmed().isEmpty())
        throw Error(QStringLiteral("A consulta não tem texto SQL."));
    // Null means that the stream steps a native SQLite statement, and the column names must then
    // come from that statement.
    QSqlQuery* q = uniDirectional_ ? openStream() : &statement();

    QStringList columns;
    if (q) {
        const QSqlRecord rec = q->record();
        for (int i = 0; i < rec.count(); ++i)
            columns.append(rec.fieldName(i));
    } else {
        for (int i = 0; i < stream_->native->columnCount(); ++i)
            columns.append(stream_->native->columnName(i));
    }
    // Without declared fields the list is built again at every opening, so a Field reference taken
    // from an earlier result does not survive a reopening.
    if (!declaredFields_) {
        fields_.clear();
        for (const QString& c : columns)
            fields_.push_back(std::make_unique<Field>(*this, c, FieldType::Unknown));
    }
    std::vector<int> columnOfField(fields_.size(), -1);
    for (size_t f = 0; f < fields_.size(); ++f) {
        fields_[f]->index_ = static_cast<int>(f);
        if (fields_[f]->Kind() == FieldKind::Calculated)
            continue;
        for (int c = 0; c < columns.size(); ++c) {
            // Columns are matched without regard to case, and the first one of that name is taken.
            if (columns[c].compare(fields_[f]->FieldName(), Qt::CaseInsensitive) == 0) {
                columnOfField[f] = c;
                break;
            }
        }
        // A declared field without a column stops the opening. The stream or statement is released
        // first, so that nothing stays open behind a dataset that is still inactive.
        if (columnOfField[f] < 0) {
            if (stream_)
                closeStream();
            if (q)
                q->finish();
            throw Error(QStringLiteral("Campo '%1' não encontrado").arg(fields_[f]->FieldName()));
        }
    }
    rows_.clear();
    streamBase_ = 0;
    if (stream_) {
        stream_->columnOfField = columnOfField;
        readStream(rows_);
        // A short batch proves that the result is exhausted, so the stream is released now.
        // Exactly 500 rows leave it open, and the next fetch then finds nothing.
        if (int(rows_.size()) < kStreamBatch)
            closeStream();
    } else {
        readRows(*q, columnOfField, -1, rows_);
        q->finish();
    }
    // This walks current_ over the rows, so it must come before the cursor is placed on the first
    // one.
    computeCalculatedRows();

    current_ = 0;
    bof_ = true;
    // An empty result stands at both ends at once, so a loop that tests the end first does not
    // run.
    eof_ = rows_.empty();
    deleted_.clear();
    // The state changes after rows and cursor are in place, so listeners to the signals and
    // AfterOpen find a complete dataset.
    setState(DataSetState::Browse);
    emit layoutReset();
    if (AfterOpen)
        AfterOpen(*this);
    emit currentRowChanged(currentRow());
    if (AfterScroll)
        AfterScroll(*this);
}

template <class Source>
void Query::readRows(Source& q, const std::vector<int>& columnOfField, int limit,
                     std::vector<Row>& rows) {
    const Dialect& dialect = database_.dialect();
    const size_t n = fields_.size();
    // The types are looked up once per call instead of once per cell.
    std::vector<FieldType> types(n);
    for (size_t f = 0; f < n; ++f)
        types[f] = fields_[f]->DataType();
    // The limit is tested before next(): the other way round, a row beyond the batch would be
    // stepped over and lost. A negative limit reads to the end.
    for (int read = 0; (limit < 0 || read < limit) && q.next(); ++read) {
        Row row;
        row.values.resize(n);
        for (size_t f = 0; f < n; ++f) {
            // Calculated fields have no column and stay null until computeCalculated fills them.
            if (columnOfField[f] >= 0)
                row.values[f] = dialect.fromServer(q.value(columnOfField[f]), types[f]);
        }
        rows.push_back(std::move(row));
    }
}

void Query::computeCalculatedRows() {
    // Without a handler or a calculated field there is nothing to compute, and the walk over all
    // rows is spared.
    if (!OnCalcFields)
        return;
    bool anyCalculated = false;
    for (const auto& f : fields_)
        anyCalculated |= f->Kind() == FieldKind::Calculated;
    if (!anyCalculated)
        return;
    for (size_t r = 0; r < rows_.size(); ++r) {
        // Field accessors read the current row, so the handler sees each row only if current_
        // points at it. No scroll signals go out, and current_ is left on the last row for the
        // caller to reset.
        current_ = static_cast<int>(r);
        computeCalculated(rows_[r]);
    }
}

QSqlQuery* Query::openStream() {
    const Dialect& dialect = database_.dialect();
    auto stream = std::make_unique<Stream>();
    // There are three ways to stream: a native SQLite statement, a server-side cursor fetched in
    // batches, or the ordinary forward-only statement when the dialect offers no cursor.
    if (database_.sqliteHandle()) {
        // The statement itself is stepped row by row as the cursor moves.
        stream->native = std::make_unique<SqliteStatement>();
        SqliteStatement& native = *stream->native;
        database_.prepareNative(native, positionalText_);
        bindParams([&](int position, const QVariant& value) {
            database_.bindNative(native, position, value);
        });
        stream->onFirstRow = database_.execNative(native);
        // When running the statement gives no row, the stream starts as ended and is not stepped
        // again.
        stream->ended = !stream->onFirstRow;
        stream_ = std::move(stream);
        return nullptr;
    }
    const QString cursor = QStringLiteral("korva_cursor_%1").arg(nextCursorNumber());
    const QString declare = dialect.declareCursor(cursor, positionalText_);
    if (declare.isEmpty()) {
        QSqlQuery& q = statement();
        stream_ = std::move(stream);
        return &q;
    }
    // The cursor exists inside a transaction, and its declaration is sent directly, with no step
    // that would bind values.
    if (!positionalParams_.empty() || !database_.InTransaction())
        throw Error(QStringLiteral("Uma consulta unidirecional neste servidor precisa de uma "
                                   "transação aberta e de uma instrução sem parâmetros."));
    QSqlQuery declaration(database_.connection());
    database_.execDirect(declaration, declare);
    stream->cursor = cursor;
    stream->fetch = std::make_unique<QSqlQuery>(database_.connection());
    stream_ = std::move(stream);
    // The first batch is fetched at once, because Open takes the column names from its result.
    database_.execDirect(*stream_->fetch, dialect.fetchCursor(cursor, kStreamBatch));
    return stream_->fetch.get();
}

void Query::readStream(std::vector<Row>& rows) {
    Stream& stream = *stream_;
    if (stream.native) {
        NativeRows source{database_, *stream.native, stream.onFirstRow, stream.ended};
        readRows(source, stream.columnOfField, kStreamBatch, rows);
    } else if (stream.cursor.isEmpty()) {
        readRows(*statement_, stream.columnOfField, kStreamBatch, rows);
    } else {
        // This reads the batch that openStream has already fetched; for the later ones fetchBatch
        // sends a new fetch itself.
        readRows(*stream.fetch, stream.columnOfField, kStreamBatch, rows);
    }
}

// Replaces the rows held by the next batch and returns false, leaving them untouched, when there
// is none. With 1200 rows, Open holds 500, and the following calls hold 500 and then 200, with
// streamBase_ at 500 and then 1000.
bool Query::fetchBatch() {
    if (!stream_)
        return false;
    std::vector<Row> batch;
    if (stream_->cursor.isEmpty()) {
        readStream(batch);
    } else {
        QSqlQuery& fetch = *stream_->fetch;
        database_.execDirect(fetch, database_.dialect().fetchCursor(stream_->cursor, kStreamBatch));
        readRows(fetch, stream_->columnOfField, -1, batch);
        fetch.finish();
    }
    // The rows are already in batch, so the stream can go as soon as a short batch shows the end.
    if (int(batch.size()) < kStreamBatch)
        closeStream();
    if (batch.empty())
        return false;
    // Counts the rows dropped ahead of the ones held, and so must be raised before rows_ is
    // replaced.
    streamBase_ += static_cast<int>(rows_.size());
    rows_ = std::move(batch);
    computeCalculatedRows();
    return true;
}

void Query::closeStream() {
    // The stream is taken out of the member first: even if closing the cursor throws, the query no
    // longer holds it, and a second call does nothing.
    const std::unique_ptr<Stream> stream = std::move(stream_);
    if (!stream)
        return;
    if (stream->native)
        return; // finalized as the stream goes
    if (stream->cursor.isEmpty()) {
        // The result is released but the statement is kept, so a prepared one can run again at the
        // next opening.
        if (statement_)
            statement_->finish();
        return;
    }
    stream->fetch.reset();
    // A transaction that ended has closed the cursor already.
    if (!database_.InTransaction())
        return;
    QSqlQuery close(database_.connection());
    database_.execDirect(close, database_.dialect().closeCursor(stream->cursor));
}

// Runs OnCalcFields for `row`, which must be the row at current_, since the handler's fields read
// and write there.
void Query::computeCalculated(Row& row) {
    if (!OnCalcFields)
        return;
    for (const auto& f : fields_) {
        // Old results are cleared first, so a field the handler leaves out becomes null instead of
        // keeping a stale value.
        if (f->Kind() == FieldKind::Calculated)
            row.values[f->Index()] = QVariant();
    }
    const DataSetState previous = state_;
    // The state is assigned directly, without setState, so no stateChanged goes out for each row.
    // While it lasts, ensureEditing admits calculated fields and setCell does not count the writes
    // as changes.
    state_ = DataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        // The state is restored on failure too; otherwise the dataset would be stuck in
        // CalcFields.
        state_ = previous;
        throw;
    }
    state_ = previous;
}

void Query::Close() {
    if (!Active())
        return;
    // The handler may throw to keep the dataset open, as nothing has been released yet.
    if (BeforeClose)
        BeforeClose(*this);
    if (stream_) {
        try {
            closeStream();
        } catch (const DatabaseError&) {
            // a cursor that cannot be closed went with its transaction
        }
    }
    streamBase_ = 0;
    // An edit in progress and cached changes are dropped with the rows; nothing is posted here.
    rows_.clear();
    deleted_.clear();
    current_ = 0;
    eof_ = bof_ = true;
    modified_ = false;
    setState(DataSetState::Inactive);
    emit layoutReset();
    if (AfterClose)
        AfterClose(*this);
}

void Query::Refresh() {
    const int recNo = RecNo();
    Close();
    Open();
    // The position is restored by number, not by key. From record 7, a result that now has 5 rows
    // stays on its first one, and a unidirectional query starts over.
    if (!uniDirectional_ && recNo > 0 && recNo <= RecordCount())
        SetRecNo(recNo);
}

int Query::ExecSQL() {
    if (positionalText_.trimmed().isEmpty())
        throw Error(QStringLiteral("A consulta não tem texto SQL."));
    QSqlQuery& q = statement();
    // The count is read before finish() releases the statement. Qt reports -1 when the number
    // cannot be determined.
    rowsAffected_ = q.numRowsAffected();
    q.finish();
    return rowsAffected_;
}

void Query::ensureActive() const {
    if (!Active())
        throw Error(QStringLiteral("Operação não permitida com a consulta fechada."));
}

// -------------------------------------------------------------- navigation

void Query::checkBrowseMode() {
    ensureActive();
    // Leaving a record settles it: a changed one is posted, an untouched one is cancelled, so a
    // new record nobody filled in disappears. An exception from Post stops the caller's move.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void Query::scrollTo(int row) {
    if (rows_.empty())
        return;
    // Targets out of range go to the nearest row: among 10 rows, -1 becomes 0 and 15 becomes 9.
    row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
    // No scroll events are raised when the cursor stays where it is.
    if (row == current_)
        return;
    if (BeforeScroll)
        BeforeScroll(*this);
    current_ = row;
    emit currentRowChanged(current_);
    if (AfterScroll)
        AfterScroll(*this);
}

void Query::First() {
    checkBrowseMode();
    // Going to the first record is accepted while the cursor still stands there, and refused once
    // rows have been passed.
    if (uniDirectional_ && (streamBase_ > 0 || current_ > 0))
        throw Error(QStringLiteral("Uma consulta unidirecional não volta ao primeiro registro."));
    scrollTo(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void Query::Last() {
    checkBrowseMode();
    // Reads the stream to its end, each batch replacing the one before. The cursor is put back to
    // 0 each time because the new batch may be shorter than the old position. A final empty fetch
    // keeps the last full batch.
    while (stream_ && fetchBatch())
        current_ = 0;
    scrollTo(static_cast<int>(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

void Query::Next() {
    checkBrowseMode();
    // On the last row held, more rows may still wait in the stream; the end is reached when
    // fetchBatch brings none.
    if (uniDirectional_ && !rows_.empty() && current_ >= int(rows_.size()) - 1 && fetchBatch()) {
        // the cursor stands on the first row of the batch just read
        current_ = -1;
    }
    if (rows_.empty() || current_ >= int(rows_.size()) - 1) {
        // The end is flagged when a step beyond the last row is tried, not on arriving there, so a
        // loop that runs until the end still visits that row.
        eof_ = true;
        return;
    }
    // After a new batch current_ is -1, so this moves to row 0 as a real change; from 0, scrollTo
    // would see no move and raise no events.
    scrollTo(current_ + 1);
    bof_ = false;
    eof_ = false;
}

void Query::Prior() {
    checkBrowseMode();
    ensureForward("Prior");
    // As with Next, the start is flagged when a step before the first row is tried.
    if (rows_.empty() || current_ == 0) {
        bof_ = true;
        return;
    }
    scrollTo(current_ - 1);
    bof_ = false;
    eof_ = false;
}

void Query::MoveBy(int distance) {
    // Each step is a full Next or Prior with its events, and the walk stops at either end even if
    // distance is not used up.
    for (; distance > 0 && !eof_; --distance)
        Next();
    for (; distance < 0 && !bof_; ++distance)
        Prior();
}

void Query::SetRecNo(int recNo) {
    checkBrowseMode();
    ensureForward("RecNo");
    if (rows_.empty())
        return;
    // Record numbers count from 1 and rows from 0; scrollTo brings a number out of range to the
    // nearest row.
    scrollTo(recNo - 1);
    bof_ = eof_ = false;
}

// Moves to the first row whose fields equal the wanted values. The names are separated by
// semicolons and a list gives one value per name: "A;B" takes a list of two. Rows are searched
// from the top, not from the cursor, which stays where it is when nothing matches.
bool Query::Locate(const QString& fieldNames, const QVariant& values, LocateOptions options) {
    checkBrowseMode();
    ensureForward("Locate");
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    QVariantList wanted =
        values.typeId() == QMetaType::QVariantList ? values.toList() : QVariantList{values};
    // Checked before the search, because matches() indexes the wanted values by field.
    if (wanted.size() != names.size())
        throw Error(QStringLiteral("Locate: número de valores diferente do número de campos."));
    std::vector<Field*> fields;
    for (const QString& n : names)
        fields.push_back(&FieldByName(n.trimmed()));
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](int row) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const QVariant& have = rows_[row].values[fields[i]->Index()];
            const QVariant& want = wanted[static_cast<int>(i)];
            // Null matches null and nothing else; it must be settled here, before the conversions
            // below could turn it into an ordinary value.
            if (have.isNull() || want.isNull()) {
                if (have.isNull() != want.isNull())
                    return false;
                continue;
            }
            switch (fields[i]->DataType()) {
            case FieldType::Integer:
            case FieldType::Float:
            case FieldType::Currency:
                if (Value::toFloat(have) != Value::toFloat(want))
                    return false;
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                if (Value::toDateTime(have) != Value::toDateTime(want))
                    return false;
                break;
            default: {
                // Remaining types are compared as text. The options for case and partial keys take
                // effect here alone: with partialKey, the wanted "AN" finds "ANA".
                const QString h = Value::toText(have, fields[i]->DataType());
                const QString w = Value::toText(want, fields[i]->DataType());
                if (options.partialKey ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                    return false;
            }
            }
        }
        return true;
    };
    for (int r = 0; r < RecordCount(); ++r) {
        if (matches(r)) {
            scrollTo(r);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// ----------------------------------------------------------------- editing

void Query::setState(DataSetState state) {
    // Setting the same state again sends no signal.
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

Query::Row& Query::currentRowRef() {
    // at() throws on an empty dataset, so callers that may meet one use currentRowPtr.
    return rows_.at(current_);
}

const Query::Row* Query::currentRowPtr() const {
    return rows_.empty() ? nullptr : &rows_[current_];
}

const QVariant& Query::cell(int row, int index) const {
    return rows_.at(row).values.at(index);
}

QVariant Query::oldCell(int index) const {
    const Row* row = currentRowPtr();
    if (!row || index < 0)
        return {};
    // A new record was never loaded, so it has no old values, even after it has been posted to the
    // cache.
    if (row->status == RowStatus::Inserted)
        return {};
    // During a first edit the row already holds the new values and the loaded ones stand in the
    // backup; Post moves them to `loaded`. A field loaded as 10, posted to the cache as 12 and
    // then edited to 15 still reports 10.
    if (state_ == DataSetState::Edit && row->loaded.empty())
        return editBackup_.values.at(index);
    return row->loaded.empty() ? row->values.at(index) : row->loaded.at(index);
}

void Query::ensureEditing(const Field& field) const {
    // While calculated fields are computed, writes to data fields fall through to the state check
    // and are refused.
    if (state_ == DataSetState::CalcFields && field.Kind() == FieldKind::Calculated)
        return;
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw Error(QStringLiteral("A consulta não está em modo de edição ou inclusão."));
    if (field.ReadOnly())
        throw Error(
            QStringLiteral("O campo '%1' não pode ser alterado.").arg(field.DisplayLabel()));
}

void Query::setCell(Field& field, const QVariant& value) {
    Row& row = currentRowRef();
    const int i = field.Index();
    if (field.DataType() == FieldType::Blob) {
        // The flags are allocated at the first blob write, so rows without one carry none.
        if (row.blobModified.size() < row.values.size())
            row.blobModified.resize(row.values.size(), false);
        row.blobModified[i] = true;
    }
    row.values[i] = value;
    // A computed value is not a change by the user: it neither marks the record for posting nor
    // announces a changed row.
    if (state_ == DataSetState::CalcFields)
        return;
    modified_ = true;
    emit rowChanged(current_);
}

void Query::Edit() {
    ensureActive();
    ensureForward("Edit");
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    if (readOnly_)
        throw Error(QCoreApplication::translate(
            "Query", "Não é possível alterar uma consulta somente leitura."));
    // Editing an empty dataset starts a new record instead.
    if (rows_.empty()) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    // The whole row is copied, with status and flags: Cancel puts it back, and Post takes the
    // loaded values from it.
    editBackup_ = currentRowRef();
    // Reset so that leaving the record without a change cancels the edit instead of posting it.
    modified_ = false;
    setState(DataSetState::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void Query::beginInsert(int position) {
    ensureActive();
    ensureForward("Insert");
    // This may post or withdraw the current record, and withdrawing changes the row count the
    // caller based `position` on.
    checkBrowseMode();
    if (readOnly_)
        throw Error(QCoreApplication::translate(
            "Query", "Não é possível incluir numa consulta somente leitura."));
    if (BeforeInsert)
        BeforeInsert(*this); // an Abort here leaves the dataset as it was
    if (BeforeScroll)
        BeforeScroll(*this);
    Row row;
    row.values.resize(fields_.size());
    row.status = RowStatus::Inserted;
    // With 5 rows, one of them a new untouched record, Append passes 5; that record has since been
    // withdrawn, so the position becomes 4.
    position = std::clamp(position, 0, RecordCount());
    rows_.insert(rows_.begin() + position, std::move(row));
    current_ = position;
    modified_ = false;
    bof_ = eof_ = false;
    // The Insert state must be set before OnNewRecord runs, because the defaults are written
    // through fields, which demand it.
    setState(DataSetState::Insert);
    emit rowInserted(position);
    emit currentRowChanged(current_);
    try {
        if (OnNewRecord)
            OnNewRecord(*this);
    } catch (...) {
        // a failed new record is withdrawn, as if Insert had not been called
        rows_.erase(rows_.begin() + current_);
        setState(DataSetState::Browse);
        emit rowRemoved(position);
        current_ = std::clamp(current_, 0, std::max(0, RecordCount() - 1));
        emit currentRowChanged(currentRow());
        throw;
    }
    modified_ = false; // defaults set by OnNewRecord do not count as the user's changes
    if (AfterInsert)
        AfterInsert(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void Query::Insert() {
    // The new record goes before the current one, which moves down by one.
    beginInsert(rows_.empty() ? 0 : current_);
}

void Query::Append() {
    beginInsert(RecordCount());
}

void Query::Post() {
    ensureActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (BeforePost)
        BeforePost(*this); // an Abort here keeps the record in edit or insert state
    Row& row = currentRowRef();
    const bool inserting = state_ == DataSetState::Insert;
    // The first post of a loaded record saves its original values. Later posts find them present
    // and leave them, so the update is still built against what the server delivered.
    if (!inserting && row.status == RowStatus::Unmodified && row.loaded.empty())
        row.loaded = editBackup_.values;
    if (cachedUpdates_) {
        // A record that is new in the cache keeps the status Inserted however often it is edited,
        // so it is sent as one insert with its final values.
        if (!inserting && row.status == RowStatus::Unmodified)
            row.status = RowStatus::Modified;
    } else if (updateObject_) {
        // without a cache the record goes to the server at once; a failure keeps it in edit
        applyRow(inserting ? UpdateKind::Insert : UpdateKind::Modify, row);
        // Reached when the server has accepted the record; what it holds now becomes the loaded
        // state. An exception from applyRow skips this and leaves the state unchanged.
        row.status = RowStatus::Unmodified;
        row.loaded.clear();
        row.blobModified.clear();
    } else {
        // With neither a cache nor an update object, the change lives in memory alone.
        row.status = RowStatus::Unmodified;
        row.loaded.clear();
    }
    // The calculated fields may depend on what was just edited.
    computeCalculated(row);
    modified_ = false;
    setState(DataSetState::Browse);
    emit rowChanged(current_);
    if (AfterPost)
        AfterPost(*this);
}

void Query::Cancel() {
    ensureActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    if (state_ == DataSetState::Insert) {
        const int position = current_;
        // The new row is taken out altogether, and the cursor lands on the row that moves into its
        // place, or on the last one.
        rows_.erase(rows_.begin() + position);
        setState(DataSetState::Browse);
        emit rowRemoved(position);
        current_ = std::clamp(position, 0, std::max(0, RecordCount() - 1));
        eof_ = rows_.empty();
        emit currentRowChanged(currentRow());
    } else {
        // The record returns to how it was when this edit began. If it had been posted to the
        // cache before, that is the posted version, not the server's.
        currentRowRef() = editBackup_;
        setState(DataSetState::Browse);
        emit rowChanged(current_);
    }
    modified_ = false;
    if (AfterCancel)
        AfterCancel(*this);
}

void Query::Delete() {
    ensureActive();
    ensureForward("Delete");
    // A record still being inserted is simply withdrawn, without the delete events.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (rows_.empty())
        throw Error(QCoreApplication::translate("Query", "Não há registro para excluir."));
    if (readOnly_)
        throw Error(QCoreApplication::translate(
            "Query", "Não é possível excluir numa consulta somente leitura."));
    // The edit is undone first, so that the record is deleted with the values it had before.
    if (state_ == DataSetState::Edit)
        Cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    const int position = current_;
    Row& row = currentRowRef();
    if (cachedUpdates_) {
        // A record that exists in the cache alone is forgotten, as the server has nothing to
        // delete. Others are kept with their position, for ApplyUpdates or CancelUpdates.
        if (row.status != RowStatus::Inserted)
            deleted_.push_back({std::move(row), position});
    } else if (updateObject_) {
        // The server is asked before the row is removed, so a failed deletion leaves the record in
        // place.
        applyRow(UpdateKind::Delete, row);
    }
    rows_.erase(rows_.begin() + position);
    emit rowRemoved(position);
    current_ = std::clamp(position, 0, std::max(0, RecordCount() - 1));
    // Deleting the last of 5 rows puts the cursor on index 3 and flags the end, so a loop that
    // deletes as it goes stops there.
    eof_ = rows_.empty() || position >= RecordCount();
    if (AfterDelete)
        AfterDelete(*this);
    emit currentRowChanged(currentRow());
    if (AfterScroll)
        AfterScroll(*this);
}

// ---------------------------------------------------------- cached updates

void Query::SetCachedUpdates(bool cached) {
    if (cachedUpdates_ == cached)
        return;
    // Leaving the cached mode discards pending changes; they are not sent.
    if (!cached && UpdatesPending())
        CancelUpdates();
    cachedUpdates_ = cached;
}

std::vector<int> Query::ModifiedRows() const {
    std::vector<int> rows;
    // The list covers new and changed rows, including one still being inserted; deleted records
    // are not in rows_ and do not appear.
    for (int i = 0; i < RecordCount(); ++i)
        if (rows_[i].status != RowStatus::Unmodified)
            rows.push_back(i);
    return rows;
}

bool Query::UpdatesPending() const {
    // Deletions count as pending although their rows are gone from the list.
    if (!deleted_.empty())
        return true;
    for (int i = 0; i < RecordCount(); ++i) {
        if (state_ == DataSetState::Insert && i == current_)
            continue; // a record being inserted joins the cache when it is posted
        if (rows_[i].status != RowStatus::Unmodified)
            return true;
    }
    return false;
}

void Query::applyRow(UpdateKind kind, const Row& row) {
    if (!updateObject_)
        throw Error(QStringLiteral("A consulta não tem instruções de atualização."));
    if (kind == UpdateKind::Insert) {
        // An insert has no earlier values, so a list of nulls of the same length stands in for
        // them.
        const std::vector<QVariant> none(row.values.size());
        updateObject_->apply(*this, kind, row.values, none);
    } else {
        updateObject_->apply(*this, kind, row.values, row.loaded);
    }
}

void Query::ApplyUpdates() {
    if (!cachedUpdates_)
        throw Error(QStringLiteral("A consulta não está em modo de atualizações em cache."));
    // A record in edit or insert state is posted or cancelled first, so the cache is complete
    // before it is sent.
    checkBrowseMode();
    // Deletions go out first, so that a new record can take a key freed by a deleted one. Statuses
    // are not touched here: if a statement fails, the cache is still whole and can be applied
    // again after a rollback.
    for (const DeletedRow& d : deleted_)
        applyRow(UpdateKind::Delete, d.row);
    for (const Row& r : rows_) {
        if (r.status == RowStatus::Inserted)
            applyRow(UpdateKind::Insert, r);
        else if (r.status == RowStatus::Modified)
            applyRow(UpdateKind::Modify, r);
    }
}

void Query::CommitUpdates() {
    // Nothing is sent here: the present values become the loaded state. Call it after ApplyUpdates
    // has succeeded, since it forgets what was pending.
    deleted_.clear();
    for (Row& r : rows_) {
        r.status = RowStatus::Unmodified;
        r.loaded.clear();
        r.blobModified.clear();
    }
}

void Query::CancelUpdates() {
    // An open edit is undone first, so that no half-edited row enters the restored list.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        Cancel();
    std::vector<Row> restored;
    restored.reserve(rows_.size() + deleted_.size());
    for (Row& r : rows_) {
        // Records born in the cache have no earlier state to return to and are left out.
        if (r.status == RowStatus::Inserted)
            continue;
        // Saved values exist just for rows that were changed and posted; the others already hold
        // what was loaded.
        if (!r.loaded.empty())
            r.values = r.loaded;
        r.loaded.clear();
        r.status = RowStatus::Unmodified;
        r.blobModified.clear();
        restored.push_back(std::move(r));
    }
    // deleted records return to where they were, first ones first
    std::sort(deleted_.begin(), deleted_.end(),
              [](const DeletedRow& a, const DeletedRow& b) { return a.position < b.position; });
    for (DeletedRow& d : deleted_) {
        Row r = std::move(d.row);
        // A record may have been changed before it was deleted, so it too returns to its loaded
        // values.
        if (!r.loaded.empty())
            r.values = r.loaded;
        r.loaded.clear();
        r.status = RowStatus::Unmodified;
        // The list can be shorter than when the record was deleted, because new records are gone:
        // position 5 in a list of 3 becomes 3, the end.
        const int at = std::clamp(d.position, 0, static_cast<int>(restored.size()));
        restored.insert(restored.begin() + at, std::move(r));
    }
    deleted_.clear();
    rows_ = std::move(restored);
    // The cursor keeps its index rather than its record, brought back into range if the list has
    // shrunk.
    current_ = std::clamp(current_, 0, std::max(0, RecordCount() - 1));
    eof_ = rows_.empty();
    emit layoutReset();
    emit currentRowChanged(currentRow());
}

// ------------------------------------------------------------ grid access

QVariant Query::valueAt(int row, int fieldIndex) const {
    // A grid may ask for a cell that is no longer there; it gets null instead of an exception.
    // Rows are counted within those held in memory, which for a unidirectional query is the
    // current batch.
    if (row < 0 || row >= int(rows_.size()) || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    return rows_[row].values[fieldIndex];
}

QString Query::displayTextAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(rows_.size()) || fieldIndex < 0 || fieldIndex >= FieldCount())
        return {};
    // The text is formatted from the given row's value, so painting a grid neither moves the
    // cursor nor raises scroll events.
    return fields_[fieldIndex]->DisplayTextOf(rows_[row].values[fieldIndex]);
}
