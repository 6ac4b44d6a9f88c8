#pragma once
// A dataset over one SQL statement of the shared connection, as the screens use it:
// SQL kept as lines, named parameters, rows loaded into memory on Open, a cursor with
// the platform's navigation, states and events, and cached updates applied through an
// UpdateSql. A unidirectional query reads its rows instead as its cursor moves forward.
#include <QAnyStringView>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/Field.h"
#include "platform/data/Params.h"

class Database;
class Query;
class UpdateSql;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };
enum class UpdateKind { Modify, Insert, Delete };

// The SQL text as a list of lines; every change closes the query and re-reads the
// parameter names, keeping the values of those that remain.
class SqlLines {
public:
    explicit SqlLines(Query& owner) : owner_(owner) {}
    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int index) const { return lines_.at(index); }
    const QStringList& Lines() const { return lines_; }
    QString Text() const { return lines_.join(u'\n'); }
    int IndexOf(const QString& line) const;

    void SetText(const QString& text);
    void SetLines(const QStringList& lines);
    void Add(const QString& line);
    void Insert(int index, const QString& line);
    void Set(int index, const QString& line);
    void Delete(int index);
    void Clear();

private:
    void changed();
    Query& owner_;
    QStringList lines_;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class Query : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(Query&)>;

    explicit Query(Database& database, QObject* parent = nullptr);
    ~Query() override;

    Database& DataBase() const { return database_; }
    int Tag = 0;

    // --- SQL and parameters
    SqlLines& SQL() { return sql_; }
    const SqlLines& SQL() const { return sql_; }
    Params& Parameters() { return params_; }
    Param& ParamByName(const QString& name) { return params_.ParamByName(name); }
    int ParamCount() const { return params_.Count(); }

    // --- fields: declared before Open (persistent fields), or made from the result
    Field& AddField(const QString& name, FieldType type, const QString& displayLabel = {},
                    const QString& displayFormat = {});
    Field& AddCalculatedField(const QString& name, FieldType type, const QString& displayLabel = {},
                              const QString& displayFormat = {});
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field& Fields(int index) const { return *fields_.at(index); }
    // A name is compared without case; a literal is read as it stands (no string is made
    // for it: validations look fields up by name for every row of large results).
    Field* FindField(QAnyStringView name) const;
    Field& FieldByName(QAnyStringView name) const; // throws Error when missing

    // --- opening and running
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    void Refresh(); // re-opens and returns to the same record number when it still exists
    // Runs a statement that returns no rows; returns the number of rows it touched.
    int ExecSQL();
    int RowsAffected() const { return rowsAffected_; }

    // --- reading forward only
    // A unidirectional query holds a batch of its rows at a time, read as the cursor
    // moves forward (on PostgreSQL through a server-side cursor, which needs an open
    // transaction and a statement without parameters): for results too long to hold,
    // such as an import's staged lines. Its cursor goes First (before the first Next),
    // Next and Last only; at Eof it stays on the last row; it is not edited; RecordCount
    // and RecNo count the rows read so far. Set before Open.
    void SetUniDirectional(bool uniDirectional);
    bool UniDirectional() const { return uniDirectional_; }

    // --- navigation
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return rows_.empty(); }
    int RecordCount() const { return streamBase_ + static_cast<int>(rows_.size()); }
    int RecNo() const { return rows_.empty() ? 0 : streamBase_ + current_ + 1; } // 1-based
    void SetRecNo(int recNo);
    // Field names separated by ';'; values a single value or a list, one per field.
    bool Locate(const QString& fieldNames, const QVariant& values, LocateOptions options = {});

    // --- editing
    DataSetState State() const { return state_; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // True while a record in edit or insert state has a field changed since.
    bool Modified() const { return modified_; }
    bool CanModify() const { return !readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // --- cached updates
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool cached);
    UpdateSql* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(UpdateSql* update) { updateObject_ = update; }
    bool UpdatesPending() const;
    // The records changed or inserted in the cache and not applied yet, in list order.
    std::vector<int> ModifiedRows() const;
    void ApplyUpdates();  // runs the update object's statements for every cached change
    void CommitUpdates(); // forgets the cache: what was applied is now the loaded state
    void CancelUpdates(); // restores every record as loaded

    // --- events, with the platform's order
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, OnNewRecord, AfterInsert;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event OnCalcFields;

    // --- access for grids: any record without moving the cursor
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    int currentRow() const { return rows_.empty() ? -1 : current_; }

signals:
    void layoutReset();        // opened, closed or reloaded
    void rowChanged(int row);  // a record's values changed
    void rowInserted(int row); // a record was inserted (the cursor is on it)
    void rowRemoved(int row);  // a record left the list
    void currentRowChanged(int row);
    void stateChanged(DataSetState state);

private:
    friend class Field;
    friend class SqlLines;
    friend class UpdateSql;

    enum class RowStatus { Unmodified, Modified, Inserted };
    struct Row {
        std::vector<QVariant> values;
        std::vector<QVariant> loaded; // empty while the record is as loaded
        RowStatus status = RowStatus::Unmodified;
        std::vector<bool> blobModified;
    };
    struct DeletedRow {
        Row row;
        int position;
    };

    void sqlChanged();
    void ensureActive() const;
    void ensureEditing(const Field& field) const;
    void checkBrowseMode();
    // Reads up to `limit` rows of `source` (every row when negative) into `rows`: a
    // QSqlQuery, or the native rows of a stream on SQLite.
    template <class Source>
    void readRows(Source& source, const std::vector<int>& columnOfField, int limit,
                  std::vector<Row>& rows);
    void computeCalculatedRows(); // the calculated fields of every row of rows_
    // A unidirectional query: runs the statement (declaring its cursor where the server
    // needs one) and returns what its first rows are read from; null on SQLite, where the
    // stream steps a statement of the library's own interface.
    QSqlQuery* openStream();
    // The next batch of the stream into `rows`.
    void readStream(std::vector<Row>& rows);
    // The next batch of a unidirectional query into rows_; false, with rows_ as it was,
    // when there is none.
    bool fetchBatch();
    void closeStream();
    void ensureForward(const char* operation) const;
    QSqlQuery& prepared();
    QSqlQuery& statement(); // runs the text with the current parameter values
    // Each parameter as it goes to the server, with its 0-based position, to `bind`.
    template <class Bind> void bindParams(Bind bind) const;
    void scrollTo(int row);
    void setState(DataSetState state);
    void beginInsert(int position);
    void computeCalculated(Row& row);
    void applyRow(UpdateKind kind, const Row& row);
    const QVariant& cell(int row, int index) const;
    QVariant oldCell(int index) const;
    void setCell(Field& field, const QVariant& value);
    Row& currentRowRef();
    const Row* currentRowPtr() const;

    Database& database_;
    SqlLines sql_;
    Params params_;
    std::vector<std::unique_ptr<Field>> fields_;
    bool declaredFields_ = false;
    std::vector<Row> rows_;
    std::vector<DeletedRow> deleted_;
    int current_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    Row editBackup_;
    bool modified_ = false;
    bool readOnly_ = false;
    bool cachedUpdates_ = false;
    UpdateSql* updateObject_ = nullptr;
    int rowsAffected_ = 0;
    QStringList positionalNames_;
    std::vector<Param*> positionalParams_; // the parameter of each placeholder, in order
    QString positionalText_;
    std::unique_ptr<QSqlQuery> statement_;
    quint64 preparedGeneration_ = 0;
    bool uniDirectional_ = false;
    struct Stream;
    std::unique_ptr<Stream> stream_; // a unidirectional query with rows left to read
    int streamBase_ = 0;             // rows read before rows_[0]
};
