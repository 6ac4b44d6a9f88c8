/*
 * Turns a run of calls into JSON text held in one buffer and passed on to a stdio stream. Keys,
 * values and opening brackets first call separate(), which writes the comma owed by the element
 * before; they then take space through reserve() and advance used_ by what they wrote. needComma_
 * carries the state between calls: a finished value or closing bracket sets it, a key or opening
 * bracket clears it. Nesting is not checked, so callers must balance their brackets and give each
 * object member its key before its value.
 */
#include "JsonWriter.h"

#include "platform/Errors.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The two-character escape JSON has for a control character (tab, line feed...); 0 for
// those it writes as \u00XX.
char shortEscape(char32_t c) {
    switch (c) {
    case u'\b':
        return 'b';
    case u'\f':
        return 'f';
    case u'\n':
        return 'n';
    case u'\r':
        return 'r';
    case u'\t':
        return 't';
    default:
        return 0;
    }
}

} // namespace

// Writing out what is pending empties the buffer, so a larger one can replace it without copying.
// The old block is freed here, so a pointer from an earlier reserve() must not be used after
// another reserve().
char* JsonWriter::makeRoom(size_t bytes) {
    flush();
    if (bytes > capacity_) {
        buffer_.reset(new char[bytes]);
        capacity_ = bytes;
    }
    return buffer_.get() + used_;
}

void JsonWriter::append(const char* text, size_t length) {
    std::memcpy(reserve(length), text, length);
    used_ += length;
}

void JsonWriter::open(char bracket) {
    separate();
    append(bracket);
    needComma_ = false;
}

// Only the end of an object or array checks whether the buffer is over half full, so a short value
// costs no such test.
void JsonWriter::close(char bracket) {
    append(bracket);
    needComma_ = true;
    maybeFlush();
}

void JsonWriter::separate() {
    if (needComma_)
        append(',');
}

// The name is copied without escaping, so it must hold no quote, backslash or control character.
// The three extra bytes are the two quotes and the colon.
void JsonWriter::key(const char* name) {
    separate();
    const size_t length = std::strlen(name);
    char* out = reserve(length + 3);
    *out++ = '"';
    std::memcpy(out, name, length);
    out[length] = '"';
    out[length + 1] = ':';
    used_ += length + 3;
    // The value that follows belongs to this key, so its separate() must not write a comma.
    needComma_ = false;
}

void JsonWriter::value(const QString& text) {
    separate();
    // At most six bytes per UTF-16 unit (an escaped control character), plus quotes;
    // written in place, then cut to what was used.
    char* const start = reserve(6 * size_t(text.size()) + 2);
    char* out = start;
    *out++ = '"';
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        char32_t c = units[i];
        // The bound on i + 1 is tested before the next unit is read, as a high surrogate may end
        // the text. A valid pair uses up both units: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, written as four bytes.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD; // a lone surrogate (a broken UTF-16 file) has no UTF-8 form
        if (c == u'"' || c == u'\\') {
            *out++ = '\\';
            *out++ = char(c);
        } else if (c < 0x20 && shortEscape(c) != 0) {
            *out++ = '\\';
            *out++ = shortEscape(c);
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            *out++ = '\\';
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0xF];
        } else if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '"';
    used_ += size_t(out - start);
    needComma_ = true;
}

void JsonWriter::value(const std::optional<QString>& text) {
    if (text)
        value(*text);
    else
        null();
}

void JsonWriter::value(double number) {
    // JSON has no NaN or infinity. The test comes before separate(), so a refused number leaves no
    // comma behind.
    if (!std::isfinite(number))
        throw Error(QStringLiteral("Um valor não finito não pode ser escrito em JSON."));
    separate();
    // The shortest form that reads back the same value takes at most 24 characters
    // ("-1.2345678901234567e-308").
    constexpr size_t kRoom = 32;
    char* out = reserve(kRoom);
    // Money has at most two decimals: written from its cents, which gives the same text
    // as the general conversion below (the shortest that reads back the same value).
    const double cents = number * 100.0;
    // Below 1e15 the count of cents fits a double exactly, so the comparison below can be trusted
    // to tell whether number is a whole count of cents. A third fails it and takes the general
    // conversion, as does negative zero, whose sign an integer would lose.
    if (std::abs(cents) < 1e15) {
        const long long whole = std::llround(cents);
        if (double(whole) / 100.0 == number && !(whole == 0 && std::signbit(number))) {
            char* p = out;
            unsigned long long magnitude = whole < 0 ? 0ULL - whole : whole;
            if (whole < 0)
                *p++ = '-';
            p = std::to_chars(p, p + 24, magnitude / 100).ptr;
            // The fraction drops its trailing zeros: 1234.5 is 123450 cents, giving 1234 and 50,
            // written "1234.5"; -0.05 gives 0 and 5, written "-0.05"; 7 has fraction 0 and no
            // point.
            const unsigned fraction = unsigned(magnitude % 100);
            if (fraction != 0) {
                *p++ = '.';
                *p++ = char('0' + fraction / 10);
                if (fraction % 10 != 0)
                    *p++ = char('0' + fraction % 10);
            }
            used_ += size_t(p - out);
            needComma_ = true;
            return;
        }
    }
    // The fewest digits that read back the same value, with an exponent where that is
    // shorter (1e+64, -1e-70): valid JSON numbers either way.
    const auto result = std::to_chars(out, out + kRoom, number);
    if (result.ec != std::errc())
        throw Error(QStringLiteral("O valor %1 não cabe no JSON.").arg(number));
    used_ += size_t(result.ptr - out);
    needComma_ = true;
}

void JsonWriter::value(qint64 number) {
    separate();
    // The longest qint64, "-9223372036854775808", takes 20 characters.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    append(digits, size_t(result.ptr - digits));
    needComma_ = true;
}

void JsonWriter::value(const std::optional<qint64>& number) {
    if (number)
        value(*number);
    else
        null();
}

void JsonWriter::value(const std::optional<double>& number) {
    if (number)
        value(*number);
    else
        null();
}

void JsonWriter::value(bool flag) {
    separate();
    append(flag ? "true" : "false", flag ? 4 : 5);
    needComma_ = true;
}

void JsonWriter::value(QDate date) {
    if (!date.isValid()) {
        null();
        return;
    }
    separate();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    char* out = reserve(12);
    // Fills the field from its last digit backwards, which pads with zeros on the left: month 3 in
    // width 2 becomes "03". Ten characters of date and two quotes make the 12 bytes reserved.
    const auto digits = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = char('0' + value % 10);
        out += width;
    };
    *out++ = '"';
    digits(year, 4);
    *out++ = '-';
    digits(month, 2);
    *out++ = '-';
    digits(day, 2);
    *out++ = '"';
    used_ += 12;
    needComma_ = true;
}

void JsonWriter::null() {
    separate();
    append("null", 4);
    needComma_ = true;
}

// Also flushes the stream itself, even when the buffer is empty, so text reaches the system in
// order with whatever is written to it next.
void JsonWriter::flush() {
    if (used_ > 0)
        std::fwrite(buffer_.get(), 1, used_, out_);
    used_ = 0;
    std::fflush(out_);
}
