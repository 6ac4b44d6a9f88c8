#include "ZXOFXReader.h"

#include "BankFile.h"
#include "ReaderErrors.h"
#include "Windows1252.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr qsizetype kToEnd = std::numeric_limits<int>::max();

// --- Text operations of the host platform's string library, 1-based --------------

// Position of `needle` in `text`, case-sensitive; 0 when absent.
qsizetype pos(QLatin1StringView needle, QStringView text) {
    return text.indexOf(needle) + 1;
}

// Copy(text, index, count): an index before the start counts from the first character,
// one past the end or a count below 1 gives an empty text.
QString copy(QStringView text, qsizetype index, qsizetype count) {
    if (index < 1)
        index = 1;
    if (count <= 0 || index > text.size())
        return QString();
    count = std::min(count, text.size() - index + 1);
    return text.sliced(index - 1, count).toString();
}

// Trim: every character up to the blank goes at both ends.
QStringView trimControls(QStringView text) {
    while (!text.isEmpty() && text.front().unicode() <= u' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= u' ')
        text.chop(1);
    return text;
}

char16_t upperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// Case-insensitive substring test; `needle` is written in upper case.
bool contains(QStringView text, QLatin1StringView needle) {
    const qsizetype n = needle.size();
    const char16_t first = char16_t(needle[0].unicode());
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i) {
        if (upperAscii(text[i].unicode()) != first)
            continue;
        qsizetype k = 1;
        while (k < n && upperAscii(text[i + k].unicode()) == needle[k].unicode())
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// StrToIntDef(text, fallback): blanks before, a sign, decimal digits, a 32-bit value.
int toIntOr(QStringView text, int fallback) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QChar(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QChar('-') || text[i] == QChar('+')))
        negative = text[i++] == QChar('-');
    if (i == text.size())
        return fallback;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return fallback;
        value = value * 10 + (c - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return fallback;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return fallback;
    return int(value);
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
OFX_TAG(DTASOF);
OFX_TAG(STMTTRN);
OFX_TAG(TRNTYPE);
OFX_TAG(DTPOSTED);
OFX_TAG(DTUSER);
OFX_TAG(TRNAMT);
OFX_TAG(FITID);
OFX_TAG(CHECKNUM);
OFX_TAG(REFNUM);
OFX_TAG(NAME);
OFX_TAG(PAYEEID);
OFX_TAG(MEMO);
#undef OFX_TAG

// The line trimmed, then the text after its first ">"; empty without one.
QString valueAfterTag(QStringView line) {
    const QStringView trimmedLine = trimControls(line);
    const qsizetype gt = trimmedLine.indexOf(QChar('>'));
    return gt < 0 ? QString() : trimmedLine.sliced(gt + 1).toString();
}

// Between the opening and the closing tag, untrimmed. The cut uses the tags as OFX
// writes them, in upper case.
QString between(QStringView line, const Tag& tag) {
    const qsizetype open = pos(tag.open, line);
    const qsizetype close = pos(tag.close, line);
    return copy(line, open + tag.open.size(), close - open - tag.open.size());
}

bool hasClosing(QStringView line, const Tag& tag) {
    return contains(line, tag.close);
}

QString valueOf(QStringView line, const Tag& tag) {
    return hasClosing(line, tag) ? between(line, tag) : valueAfterTag(line);
}

// --- Conversions -----------------------------------------------------------------

// Every "." and "," is the decimal separator; blanks around, an optional sign and
// exponent, as the platform's float conversion accepts.
double toDecimal(QStringView text, qsizetype lineNumber) {
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (QChar c : trimControls(text)) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'.')
            ascii.push_back('.');
        else if (u < 0x80)
            ascii.push_back(char(u));
        else
            ascii.push_back('?');
    }
    size_t start = 0;
    bool negative = false;
    if (!ascii.empty() && (ascii[0] == '-' || ascii[0] == '+')) {
        negative = ascii[0] == '-';
        start = 1;
    }
    double value = 0;
    const char* first = ascii.data() + start;
    const char* last = ascii.data() + ascii.size();
    const bool startsWell = first != last && (*first == '.' || (*first >= '0' && *first <= '9'));
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (!startsWell || ec != std::errc() || end != last)
        throw ConversionError(QStringLiteral("Linha %1: \"%2\" não é um valor numérico válido.")
                                  .arg(lineNumber)
                                  .arg(text));
    return negative ? -value : value;
}

