#include "platform/Storage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <QSet>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QLatin1String kPartSuffix(".part~");

bool renameOver(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

constexpr int kSyncWorkers = 8;

// Writes bytes to path and flushes them to disk.
bool stage(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data += n;
        left -= n;
    }
    const bool ok = left == 0 && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok;
#else
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
#endif
}

} // namespace

Storage::Storage(QString installDir, QString storageDir)
    : m_installDir(QDir::cleanPath(QDir(installDir).absolutePath())),
      m_storageDir(QDir::cleanPath(QDir(storageDir).absolutePath()))
{
}

QString Storage::confine(const QString &base, const QString &name)
{
    if (name.isEmpty() || base.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(u'\\')
        || name.contains(QChar(u'\0')))
        return {};
    const QString cleanBase = QDir::cleanPath(base);
    const QString path = QDir::cleanPath(cleanBase + u'/' + name);
    if (!path.startsWith(cleanBase + u'/'))
        return {};
    return path;
}

bool Storage::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList Storage::writeAll(const QList<Write> &writes, QStringList *failed)
{
    QSet<QString> folders;
    for (const Write &write : writes) {
        if (!write.path.isEmpty())
            folders.insert(QFileInfo(write.path).absolutePath());
    }
    for (const QString &folder : std::as_const(folders))
        QDir().mkpath(folder);

    // Each file is written and flushed to disk beside its target by a few workers, so that the
    // flushes overlap instead of queueing one after another.
    std::vector<char> staged(size_t(writes.size()), 0);
    std::atomic<qsizetype> next {0};
    auto work = [&] {
        for (qsizetype i = next++; i < writes.size(); i = next++) {
            const Write &write = writes.at(i);
            staged[size_t(i)]
                = !write.path.isEmpty() && stage(write.path + kPartSuffix, write.bytes);
        }
    };
    const int workers = int(qBound(qsizetype(0), writes.size() - 1, qsizetype(kSyncWorkers - 1)));
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers));
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(work);
    work();
    for (std::thread &thread : threads)
        thread.join();

    QStringList written;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const QString &target = writes.at(i).path;
        if (target.isEmpty())
            continue;
        const QString part = target + kPartSuffix;
        if (staged[size_t(i)] && renameOver(part, target, nullptr)) {
            written.append(target);
            continue;
        }
        QFile::remove(part);
        if (failed)
            failed->append(target);
    }
    return written;
}

bool Storage::copyDirectory(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    if (!source.exists()) {
        if (error)
            *error = QStringLiteral("no folder ") + from;
        return false;
    }
    const QString target = QDir::cleanPath(to);
    const QString part = target + kPartSuffix;
    std::error_code code;
    std::filesystem::remove_all(QFile::encodeName(part).toStdString(), code);
    if (!QDir().mkpath(part)) {
        if (error)
            *error = QStringLiteral("cannot create ") + part;
        return false;
    }
    QList<Write> files;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = part + u'/' + source.relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(destination);
            continue;
        }
        bool ok = false;
        files.append({destination, readFile(path, &ok)});
        if (!ok) {
            if (error)
                *error = QStringLiteral("cannot read ") + path;
            return false;
        }
    }
    QStringList failed;
    writeAll(files, &failed);
    if (!failed.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot write ") + failed.first();
        return false;
    }
    return renameOver(part, target, error);
}

QByteArray Storage::readFile(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (ok)
        *ok = opened && file.error() == QFileDevice::NoError;
    return bytes;
}
