#pragma once
// A small streaming JSON writer: large statements are written as they are walked,
// in chunks, without building a document in memory.
#include <QDate>
#include <QString>
#include <cstdio>
#include <memory>
#include <optional>

class JsonWriter {
public:
    explicit JsonWriter(FILE* out) : out_(out), buffer_(new char[kChunk]), capacity_(kChunk) {}
    ~JsonWriter() { flush(); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(const char* name);
    // key(name), then value(v): one member of an object.
    template <typename T> void field(const char* name, const T& v) {
        key(name);
        value(v);
    }

    void value(const QString& text);
    void value(const std::optional<QString>& text);
    void value(double number);
    void value(qint64 number);
    void value(const std::optional<qint64>& number);
    void value(const std::optional<double>& number);
    void value(bool flag);
    void value(QDate date); // "YYYY-MM-DD", null when not set
    void null();

    void flush();

private:
    void open(char bracket);
    void close(char bracket);
    void separate();
    // Room for `bytes` more at the end of the buffer, flushing (and growing for a very
    // long value) when needed.
    char* reserve(size_t bytes) {
        return used_ + bytes <= capacity_ ? buffer_.get() + used_ : makeRoom(bytes);
    }
    char* makeRoom(size_t bytes);
    void append(const char* text, size_t length);
    void append(char c) { *reserve(1) = c, ++used_; }
    void maybeFlush() {
        if (used_ > kChunk / 2)
            flush();
    }

    static constexpr size_t kChunk = 64 << 10;

    FILE* out_;
    std::unique_ptr<char[]> buffer_; // not zero-filled: only written bytes are read
    size_t capacity_;
    size_t used_ = 0;
    bool needComma_ = false;
};
