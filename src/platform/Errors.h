#pragma once
// The two ways a handler stops: Abort ends the current user action silently (the
// message, if any, was already shown); Error carries a text a user may read.
#include <QString>
#include <exception>
#include <string>

class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A failure reported by the database server; the message is the server's own text.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// The server could not take the statement because another session holds what it needs
// (the embedded database's single writer, a lock wait that timed out).
class DatabaseBusyError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A change or deletion written through statements that compare what was read found no such
// row: another session changed or deleted the record since it was read.
class StaleRecordError : public Error {
public:
    using Error::Error;
};
