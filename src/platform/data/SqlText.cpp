/*
 * Rewrites SQL in one pass from left to right, copying text, dropping comments and putting '?'
 * where a named parameter stood. Each branch takes one kind of piece and moves i past it, so a
 * colon or comment mark inside quotes is never looked at by itself. The names come out in the
 * order of the placeholders, which lets callers bind by position.
 */
#include "platform/data/SqlText.h"

namespace {
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

PositionalSql toPositionalSql(const QString& sql) {
    PositionalSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.text.append(QStringView(sql).mid(i, end - i));
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') { // quoted text or identifier; a doubled quote stays inside
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j ends at n, and qMin keeps the copy within the text.
            copyUntil(qMin(j + 1, n));
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            i = j < 0 ? n : j; // the line break stays
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            out.text.append(u' ');
        } else if (c == u':') {
            const bool cast = (i + 1 < n && sql[i + 1] == u':') || (i > 0 && sql[i - 1] == u':');
            if (!cast && i + 1 < n && isNameChar(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                // In "a = :ID" i is 4 and j stops at 7, so mid(5, 2) gives "ID".
                out.names.append(sql.mid(i + 1, j - i - 1));
                out.text.append(u'?');
                i = j;
            } else if (cast && i + 1 < n && sql[i + 1] == u':') {
                // Both colons go at once, so the "int" of "x::int" is not taken for a parameter.
                copyUntil(i + 2);
            } else {
                copyUntil(i + 1);
            }
        } else {
            // Starting at i + 1 copies at least one character, so a lone '-' or '/' cannot stall
            // the outer loop.
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = sql[j];
                if (d == u'\'' || d == u'"' || d == u':' || d == u'-' || d == u'/')
                    break;
                ++j;
            }
            copyUntil(j);
        }
    }
    return out;
}

QStringList distinctParameterNames(const QStringList& names) {
    QStringList out;
    for (const QString& name : names) {
        if (!out.contains(name, Qt::CaseInsensitive))
            out.append(name);
    }
    return out;
}
