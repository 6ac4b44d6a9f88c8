#include "ZXOFXReader.h"

#include "BankFile.h"
#include "FixedColumns.h"
#include "ReaderErrors.h"
#include "StagingLine.h"
#include "Windows1252.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

constexpr qsizetype kToEnd = std::numeric_limits<int>::max();

// The statement is read over lines of Windows-1252 bytes (QByteArrayView) or of decoded
// text (QStringView); only the values kept are decoded.
using FixedColumns::text;
using FixedColumns::unit;

// --- Text operations of the host platform's string library, 1-based --------------

// Tags are short and lines too: a plain scan beats the library's general search.
template <typename View> qsizetype find(View text, QLatin1StringView needle) {
    const qsizetype n = needle.size();
    const char16_t first = char16_t(needle[0].unicode());
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i) {
        if (unit(text[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && unit(text[i + k]) == needle[k].unicode())
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

template <typename View> qsizetype indexOfUnit(View text, char16_t c, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i)
        if (unit(text[i]) == c)
            return i;
    return -1;
}

// Position of `needle` in `text`, case-sensitive; 0 when absent.
template <typename View> qsizetype pos(QLatin1StringView needle, View text) {
    return find(text, needle) + 1;
}

// Copy(text, index, count): an index before the start counts from the first character,
// one past the end or a count below 1 gives an empty text.
template <typename View> View sliceCopy(View line, qsizetype index, qsizetype count) {
    if (index < 1)
        index = 1;
    if (count <= 0 || index > line.size())
        return View();
    count = std::min(count, line.size() - index + 1);
    return line.sliced(index - 1, count);
}

template <typename View> QString copy(View line, qsizetype index, qsizetype count) {
    return text(sliceCopy(line, index, count));
}

// Trim: every character up to the blank goes at both ends.
template <typename View> View trimControls(View line) {
    qsizetype begin = 0, end = line.size();
    while (begin < end && unit(line[begin]) <= u' ')
        ++begin;
    while (end > begin && unit(line[end - 1]) <= u' ')
        --end;
    return line.sliced(begin, end - begin);
}

char16_t upperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// Case-insensitive substring test; `needle` is written in upper case.
template <typename View> bool contains(View line, QLatin1StringView needle) {
    const qsizetype n = needle.size();
    const char16_t first = char16_t(needle[0].unicode());
    for (qsizetype i = 0, last = line.size() - n; i <= last; ++i) {
        if (upperAscii(unit(line[i])) != first)
            continue;
        qsizetype k = 1;
        while (k < n && upperAscii(unit(line[i + k])) == needle[k].unicode())
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

template <typename View> bool equals(View a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (unit(a[i]) != b[i].unicode())
            return false;
    return true;
}

template <typename View> bool equalsIgnoringCase(View a, View b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upperAscii(unit(a[i])) != upperAscii(unit(b[i])))
            return false;
    return true;
}

// StrToIntDef(text, fallback): blanks before, a sign, decimal digits, a 32-bit value.
template <typename View> int toIntOr(View value, int fallback) {
    qsizetype i = 0;
    while (i < value.size() && unit(value[i]) == u' ')
        ++i;
    bool negative = false;
    if (i < value.size() && (unit(value[i]) == u'-' || unit(value[i]) == u'+'))
        negative = unit(value[i++]) == u'-';
    if (i == value.size())
        return fallback;
    qint64 result = 0;
    for (; i < value.size(); ++i) {
        const char16_t c = unit(value[i]);
        if (c < u'0' || c > u'9')
            return fallback;
        result = result * 10 + (c - u'0');
        if (result > qint64(std::numeric_limits<int>::max()) + 1)
            return fallback;
    }
    result = negative ? -result : result;
    if (result > std::numeric_limits<int>::max())
        return fallback;
    return int(result);
}

// --- Tag values ------------------------------------------------------------------

struct Tag {
    QLatin1StringView open;  // "<TRNAMT>"
    QLatin1StringView close; // "</TRNAMT>"
};

#define OFX_TAG(name)                                                                              \
    constexpr Tag name {                                                                           \
        QLatin1StringView("<" #name ">"), QLatin1StringView("</" #name ">")                        \
    }
OFX_TAG(BANKID);
OFX_TAG(ACCTID);
OFX_TAG(ACCTTYPE);
OFX_TAG(LEDGER);
OFX_TAG(LEDGERBAL);
OFX_TAG(BALAMT);
OFX_TAG(AVAILBAL);
OFX_TAG(DTASOF);
OFX_TAG(BANKTRANLIST);
OFX_TAG(STMTTRN);
OFX_TAG(TRNTYPE);
OFX_TAG(DTPOSTED);
OFX_TAG(TRNAMT);
OFX_TAG(FITID);
OFX_TAG(CHECKNUM);
OFX_TAG(REFNUM);
OFX_TAG(NAME);
OFX_TAG(MEMO);
#undef OFX_TAG

// The line trimmed, then the text after its first ">"; empty without one.
template <typename View> View sliceAfterTag(View line) {
    const View trimmedLine = trimControls(line);
    const qsizetype gt = indexOfUnit(trimmedLine, u'>');
    return gt < 0 ? View() : trimmedLine.sliced(gt + 1);
}

// Between the opening and the closing tag, untrimmed. The cut uses the tags as OFX
// writes them, in upper case.
template <typename View> View sliceBetween(View line, const Tag& tag) {
    const qsizetype open = pos(tag.open, line);
    const qsizetype close = pos(tag.close, line);
    return sliceCopy(line, open + tag.open.size(), close - open - tag.open.size());
}

template <typename View> bool hasClosing(View line, const Tag& tag) {
    return contains(line, tag.close);
}

template <typename View> View sliceOf(View line, const Tag& tag) {
    return hasClosing(line, tag) ? sliceBetween(line, tag) : sliceAfterTag(line);
}

template <typename View> QString valueAfterTag(View line) {
    return text(sliceAfterTag(line));
}
template <typename View> QString between(View line, const Tag& tag) {
    return text(sliceBetween(line, tag));
}
template <typename View> QString valueOf(View line, const Tag& tag) {
    return text(sliceOf(line, tag));
}

// --- Conversions -----------------------------------------------------------------

// Every "." and "," is the decimal separator; blanks around, an optional sign and
// exponent, as the platform's float conversion accepts.
template <typename View> double toDecimal(View value, qsizetype lineNumber) {
    char ascii[64];
    const View trimmedValue = trimControls(value);
    size_t length = 0;
    bool fits = trimmedValue.size() < qsizetype(sizeof ascii);
    for (qsizetype i = 0; fits && i < trimmedValue.size(); ++i) {
        const char16_t u = unit(trimmedValue[i]);
        ascii[length++] = (u == u',' || u == u'.') ? '.' : (u < 0x80 ? char(u) : '?');
    }
    const char* first = ascii;
    const char* last = ascii + length;
    bool negative = false;
    if (first != last && (*first == '-' || *first == '+'))
        negative = *first++ == '-';
    double result = 0;
    const bool startsWell = first != last && (*first == '.' || (*first >= '0' && *first <= '9'));
    const auto [end, ec] = std::from_chars(first, last, result, std::chars_format::general);
    if (!fits || !startsWell || ec != std::errc() || end != last)
        throw ConversionError(QStringLiteral("Linha %1: \"%2\" não é um valor numérico válido.")
                                  .arg(lineNumber)
                                  .arg(text(value)));
    return negative ? -result : result;
}

// Year in characters 1-4, month in 5-6, day in 7-8; time and zone after them ignored.
template <typename View> QDate toPostingDate(View value, qsizetype lineNumber) {
    const int year = toIntOr(sliceCopy(value, 1, 4), 0);
    const int month = toIntOr(sliceCopy(value, 5, 2), 0);
    const int day = toIntOr(sliceCopy(value, 7, 2), 0);
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        throw ConversionError(QStringLiteral("Linha %1: \"%2\" não é uma data válida.")
                                  .arg(lineNumber)
                                  .arg(text(value)));
    return date;
}

// The most decimal places among the amounts and balances read. Their sum can have no
// more, so the opening balance is rounded to them: a sum of thousands of amounts in
// binary floating point drifts (-20274.610000000004 for amounts that add up to
// -20274.61). An amount with an exponent leaves the sum as it is.
class DecimalPlaces {
public:
    template <typename View> void note(View value) {
        const View number = trimControls(value);
        qsizetype separator = -1;
        for (qsizetype i = 0; i < number.size(); ++i) {
            const char16_t c = unit(number[i]);
            if (c == u'e' || c == u'E')
                exact_ = false;
            else if (c == u'.' || c == u',')
                separator = i;
        }
        if (separator >= 0)
            places_ = std::max(places_, int(number.size() - separator - 1));
    }

    double round(double value) const {
        if (!exact_ || places_ > 9)
            return value;
        const double scale = std::pow(10.0, places_);
        const double scaled = value * scale;
        // Beyond 2^52 a double has no fraction left to round.
        if (!(std::abs(scaled) < 4503599627370496.0))
            return value;
        return std::round(scaled) / scale + 0.0; // + 0.0: never "-0"
    }

private:
    int places_ = 0;
    bool exact_ = true;
};

// --- Statements written with several tags on one line ------------------------------

bool isNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_' || c == u'-' || c == u':';
}

bool startsName(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

template <typename View> bool hasAt(View line, qsizetype at, QLatin1StringView text) {
    if (line.size() - at < text.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (unit(line[at + i]) != char16_t(text[i].unicode()))
            return false;
    return true;
}

// A tag of a line as the splitter sees it: an opening tag ("<MEMO>", and the "<?xml" and
// "<!DOCTYPE" declarations) or a closing one ("</MEMO>"). A "<" in a memo's text and the
// "<![CDATA[" of a memo are no tags.
struct LineTag {
    qsizetype at;
    bool closing;
    qsizetype nameFrom, nameLength;
};

// The first tag of a line at or after `from`. Every "<" is looked at once on the way and
// a name ends at the first character that cannot be in one, so walking a line tag after
// tag looks at each character once or twice: a line of a megabyte of "<" costs as little
// as any other line.
template <typename View> std::optional<LineTag> tagFrom(View line, qsizetype from) {
    const qsizetype n = line.size();
    for (qsizetype lt = indexOfUnit(line, u'<', from); lt >= 0 && lt + 1 < n;
         lt = indexOfUnit(line, u'<', lt + 1)) {
        const char16_t next = unit(line[lt + 1]);
        qsizetype name = lt + 1;
        if (next == u'/' || next == u'?' ||
            (next == u'!' && !hasAt(line, lt, QLatin1StringView("<![CDATA["))))
            ++name;
        else if (!startsName(next))
            continue;
        qsizetype end = name;
        while (end < n && isNameChar(unit(line[end])))
            ++end;
        return LineTag{lt, next == u'/', name, end - name};
    }
    return std::nullopt;
}

template <typename View> bool sameName(View line, const LineTag& a, const LineTag& b) {
    if (a.nameLength != b.nameLength)
        return false;
    for (qsizetype i = 0; i < a.nameLength; ++i)
        if (upperAscii(unit(line[a.nameFrom + i])) != upperAscii(unit(line[b.nameFrom + i])))
            return false;
    return true;
}

// Cuts the lines holding several tags so that each opening tag starts a line of its own.
//
// The closing tag that follows a value stays with it: its own ("<CODE>0</CODE>") and also
// another leaf's, as one bank closes DTUSER with "</DTPOSTED>", so a line with a single
// opening tag keeps its value whatever closes it. A closing tag starts a line of its own
// when it follows another closing tag ("<CODE>0</CODE></STATUS>") or closes an aggregate
// (an element opened without a value of its own, such as STMTTRN) other than the element
// just opened ("<NAME>FRAIS</STMTTRN>"). A memo is free text: between "<MEMO>" and its
// "</MEMO>" nothing is cut, whatever "<" it holds, and a CDATA section is never a tag.
class TagSplitter {
public:
    // Calls cut(position) for every place where the line is cut, in order. Nothing is
    // held per tag: memory stays that of the rebuilt statement.
    template <typename View, typename Cut> void cuts(View line, Cut cut) {
        std::optional<LineTag> tag = tagFrom(line, 0);
        std::optional<LineTag> open; // the element whose value the line is at
        closingSearch_.reset();
        bool first = true;
        while (tag) {
            std::optional<LineTag> next = tagFrom(line, tag->at + 1);
            if (first && next && !trimControls(line.first(tag->at)).isEmpty())
                cut(tag->at);
            if (tag->closing) {
                const bool staysWithValue =
                    open && (sameName(line, *open, *tag) || !isAggregate(line, *tag));
                if (!first && !staysWithValue)
                    cut(tag->at);
                open.reset();
            } else {
                if (!first)
                    cut(tag->at);
                noteAggregate(line, *tag, next);
                open = tag;
                if (isMemo(line, *tag)) {
                    const std::optional<LineTag> own = firstClosing(line, next);
                    if (own && sameName(line, *tag, *own)) {
                        // The memo's text and its closing tag, whatever they hold.
                        next = tagFrom(line, own->at + 1);
                        open.reset();
                    }
                }
            }
            first = false;
            tag = next;
        }
    }

private:
    // The first closing tag from `from` on. Asked in the order of the line, the answer of
    // one search serves every later question before the tag it found, so a line is
    // looked through once however many memos it opens.
    template <typename View>
    std::optional<LineTag> firstClosing(View line, std::optional<LineTag> from) {
        if (!from)
            return std::nullopt;
        if (closingSearch_ && from->at <= closingSearch_->end)
            return closingSearch_->found;
        std::optional<LineTag> tag = from;
        while (tag && !tag->closing)
            tag = tagFrom(line, tag->at + 1);
        closingSearch_ = ClosingSearch{tag ? tag->at : line.size(), tag};
        return tag;
    }

    template <typename View> static QString nameOf(View line, const LineTag& tag) {
        QString name;
        name.reserve(tag.nameLength);
        for (qsizetype i = 0; i < tag.nameLength; ++i)
            name.append(QChar(upperAscii(unit(line[tag.nameFrom + i]))));
        return name;
    }

    // An opening tag with nothing but blanks up to the next tag or the end of the line.
    template <typename View>
    void noteAggregate(View line, const LineTag& tag, const std::optional<LineTag>& next) {
        const qsizetype from = tag.nameFrom + tag.nameLength;
        const qsizetype to = next ? next->at : line.size();
        if (tag.nameLength > 0 && from < to && unit(line[from]) == u'>' &&
            trimControls(line.sliced(from + 1, to - from - 1)).isEmpty())
            aggregates_.insert(nameOf(line, tag));
    }

    template <typename View> bool isAggregate(View line, const LineTag& tag) const {
        return aggregates_.contains(nameOf(line, tag));
    }

    template <typename View> static bool isMemo(View line, const LineTag& tag) {
        if (tag.closing || tag.nameLength != 4)
            return false;
        for (qsizetype i = 0; i < 4; ++i)
            if (upperAscii(unit(line[tag.nameFrom + i])) != u"MEMO"[i])
                return false;
        return true;
    }

    struct ClosingSearch {
        qsizetype end; // where the closing tag found starts (the line's end without one)
        std::optional<LineTag> found;
    };
    std::optional<ClosingSearch> closingSearch_;
    QSet<QString> aggregates_;
};

// The statement with one tag per line, or nothing when it already is.
template <typename View> std::optional<QString> oneTagPerLine(LineCursor<View> cursor) {
    const LineCursor<View> fromStart = cursor;
    QString rebuilt;
    bool changed = false;
    qsizetype unchangedLines = 0;
    TagSplitter splitter;
    for (View line; cursor.next(line);) {
        qsizetype start = 0;
        splitter.cuts(line, [&](qsizetype cut) {
            if (!changed) {
                changed = true;
                LineCursor<View> before = fromStart;
                View earlier;
                for (qsizetype i = 0; i < unchangedLines && before.next(earlier); ++i)
                    rebuilt.append(text(earlier)).append(QChar('\n'));
            }
            rebuilt.append(text(line.sliced(start, cut - start))).append(QChar('\n'));
            start = cut;
        });
        if (changed)
            rebuilt.append(text(line.sliced(start))).append(QChar('\n'));
        else
            ++unchangedLines;
    }
    if (!changed)
        return std::nullopt;
    return rebuilt;
}

// --- The fields of a transaction block ----------------------------------------------

// What a line of a transaction block holds, by its first tag.
enum class Field {
    Other,
    NextTransaction,
    TrnType,
    DtPosted,
    TrnAmt,
    FitId,
    CheckNum,
    RefNum,
    Name,
    Memo
};

template <typename View> bool isNamed(View line, const LineTag& tag, QLatin1StringView name) {
    if (tag.nameLength != name.size())
        return false;
    for (qsizetype i = 0; i < tag.nameLength; ++i)
        if (upperAscii(unit(line[tag.nameFrom + i])) != char16_t(name[i].unicode()))
            return false;
    return true;
}

// A memo's text may hold anything that looks like a tag: only the line's first tag counts.
template <typename View> Field fieldOf(View line) {
    static constexpr std::pair<QLatin1StringView, Field> kFields[] = {
        {QLatin1StringView("TRNTYPE"), Field::TrnType},
        {QLatin1StringView("DTPOSTED"), Field::DtPosted},
        {QLatin1StringView("TRNAMT"), Field::TrnAmt},
        {QLatin1StringView("FITID"), Field::FitId},
        {QLatin1StringView("CHECKNUM"), Field::CheckNum},
        {QLatin1StringView("REFNUM"), Field::RefNum},
        {QLatin1StringView("NAME"), Field::Name},
        {QLatin1StringView("MEMO"), Field::Memo},
        {QLatin1StringView("STMTTRN"), Field::NextTransaction},
    };
    const std::optional<LineTag> tag = tagFrom(line, 0);
    if (!tag || tag->closing)
        return Field::Other;
    for (const auto& [name, field] : kFields)
        if (isNamed(line, *tag, name))
            return field;
    return Field::Other;
}

// --- The reading -------------------------------------------------------------------

template <typename View> class StatementScan {
public:
    StatementScan(TZXOFXReader& reader, std::vector<TOFXItem>& items, LineCursor<View> lines,
                  const QString& formato, int posFinalMemo)
        : reader_(reader), items_(items), lines_(lines), formato_(formato),
          posFinalMemo_(posFinalMemo) {}

    bool run();

private:
    // The line after the current one, inside a transaction block.
    View nextLine() {
        View line;
        if (!lines_.next(line))
            throw FileStructureError(
                QStringLiteral("O arquivo OFX termina no meio de uma transação (linha %1).")
                    .arg(lineNumber_));
        ++lineNumber_;
        noteTransactionList(line);
        return line;
    }
    // Passes over the line after the current one.
    void skipLine() {
        View line;
        if (lines_.next(line)) {
            ++lineNumber_;
            noteTransactionList(line);
        }
    }
    // Whether the file's list of transactions was opened and not closed again: a file cut
    // short ends inside it. Every line is looked at, also those a transaction block
    // passes over.
    void noteTransactionList(View line) {
        if (contains(line, BANKTRANLIST.open) || contains(line, STMTTRN.open))
            transactionListOpen_ = true;
        if (contains(line, BANKTRANLIST.close))
            transactionListOpen_ = false;
    }
    qsizetype lineNumber() const { return lineNumber_; }

    void readEncoding(View line);
    void readAccount(View line);
    void readLedger(View line);
    void readTransaction();
    void readTagLoopLedger();
    void takeAmount(TOFXItem& item, View line);
    void readDecimalBalance(View value);
    // The stated ledger balance: LEDGER, or BALAMT inside LEDGERBAL (not AVAILBAL's).
    void noteLedgerBalance(View line);
    void stateLedgerBalance(View value);
    QString fitid(View line) const;
    QString history(View line, const Tag& tag) const;
    QString movementType(View line);
    bool usesTagLoop() const { return reader_.BankID == 21 || reader_.BankID == 707; }

    TZXOFXReader& reader_;
    std::vector<TOFXItem>& items_;
    LineCursor<View> lines_;
    const QString& formato_;
    const int posFinalMemo_;
    qsizetype lineNumber_ = 0;
    double transactionSum_ = 0;
    bool transactionListOpen_ = false;
    DecimalPlaces places_;
    QString lastMovementType_;
    bool insideLedgerBalance_ = false;
};

template <typename View> bool StatementScan<View>::run() {
    // A transaction block takes a hundred characters or more; room reserved and not
    // used costs nothing.
    items_.reserve(size_t(lines_.textSize() / 64));
    bool ofx = false;
    for (View line; lines_.next(line);) {
        ++lineNumber_;
        readEncoding(line);
        if (contains(line, QLatin1StringView("<OFX>")))
            ofx = true;
        if (!ofx)
            continue;
        noteTransactionList(line);
        if (contains(line, BANKID.open))
            reader_.BankID = toIntOr(sliceOf(line, BANKID), 0);
        if (contains(line, ACCTID.open))
            readAccount(line);
        if (contains(line, ACCTTYPE.open))
            reader_.AccountType = valueOf(line, ACCTTYPE);
        if (contains(line, LEDGER.open))
            readLedger(line);
        noteLedgerBalance(line);
        if (contains(line, STMTTRN.open))
            readTransaction();
        else if (usesTagLoop() && contains(line, LEDGERBAL.open))
            readTagLoopLedger();
    }
    if (transactionListOpen_)
        throw FileStructureError(
            QStringLiteral("Estrutura do arquivo inválida! O arquivo OFX termina sem o fim da "
                           "lista de lançamentos (</BANKTRANLIST>)."));
    reader_.InitialBalance = places_.round(reader_.FinalBalance + transactionSum_);
    return ofx;
}

template <typename View> void StatementScan<View>::readEncoding(View line) {
    if (!contains(line, QLatin1StringView("ENCODING")))
        return;
    // From the ninth character after the word written in upper case, short of the last
    // character of the line (the closing quote or ">" of an XML declaration).
    const qsizetype start = pos(QLatin1StringView("ENCODING"), line) + 9;
    reader_.FormatLing = copy(line, start, line.size() - start);
}

template <typename View> void StatementScan<View>::readAccount(View line) {
    const bool closing = hasClosing(line, ACCTID);
    const qsizetype afterTag = pos(ACCTID.open, line) + ACCTID.open.size();
    QString value = closing ? between(line, ACCTID) : copy(line, afterTag, kToEnd);
    if (!formato_.isEmpty()) {
        const qsizetype c = formato_.indexOf(QChar('C')) + 1;
        const qsizetype d = formato_.indexOf(QChar('D')) + 1;
        if (!closing)
            value = copy(line, afterTag + c - 1, kToEnd);
        if (d > 0) {
            const QStringView read(value);
            value = copy(read, c, d - c) + QChar('-') + copy(read, d, kToEnd);
        }
    }
    reader_.AccountID = value;
}

template <typename View> void StatementScan<View>::readLedger(View line) {
    if (hasClosing(line, LEDGER))
        reader_.FinalBalance = toIntOr(sliceBetween(line, LEDGER), 0);
    else
        readDecimalBalance(sliceAfterTag(line));
}

template <typename View> void StatementScan<View>::noteLedgerBalance(View line) {
    if (contains(line, LEDGER.open))
        stateLedgerBalance(sliceOf(line, LEDGER));
    if (contains(line, LEDGERBAL.open))
        insideLedgerBalance_ = true;
    if (insideLedgerBalance_ && contains(line, BALAMT.open))
        stateLedgerBalance(sliceOf(line, BALAMT));
    if (contains(line, LEDGERBAL.close) || contains(line, AVAILBAL.open))
        insideLedgerBalance_ = false;
}

template <typename View> void StatementScan<View>::stateLedgerBalance(View value) {
    // A balance the import only compares is not worth refusing the file for.
    if (trimControls(value).isEmpty())
        return;
    try {
        reader_.LedgerBalance = toDecimal(value, lineNumber());
    } catch (const ConversionError&) {
    }
}

template <typename View> void StatementScan<View>::readDecimalBalance(View value) {
    reader_.FinalBalance = toDecimal(value, lineNumber());
    places_.note(value);
}

template <typename View> void StatementScan<View>::takeAmount(TOFXItem& item, View line) {
    const View amount = sliceOf(line, TRNAMT);
    item.Value = toDecimal(amount, lineNumber());
    // An amount the staging and statement columns cannot hold converts no better than one
    // that is not a number.
    if (!(std::abs(item.Value) <= kMaxStagedAmount))
        throw ConversionError(
            QStringLiteral("Linha %1: \"%2\" não é um valor de até 9999999999999,99.")
                .arg(lineNumber())
                .arg(text(amount)));
    places_.note(amount);
    transactionSum_ -= item.Value;
}

// A statement has a handful of movement types: equal ones share one text.
template <typename View> QString StatementScan<View>::movementType(View line) {
    const View value = sliceOf(line, TRNTYPE);
    if (!equals(value, lastMovementType_))
        lastMovementType_ = text(value);
    return lastMovementType_;
}

template <typename View> QString StatementScan<View>::fitid(View line) const {
    if (!hasClosing(line, FITID))
        return valueAfterTag(line);
    QString id = trimControls(QStringView(between(line, FITID))).toString();
    if (id.startsWith(QChar('-')))
        id = trimControls(QStringView(id.replace(QChar('-'), QChar(' ')))).toString();
    return id;
}

// The text of the history (MEMO, or NAME without one): between the tags when the line
// closes it; else up to the memo end position when the account sets one; else the value
// after the tag. Banks 21 and 707 write UTF-8 there when the header says so.
template <typename View> QString StatementScan<View>::history(View line, const Tag& tag) const {
    QString value;
    if (hasClosing(line, tag)) {
        value = between(line, tag);
    } else if (posFinalMemo_ != 0) {
        const qsizetype start = pos(tag.open, line) + tag.open.size();
        value = copy(line, start, (posFinalMemo_ - 1) - start);
    } else {
        return valueAfterTag(line);
    }
    return usesTagLoop() ? TZXOFXReader::FormataString(reader_.FormatLing, value) : value;
}

// A transaction block runs from its "<STMTTRN>" to its "</STMTTRN>", or, when a bank
// leaves the closing tag out, up to the next "<STMTTRN>" or the "</BANKTRANLIST>". Each
// line is the field its first tag names, in any order, whatever other elements (DTAVAIL,
// a PAYEE aggregate, CURRENCY, SRVRTID) or blank lines stand between; a field written
// twice keeps its first value, and REFNUM wins over CHECKNUM. A movement without its
// amount or its posting date is refused: read as 0 or as no day, it would be staged
// wrong or fall out of every period without a word.
template <typename View> void StatementScan<View>::readTransaction() {
    const qsizetype blockLine = lineNumber();
    TOFXItem& item = items_.emplace_back();
    // The fields met so far: a field written twice keeps its first value.
    bool type = false, date = false, amount = false, id = false, checknum = false, refnum = false,
         memo = false;
    std::optional<QString> name;
    const auto first = [](bool& seen) { return !std::exchange(seen, true); };
    for (;;) {
        const LineCursor<View> before = lines_;
        const qsizetype beforeNumber = lineNumber_;
        const View line = nextLine();
        const Field field = fieldOf(line);
        if (field == Field::NextTransaction) {
            lines_ = before; // the main loop starts the next block on it
            lineNumber_ = beforeNumber;
            break;
        }
        switch (field) {
        case Field::TrnType:
            if (first(type))
                item.MovType = movementType(line);
            break;
        case Field::DtPosted:
            if (first(date))
                item.MovDate = toPostingDate(sliceOf(line, DTPOSTED), lineNumber());
            break;
        case Field::TrnAmt:
            if (first(amount))
                takeAmount(item, line);
            break;
        case Field::FitId:
            if (first(id))
                item.ID = fitid(line);
            break;
        case Field::CheckNum:
            if (first(checknum) && !refnum)
                item.Document = valueOf(line, CHECKNUM);
            break;
        case Field::RefNum:
            if (first(refnum))
                item.Document = valueOf(line, REFNUM);
            break;
        case Field::Name:
            if (!name)
                name = history(line, NAME);
            break;
        case Field::Memo:
            if (first(memo))
                item.Desc = history(line, MEMO);
            break;
        case Field::Other:
        case Field::NextTransaction:
            break;
        }
        if (contains(line, STMTTRN.close))
            break;
        if (contains(line, BANKTRANLIST.close)) {
            lines_ = before; // the list ends here: the main loop reads the line again
            lineNumber_ = beforeNumber;
            break;
        }
    }
    if (!memo && name)
        item.Desc = *name;
    if (!date || !amount) {
        const QString fitid =
            item.ID.isEmpty() ? QString() : QStringLiteral(" (FITID \"%1\")").arg(item.ID);
        const QString missing = !date ? QStringLiteral("data de lançamento (DTPOSTED) válida")
                                      : QStringLiteral("valor (TRNAMT)");
        throw ConversionError(QStringLiteral("Linha %1: o movimento %2%3 não tem %4.")
                                  .arg(blockLine)
                                  .arg(items_.size())
                                  .arg(fitid, missing));
    }
}

template <typename View> void StatementScan<View>::readTagLoopLedger() {
    View line = nextLine();
    stateLedgerBalance(contains(line, BALAMT.open) ? sliceOf(line, BALAMT) : View());
    if (contains(line, BALAMT.open)) {
        if (hasClosing(line, BALAMT))
            reader_.FinalBalance = toIntOr(sliceBetween(line, BALAMT), 0);
        else
            readDecimalBalance(sliceAfterTag(line));
    }
    line = nextLine();
    if (contains(line, DTASOF.open))
        skipLine();
}

} // namespace

bool TZXOFXReader::Process(const QString& Formato, int PosFinalMemo) {
    items_.clear();
    if (!QFileInfo(OFXFile).isFile())
        return false;
    return Process(BankFile::load(OFXFile), Formato, PosFinalMemo);
}

bool TZXOFXReader::Process(const BankFile& file, const QString& Formato, int PosFinalMemo) {
    items_.clear();
    BankID = 0;
    AccountID.clear();
    AccountType.clear();
    FormatLing.clear();
    InitialBalance = 0;
    FinalBalance = 0;
    LedgerBalance.reset();
    const auto scan = [&](auto lines) {
        using View = typename decltype(lines)::View;
        return StatementScan<View>(*this, items_, lines, Formato, PosFinalMemo).run();
    };
    return file.withLineCursor([&](auto lines) {
        std::optional<QString> rebuilt = oneTagPerLine(lines);
        if (rebuilt)
            return BankFile::fromText(std::move(*rebuilt)).withLineCursor(scan);
        return scan(lines);
    });
}

int TZXOFXReader::StrPos(const QString& iString, const QString& fString, int nOcorr) {
    if (iString.isEmpty() || nOcorr < 1)
        return 0;
    qsizetype from = 0;
    for (int found = 0;;) {
        const qsizetype at = fString.indexOf(iString, from);
        if (at < 0)
            return 0;
        if (++found == nOcorr)
            return int(at + 1);
        from = at + 1;
    }
}

QString TZXOFXReader::FormataString(const QString& fFormato, const QString& fString) {
    if (!fFormato.contains(QLatin1StringView("UTF"), Qt::CaseInsensitive))
        return fString;
    // A text that is not UTF-8 after all stays as it was read rather than being lost.
    QByteArray bytes;
    if (!Windows1252::encode(fString, bytes))
        return fString;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? fString : decoded;
}
