#pragma once
// A small streaming JSON writer: large statements are written as they are walked,
// in chunks, without building a document in memory.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdio>
#include <optional>

class JsonWriter {
public:
    explicit JsonWriter(FILE* out) : out_(out) { buffer_.reserve(kChunk + 4096); }
    ~JsonWriter() { flush(); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(const char* name);

    void value(const QString& text);
    void value(const std::optional<QString>& text);
    void value(double number);
    void value(qint64 number);
    void value(const std::optional<qint64>& number);
    void value(bool flag);
    void value(QDate date); // "YYYY-MM-DD", null when not set
    void null();

    void flush();

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    void maybeFlush() {
        if (buffer_.size() > kChunk)
            flush();
    }

    static constexpr qsizetype kChunk = 1 << 20;

    FILE* out_;
    QByteArray buffer_;
    bool needComma_ = false;
};
