#pragma once
// An exclusive lock on a file, held while the object lives. The operating system drops
// it with the process, so a program that crashed or was killed never leaves a lock that
// a person must clear. The lock is taken with flock(2) on a descriptor of its own: unlike
// a POSIX record lock (fcntl), it is not lost when some other descriptor of the same file
// is closed in this process, and two locks of one process on one file exclude each other
// as two processes do. The file itself stays (empty) after the lock is dropped: deleting
// it would let a third program lock a new file while another still holds the old one.
#include <QString>
#include <memory>

class FileLock {
public:
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path` (created when missing) without waiting: null when another
    // holder has it. Throws Error when the file cannot be created or opened.
    static std::unique_ptr<FileLock> tryLock(const QString& path);

    const QString& path() const { return path_; }

private:
    FileLock(QString path, int descriptor, QString key);

    QString path_;
    int descriptor_;
    QString key_; // the file's identity in this process (see tryLock)
};