// Year in characters 1-4, month in 5-6, day in 7-8; time and zone after them ignored.
QDate toPostingDate(QStringView text, qsizetype lineNumber) {
    const int year = toIntOr(copy(text, 1, 4), 0);
    const int month = toIntOr(copy(text, 5, 2), 0);
    const int day = toIntOr(copy(text, 7, 2), 0);
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        throw ConversionError(
            QStringLiteral("Linha %1: \"%2\" não é uma data válida.").arg(lineNumber).arg(text));
    return date;
}

// --- Statements written with several tags on one line ------------------------------

QStringView tagNameAt(QStringView line, qsizetype lt) {
    const qsizetype gt = line.indexOf(QChar('>'), lt);
    return line.sliced(lt + 1, (gt < 0 ? line.size() : gt) - lt - 1);
}

// Where a line holding several tags is cut so that each tag starts a line of its own.
// A closing tag stays with the element it closes ("<CODE>0</CODE>" is one tag).
std::vector<qsizetype> cutsOf(QStringView line) {
    std::vector<qsizetype> cuts;
    qsizetype lt = line.indexOf(QChar('<'));
    if (lt < 0)
        return cuts;
    if (!trimControls(line.first(lt)).isEmpty())
        cuts.push_back(lt);
    QStringView open = tagNameAt(line, lt);
    bool closed = false;
    while ((lt = line.indexOf(QChar('<'), lt + 1)) >= 0) {
        const QStringView name = tagNameAt(line, lt);
        if (!closed && name.startsWith(QChar('/')) &&
            name.sliced(1).compare(open, Qt::CaseInsensitive) == 0) {
            closed = true;
            continue;
        }
        cuts.push_back(lt);
        open = name;
        closed = false;
    }
    return cuts;
}

// The statement with one tag per line, or nothing when it already is.
std::optional<QString> oneTagPerLine(const BankFile& file) {
    QString rebuilt;
    bool changed = false;
    for (const QStringView line : file.lines()) {
        const std::vector<qsizetype> cuts = cutsOf(line);
        if (!changed && cuts.empty())
            continue;
        if (!changed) {
            changed = true;
            rebuilt.reserve(file.text().size() + file.text().size() / 8);
            for (const QStringView before : file.lines()) {
                if (before.data() == line.data())
                    break;
                rebuilt.append(before).append(QChar('\n'));
            }
        }
        qsizetype start = 0;
        for (const qsizetype cut : cuts) {
            rebuilt.append(line.sliced(start, cut - start)).append(QChar('\n'));
            start = cut;
        }
        rebuilt.append(line.sliced(start)).append(QChar('\n'));
    }
    if (!changed)
        return std::nullopt;
    return rebuilt;
}

// --- The reading -------------------------------------------------------------------

class StatementScan {
public:
    StatementScan(TZXOFXReader& reader, std::vector<TOFXItem>& items, const BankFile& file,
                  const QString& formato, int posFinalMemo)
        : reader_(reader), items_(items), lines_(file.lines()), formato_(formato),
          posFinalMemo_(posFinalMemo) {}

    bool run();

private:
    QStringView at(qsizetype i) const {
        if (i >= qsizetype(lines_.size()))
            throw FileStructureError(
                QStringLiteral("O arquivo OFX termina no meio de uma transação (linha %1).")
                    .arg(lines_.size()));
        return lines_[size_t(i)];
    }
    qsizetype lineNumber() const { return i_ + 1; }

