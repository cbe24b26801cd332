#include "platform/Storage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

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

// One flush of everything written so far, instead of one per file.
void syncWrites(const QStringList &paths)
{
#if defined(Q_OS_LINUX)
    if (paths.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(paths.first()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
#elif defined(Q_OS_UNIX)
    Q_UNUSED(paths);
    ::sync();
#else
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadWrite))
            file.flush();
    }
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
    QStringList staged;
    QList<const Write *> stagedWrites;
    for (const Write &write : writes) {
        if (write.path.isEmpty())
            continue;
        QDir().mkpath(QFileInfo(write.path).absolutePath());
        const QString part = write.path + kPartSuffix;
        QFile file(part);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(write.bytes) != write.bytes.size() || !file.flush()) {
            file.close();
            QFile::remove(part);
            if (failed)
                failed->append(write.path);
            continue;
        }
        file.close();
        staged.append(part);
        stagedWrites.append(&write);
    }
    syncWrites(staged);
    QStringList written;
    for (qsizetype i = 0; i < staged.size(); ++i) {
        const QString &target = stagedWrites.at(i)->path;
        if (renameOver(staged.at(i), target, nullptr)) {
            written.append(target);
        } else {
            QFile::remove(staged.at(i));
            if (failed)
                failed->append(target);
        }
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
    QStringList files;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = source.relativeFilePath(path);
        const QString destination = part + u'/' + relative;
        if (it.fileInfo().isDir()) {
            QDir().mkpath(destination);
            continue;
        }
        QDir().mkpath(QFileInfo(destination).absolutePath());
        if (!QFile::copy(path, destination)) {
            if (error)
                *error = QStringLiteral("cannot copy ") + relative;
            return false;
        }
        // Shipped files are read-only; the working copy must be replaceable.
        QFile::setPermissions(destination,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                  | QFile::ReadOther);
        files.append(destination);
    }
    syncWrites(files.isEmpty() ? QStringList {part} : files);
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
