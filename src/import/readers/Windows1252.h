#pragma once
// Bank files come from Windows machines and are written in its ANSI code page,
// Windows-1252. Qt has no such codec without ICU, so the table lives here.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace Windows1252 {

// Every byte maps to one character; the five bytes the code page leaves undefined map
// to the control characters of the same value, as Windows itself does.
QString decode(QByteArrayView bytes);

// The bytes of `text` in the code page; false when a character has no byte there.
bool encode(QStringView text, QByteArray& bytes);

} // namespace Windows1252