    void readEncoding(QStringView line);
    void readAccount(QStringView line);
    void readLedger(QStringView line);
    void readPositional();
    void readTagLoop();
    void readTagLoopLedger();
    void takeAmount(TOFXItem& item, QStringView line);
    QString fitid(QStringView line) const;
    QString memo(QStringView line, bool decodeUtf8) const;
    bool usesTagLoop() const { return reader_.BankID == 21 || reader_.BankID == 707; }

    TZXOFXReader& reader_;
    std::vector<TOFXItem>& items_;
    const std::vector<QStringView>& lines_;
    const QString& formato_;
    const int posFinalMemo_;
    qsizetype i_ = 0;
    double transactionSum_ = 0;
};

bool StatementScan::run() {
    items_.reserve(lines_.size() / 8);
    bool ofx = false;
    for (i_ = 0; i_ < qsizetype(lines_.size()); ++i_) {
        const QStringView line = lines_[size_t(i_)];
        readEncoding(line);
        if (contains(line, QLatin1StringView("<OFX>")))
            ofx = true;
        if (!ofx)
            continue;
        if (contains(line, BANKID.open))
            reader_.BankID = toIntOr(valueOf(line, BANKID), 0);
        if (contains(line, ACCTID.open))
            readAccount(line);
        if (contains(line, ACCTTYPE.open))
            reader_.AccountType = valueOf(line, ACCTTYPE);
        if (contains(line, LEDGER.open))
            readLedger(line);
        if (usesTagLoop())
            readTagLoop();
        else if (contains(line, STMTTRN.open))
            readPositional();
    }
    reader_.InitialBalance = reader_.FinalBalance + transactionSum_;
    return ofx;
}

void StatementScan::readEncoding(QStringView line) {
    if (!contains(line, QLatin1StringView("ENCODING")))
        return;
    // From the ninth character after the word written in upper case, short of the last
    // character of the line (the closing quote or ">" of an XML declaration).
    const qsizetype start = pos(QLatin1StringView("ENCODING"), line) + 9;
    reader_.FormatLing = copy(line, start, line.size() - start);
}

void StatementScan::readAccount(QStringView line) {
    const bool closing = hasClosing(line, ACCTID);
    const qsizetype afterTag = pos(ACCTID.open, line) + ACCTID.open.size();
    QString value = closing ? between(line, ACCTID) : copy(line, afterTag, kToEnd);
    if (!formato_.isEmpty()) {
        const qsizetype c = formato_.indexOf(QChar('C')) + 1;
        const qsizetype d = formato_.indexOf(QChar('D')) + 1;
        if (!closing)
            value = copy(line, afterTag + c - 1, kToEnd);
        if (d > 0)
            value = copy(value, c, d - c) + QChar('-') + copy(value, d, kToEnd);
    }
    reader_.AccountID = value;
}

void StatementScan::readLedger(QStringView line) {
    if (hasClosing(line, LEDGER))
        reader_.FinalBalance = toIntOr(between(line, LEDGER), 0);
    else
        reader_.FinalBalance = toDecimal(valueAfterTag(line), lineNumber());
}

void StatementScan::takeAmount(TOFXItem& item, QStringView line) {
    item.Value = toDecimal(valueOf(line, TRNAMT), lineNumber());
    transactionSum_ -= item.Value;
}

QString StatementScan::fitid(QStringView line) const {
    if (!hasClosing(line, FITID))
        return valueAfterTag(line);
    QString id = trimControls(between(line, FITID)).toString();
    if (id.startsWith(QChar('-')))
        id = trimControls(id.replace(QChar('-'), QChar(' '))).toString();
    return id;
}

