/*
 * Loads the files the reader tests share and cuts them into records, which a test can alter and
 * join again into a BankFile in memory.
 */
#pragma once
#include "import/readers/BankFile.h"

#include <QFile>
#include <QString>

inline QString fixturePath(const QString& name) {
    return QStringLiteral(READER_FIXTURES "/") + name;
}

inline QByteArray fixtureBytes(const QString& name) {
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
}

// The fixture's records (line breaks taken off), for tests that build variants of it.
inline QList<QByteArray> fixtureRecords(const QString& name) {
    QList<QByteArray> records = fixtureBytes(name).split('\n');
    // The break after the last record leaves an empty piece behind, which is no record.
    if (records.last().isEmpty())
        records.removeLast();
    for (QByteArray& record : records)
        if (record.endsWith('\r'))
            record.chop(1);
    return records;
}

// An empty list still yields one break, hence one empty line.
inline BankFile fileOfRecords(const QList<QByteArray>& records) {
    return BankFile::fromBytes(records.join("\r\n") + "\r\n");
}
