/*
 * Cuts a schema or data script into single statements with one forward scan and runs them in order
 * on a database connection. The scan copies comments, quoted text and dollar-quoted bodies whole,
 * so semicolons inside them are never examined, and passes each bare word to a small tracker that
 * knows when a trigger body is open. Running uses whatever transaction the caller has open, while
 * the transactional variant wraps that same path and undoes it on failure. Failures surface as
 * exceptions, and nothing after the failing statement is run.
 */
#include "SqlScript.h"

#include "platform/Errors.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

bool isIdentifierChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Tracks the words of the current statement that decide whether a semicolon ends it:
// inside CREATE TRIGGER ... BEGIN, only the END that closes the body does.
class TriggerBody {
public:
    void word(const QString& w) {
        const QString u = w.toUpper();
        // Four words are enough to recognise a trigger, since at most CREATE and TEMP or TEMPORARY
        // normally stand before TRIGGER.
        if (wordCount_ < 4)
            leading_ << u;
        ++wordCount_;
        if (!isTrigger())
            return;
        if (u == QLatin1String("BEGIN") && !inBody_) {
            inBody_ = true;
        } else if (inBody_ && u == QLatin1String("CASE")) {
            // A CASE has its own END, which must not close the body. In "BEGIN UPDATE t SET a =
            // CASE WHEN b THEN 1 END; END;" the depth goes 0, 1, 0, so the first semicolon is kept
            // and only the second END sets closed_.
            ++caseDepth_;
        } else if (inBody_ && u == QLatin1String("END")) {
            if (caseDepth_ > 0)
                --caseDepth_;
            else
                closed_ = true;
        }
    }
    bool semicolonEnds() const { return !isTrigger() || !inBody_ || closed_; }
    void reset() { *this = TriggerBody(); }

private:
    bool isTrigger() const {
        if (leading_.isEmpty() || leading_[0] != QLatin1String("CREATE"))
            return false;
        for (int i = 1; i < leading_.size(); ++i) {
            if (leading_[i] == QLatin1String("TRIGGER"))
                return true;
            if (leading_[i] != QLatin1String("TEMP") && leading_[i] != QLatin1String("TEMPORARY"))
                return false;
        }
        return false;
    }
    QStringList leading_;
    int wordCount_ = 0;
    bool inBody_ = false;
    bool closed_ = false;
    int caseDepth_ = 0;
};

} // namespace

QStringList SqlScript::split(const QString& script) {
    QStringList statements;
    QString current;
    // Stays false through comments, so a trailing remark yields no statement, while a comment
    // ahead of real SQL is kept in that statement's text.
    bool content = false; // a character outside comments and blanks is in `current`
    TriggerBody trigger;
    const int n = script.size();
    int i = 0;
    auto finish = [&] {
        if (content)
            statements << current.trimmed();
        current.clear();
        content = false;
        trigger.reset();
    };
    while (i < n) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            int end = script.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            // Stops before the newline, which the next pass copies as a blank; without it the SQL
            // on the next line would join the comment.
            current += script.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int end = script.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            current += script.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text; a doubled quote stands for itself.
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // For 'it''s' the scan skips both middle quotes and stops at the last one.
                    // Text left unclosed runs to the end of the script.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const int end = j < n ? j + 1 : n;
            current += script.mid(i, end - i);
            content = true;
            i = end;
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentifierChar(script[i - 1]))) {
            // A dollar quote: $$ or $tag$ up to the same delimiter.
            int j = i + 1;
            while (j < n && (script[j].isLetterOrNumber() || script[j] == QLatin1Char('_')))
                ++j;
            // A tag cannot begin with a digit, so a parameter such as $1 is copied as ordinary
            // text.
            if (j < n && script[j] == QLatin1Char('$') && !(j > i + 1 && script[i + 1].isDigit())) {
                const QString tag = script.mid(i, j - i + 1);
                // Searches past the opening delimiter so that it cannot match itself: with $fn$ at
                // 10, j is 13 and the search starts at 14.
                int end = script.indexOf(tag, j + 1);
                end = end < 0 ? n : end + tag.size();
                current += script.mid(i, end - i);
                content = true;
                i = end;
            } else {
                current += c;
                content = true;
                ++i;
            }
        } else if (isIdentifierChar(c)) {
            int j = i;
            while (j < n && isIdentifierChar(script[j]))
                ++j;
            const QString word = script.mid(i, j - i);
            trigger.word(word);
            current += word;
            content = true;
            i = j;
        } else if (c == QLatin1Char(';')) {
            if (trigger.semicolonEnds()) {
                finish();
            } else {
                current += c;
            }
            ++i;
        } else {
            current += c;
            if (!c.isSpace())
                content = true;
            ++i;
        }
    }
    // The last statement may lack its semicolon.
    finish();
    return statements;
}

void SqlScript::execute(QSqlDatabase& db, const QString& script) {
    execute(db, split(script));
}

void SqlScript::execute(QSqlDatabase& db, const QStringList& statements) {
    QSqlQuery query(db);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            // The message is taken before finish(), which can clear the query's error.
            const QString message = query.lastError().text();
            query.finish();
            // One arg() call fills both places, so a "%2" inside the message or the SQL is not
            // taken for a placeholder.
            throw DatabaseError(QStringLiteral("%1\nin: %2").arg(message, statement.left(300)));
        }
        query.finish();
    }
}

void SqlScript::run(QSqlDatabase& db, const QString& script) {
    if (!db.transaction())
        throw DatabaseError(db.lastError().text());
    try {
        execute(db, script);
    } catch (...) {
        // By now execute() has finished its query, so no active statement stands in the way of the
        // rollback. The original exception then goes on to the caller.
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw DatabaseError(db.lastError().text());
}

QString SqlScript::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}
