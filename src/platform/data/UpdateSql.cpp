/*
 * Runs the insert, modify or delete statement for one record of a dataset. The lines for the kind
 * are joined and made positional, then each parameter name is matched to a field whose index picks
 * the value from the current or the loaded record. The row count goes back to the caller, or
 * becomes an error when stale records are refused.
 */
#include "platform/data/UpdateSql.h"

#include "platform/Errors.h"
#include "platform/data/Database.h"
#include "platform/data/Dialect.h"
#include "platform/data/SqlText.h"

const QStringList& UpdateSql::SQL(UpdateKind kind) const {
    switch (kind) {
    case UpdateKind::Insert:
        return InsertSQL;
    case UpdateKind::Delete:
        return DeleteSQL;
    case UpdateKind::Modify:
        break;
    }
    return ModifySQL;
}

int UpdateSql::apply(Query& dataset, UpdateKind kind, const std::vector<QVariant>& values,
                     const std::vector<QVariant>& loaded) const {
    const QStringList& lines = SQL(kind);
    // With no statement for this kind nothing runs, and the stale record check is not reached.
    if (lines.isEmpty())
        return 0;
    // Joining with line breaks lets a "--" comment end with its own line instead of swallowing the
    // next one.
    const PositionalSql sql = toPositionalSql(lines.join(u'\n'));
    Database& db = dataset.DataBase();
    const Dialect& dialect = db.dialect();
    QVariantList bound;
    bound.reserve(sql.names.size());
    for (const QString& name : sql.names) {
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = old ? name.mid(4) : name;
        Field* field = dataset.FindField(fieldName);
        if (!field && old) // a field may itself be called OLD_…
            field = dataset.FindField(name);
        if (!field)
            throw Error(QStringLiteral("Campo '%1' não encontrado").arg(fieldName));
        // ":OLD_TOTAL" matched to field TOTAL reads the loaded value. Matched to a field itself
        // called OLD_TOTAL, the names are equal and the current value is used.
        const bool useOld = old && field->FieldName().compare(name, Qt::CaseInsensitive) != 0;
        const int i = field->Index();
        const QVariant& v = useOld ? (loaded.empty() ? values[i] : loaded[i]) : values[i];
        bound.append(dialect.toServer(v, field->DataType()));
    }
    const int rows = db.exec(sql.text, bound).numRowsAffected();
    if (RefuseStaleRecords && kind != UpdateKind::Insert && rows == 0)
        throw StaleRecordError(
            QStringLiteral("O registro foi alterado ou excluído por outra sessão depois de lido."));
    return rows;
}
