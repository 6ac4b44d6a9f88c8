/*
 * Serves report rows by number, from a loaded query or from maps kept in memory. The query version
 * turns a field name into an index and uses the query's own display text. The base class formats
 * by the type of the value, which is what the map version relies on, as it supplies only the count
 * and the values.
 */
#include "platform/report/DataPipeline.h"

#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/Formatter.h"

#include <QDateTime>

QString DataPipeline::displayText(int row, const QString& field) const {
    const QVariant v = value(row, field);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Format::floatToString(v.toDouble());
    case QMetaType::QDate:
        return Format::dateToString(v.toDate());
    case QMetaType::QDateTime:
        return Format::dateTimeToString(v.toDateTime());
    default:
        return v.toString();
    }
}

int QueryPipeline::RecordCount() const {
    // A query that is not open counts as having no rows.
    return query_.Active() ? query_.RecordCount() : 0;
}

QVariant QueryPipeline::value(int row, const QString& field) const {
    const Field* f = query_.FindField(field);
    return f ? query_.valueAt(row, f->Index()) : QVariant();
}

QString QueryPipeline::displayText(int row, const QString& field) const {
    const Field* f = query_.FindField(field);
    return f ? query_.displayTextAt(row, f->Index()) : QString();
}

QVariant RowPipeline::value(int row, const QString& field) const {
    // at() throws when the row is out of range. The keys are walked because QMap's own lookup is
    // case-sensitive.
    const QVariantMap& values = rows_.at(row);
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}