QString StatementScan::memo(QStringView line, bool decodeUtf8) const {
    QString text;
    if (hasClosing(line, MEMO)) {
        text = between(line, MEMO);
    } else if (posFinalMemo_ != 0) {
        const qsizetype start = pos(MEMO.open, line) + MEMO.open.size();
        text = copy(line, start, (posFinalMemo_ - 1) - start);
    } else {
        return valueAfterTag(line);
    }
    return decodeUtf8 ? TZXOFXReader::FormataString(reader_.FormatLing, text) : text;
}

// Every bank but 21 and 707: the block's tags in a fixed order, one line each. A tag
// that is not at its place leaves its field empty and its line is passed over.
void StatementScan::readPositional() {
    TOFXItem& item = items_.emplace_back();
    QStringView line = at(++i_);
    if (contains(line, TRNTYPE.open))
        item.MovType = valueOf(line, TRNTYPE);
    line = at(++i_);
    if (contains(line, DTPOSTED.open))
        item.MovDate = toPostingDate(valueOf(line, DTPOSTED), lineNumber());
    line = at(++i_);
    if (contains(line, DTUSER.open))
        line = at(++i_);
    if (contains(line, TRNAMT.open))
        takeAmount(item, line);
    line = at(++i_);
    if (contains(line, FITID.open))
        item.ID = fitid(line);
    line = at(++i_);
    if (contains(line, CHECKNUM.open)) {
        item.Document = valueOf(line, CHECKNUM);
        line = at(++i_);
    }
    if (contains(line, REFNUM.open)) {
        item.Document = valueOf(line, REFNUM);
        line = at(++i_);
    }
    if (contains(line, NAME.open))
        line = at(++i_);
    if (contains(line, PAYEEID.open))
        line = at(++i_);
    if (contains(line, MEMO.open))
        item.Desc = memo(line, false);
}

// Banks 21 and 707: the block's tags in any order, at most eight lines of it; the line
// after DTUSER, NAME and PAYEEID is not looked at.
void StatementScan::readTagLoop() {
    const QStringView start = lines_[size_t(i_)];
    if (!contains(start, STMTTRN.open)) {
        if (contains(start, LEDGERBAL.open))
            readTagLoopLedger();
        return;
    }
    TOFXItem& item = items_.emplace_back();
    for (int step = 0; step < 8; ++step) {
        const QStringView line = at(++i_);
        if (contains(line, TRNTYPE.open))
            item.MovType = valueOf(line, TRNTYPE);
        else if (contains(line, DTPOSTED.open))
            item.MovDate = toPostingDate(valueOf(line, DTPOSTED), lineNumber());
        else if (contains(line, DTUSER.open))
            ++i_;
        else if (contains(line, TRNAMT.open))
            takeAmount(item, line);
        else if (contains(line, FITID.open))
            item.ID = fitid(line);
        else if (contains(line, CHECKNUM.open))
            item.Document = valueOf(line, CHECKNUM);
        else if (contains(line, REFNUM.open))
            item.Document = valueOf(line, REFNUM);
        else if (contains(line, NAME.open))
            ++i_;
        else if (contains(line, PAYEEID.open))
            ++i_;
        else if (contains(line, MEMO.open))
            item.Desc = memo(line, true);
        else if (contains(line, STMTTRN.close))
            break;
    }
}

void StatementScan::readTagLoopLedger() {
    QStringView line = at(++i_);
    if (contains(line, BALAMT.open)) {
        if (hasClosing(line, BALAMT))
            reader_.FinalBalance = toIntOr(between(line, BALAMT), 0);
        else
            reader_.FinalBalance = toDecimal(valueAfterTag(line), lineNumber());
    }
    line = at(++i_);
    if (contains(line, DTASOF.open))
        ++i_;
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
    if (std::optional<QString> rebuilt = oneTagPerLine(file)) {
        const BankFile split = BankFile::fromText(std::move(*rebuilt));
        return StatementScan(*this, items_, split, Formato, PosFinalMemo).run();
    }
    return StatementScan(*this, items_, file, Formato, PosFinalMemo).run();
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
