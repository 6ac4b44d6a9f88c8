/*
 * Converts text between Windows-1252 bytes and UTF-16 through one table, indexed by the byte less
 * 0x80 to decode and searched by character to encode.
 */
#include "Windows1252.h"

namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

namespace Windows1252 {

QString decode(QByteArrayView bytes) {
    // Latin-1 has the fast widening; the few bytes where the code pages differ are
    // patched afterwards.
    QString text = QString::fromLatin1(bytes);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    bool differs = false;
    // Unsigned arithmetic lets one comparison test both ends of 0x80..0x9F: 0x41 less 0x80 wraps
    // to a huge value and fails.
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        differs |= (in[i] - 0x80u) < 0x20u;
    if (!differs)
        return text;
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        if ((in[i] - 0x80u) < 0x20u)
            out[i] = kHighControls[in[i] - 0x80];
    }
    return text;
}

bool encode(QStringView text, QByteArray& bytes) {
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Characters 0x80..0x9F go through the table too: 0x81 finds itself at index 1, while 0x80
        // has no entry and is refused.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = char(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k) {
            if (kHighControls[k] == c) {
                found = k;
                break;
            }
        }
        // On failure, bytes keeps its full length but is only partly written.
        if (found < 0)
            return false;
        bytes[i] = char(0x80 + found);
    }
    return true;
}

} // namespace Windows1252
