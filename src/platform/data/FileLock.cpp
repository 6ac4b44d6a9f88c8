#include "platform/data/FileLock.h"

#include "platform/Errors.h"

#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files this process holds locked, by device and inode. Where flock(2) is carried out
// as a record lock (some network file systems), two descriptors of one process would not
// exclude each other; this set keeps two holders in one process apart whatever the file
// system does.
QMutex heldMutex;
QSet<QString>& held() {
    static QSet<QString> files;
    return files;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FileLock::FileLock(QString path, int descriptor, QString key)
    : path_(std::move(path)), descriptor_(descriptor), key_(std::move(key)) {}

FileLock::~FileLock() {
    {
        QMutexLocker locker(&heldMutex);
        held().remove(key_);
    }
    ::close(descriptor_); // drops the lock
}

std::unique_ptr<FileLock> FileLock::tryLock(const QString& path) {
    const QByteArray name = path.toLocal8Bit();
    // Every program that shares the database takes turns through this file, whoever
    // created it: it is made readable and writable by all whom the umask allows.
    int descriptor = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EACCES)
        descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC); // flock needs no write
    if (descriptor < 0)
        throw Error(QStringLiteral("Não foi possível abrir o arquivo de bloqueio \"%1\": %2")
                        .arg(path, systemError(errno)));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw Error(QStringLiteral("Não foi possível abrir o arquivo de bloqueio \"%1\": %2")
                        .arg(path, systemError(error)));
    }
    const QString key =
        QString::number(quint64(status.st_dev)) + u':' + QString::number(quint64(status.st_ino));
    QMutexLocker locker(&heldMutex);
    if (held().contains(key)) {
        ::close(descriptor);
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return nullptr;
        throw Error(QStringLiteral("Não foi possível bloquear o arquivo \"%1\": %2")
                        .arg(path, systemError(error)));
    }
    held().insert(key);
    return std::unique_ptr<FileLock>(new FileLock(path, descriptor, key));
}
