#pragma once
// How a reader refuses a bank file. Both carry a text the user may read.
#include "platform/Errors.h"

// A line of the wrong length: the system's own message.
class FileStructureError : public Error {
public:
    FileStructureError() : Error(QStringLiteral("Estrutura do arquivo inválida!")) {}
    explicit FileStructureError(QString message) : Error(std::move(message)) {}
};

// A number or date field that does not convert; the message names line and columns.
class ConversionError : public Error {
public:
    using Error::Error;
};

// The file cannot be opened or read.
class FileReadError : public Error {
public:
    using Error::Error;
};
