/*
 * Turns untrusted names into paths held inside a base directory, and reads, replaces, flushes and
 * cleans up files by absolute path. An instance keeps just its two base directories; the file
 * operations are static and share no state with it. The confinement check first compares cleaned
 * text, then follows links on disk. Batched writes go through StorageBatch, which calls back into
 * the rename and flush helpers here when it commits.
 */
#include "platform/Storage.h"

#include "platform/StorageBatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QLatin1String kPartSuffix(".part~");

// The base resolved, kept per thread: resolving walks every folder above it, and every name the
// store turns into a path is checked against the same base.
QString resolvedBase(const QString &base)
{
    thread_local QString lastBase;
    thread_local QString lastResolved;
    // An empty result means the base could not be resolved, so it is looked up again next time and
    // a base created later is picked up.
    if (base != lastBase || lastResolved.isEmpty()) {
        lastBase = base;
        lastResolved = QFileInfo(base).canonicalFilePath();
    }
    return lastResolved;
}

// Whether a part of path below base (path lies below base, both cleaned) is a link.
bool linkBelow(const QString &base, const QString &path)
{
    // Starts past the slash after base: for "/a" and "/a/b/c" it tests "/a/b", then "/a/b/c".
    qsizetype at = base.size() + 1;
    while (at <= path.size()) {
        qsizetype end = path.indexOf(u'/', at);
        if (end < 0)
            end = path.size();
        const QFileInfo info(path.left(end));
        // Tested before exists(), which follows links and would report a dangling one as missing.
        if (info.isSymLink())
            return true;
        if (!info.exists())
            return false;
        at = end + 1;
    }
    return false;
}

// The deepest part of path that exists, resolved, lies inside base (both cleaned, path below
// base). A link that points elsewhere, or nowhere, fails.
bool resolvesInside(const QString &base, const QString &path)
{
    const QString realBase = resolvedBase(base);
    if (realBase.isEmpty())
        return true;
    // Only a link can lead out of the base.
    if (!linkBelow(base, path))
        return true;
    QString probe = path;
    while (probe.size() > base.size()) {
        const QFileInfo info(probe);
        if (info.exists() || info.isSymLink()) {
            const QString real = info.canonicalFilePath();
            // The added slash keeps "/data2" from passing as inside "/data"; a link that resolves
            // to the base itself is refused too.
            return !real.isEmpty() && real.startsWith(realBase + u'/');
        }
        probe = info.path();
    }
    return true;
}

// "<name>.part~", "<name>.part<digits>~" or "<name>.old~". Matched by hand: a pattern here would
// load the regular expression engine at every start for this one test.
bool isStagingName(QStringView name)
{
    if (!name.endsWith(u'~'))
        return false;
    // "a.json.part12~" loses the "~", then the digits, and matches on ".part"; "a.old1~" does not
    // match, as ".old" takes no number.
    QStringView stem = name.chopped(1);
    if (stem.endsWith(u".old"))
        return true;
    while (!stem.isEmpty() && stem.back() >= u'0' && stem.back() <= u'9')
        stem.chop(1);
    return stem.endsWith(u".part");
}

} // namespace

bool Storage::renameOver(const QString &from, const QString &to, QString *error)
{
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

bool Storage::syncDirectory(const QString &dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the flush failed.
    return ::close(fd) == 0 && ok;
#else
    Q_UNUSED(dir);
    return true;
#endif
}

bool Storage::flushFile(const QString &path)
{
#ifdef Q_OS_UNIX
    // The flush covers data written through an earlier descriptor, so a batch can stage a file,
    // close it and flush it here later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
#ifdef Q_OS_LINUX
    const bool ok = ::fdatasync(fd) == 0;
#else
    const bool ok = ::fsync(fd) == 0;
#endif
    return ::close(fd) == 0 && ok;
#else
    Q_UNUSED(path);
    return true;
#endif
}

Storage::Storage(QString installDir, QString storageDir)
    : m_installDir(QDir::cleanPath(QDir(installDir).absolutePath())),
      m_storageDir(QDir::cleanPath(QDir(storageDir).absolutePath()))
{
}

QString Storage::confine(const QString &base, const QString &name)
{
    // An empty base would otherwise put the name under the filesystem root.
    if (name.isEmpty() || base.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(u'\\')
        || name.contains(QChar(u'\0')))
        return {};
    const QString cleanBase = QDir::cleanPath(base);
    const QString path = QDir::cleanPath(cleanBase + u'/' + name);
    // Under "/data", "a/../b" becomes "/data/b" and passes, while "a/../../x" becomes "/x" and
    // fails, as does ".", which is the base itself.
    if (!path.startsWith(cleanBase + u'/') || !resolvesInside(cleanBase, path))
        return {};
    return path;
}

bool Storage::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // A failure before commit() leaves the old file in place, and QSaveFile drops its temporary
    // one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList Storage::writeAll(const QList<Write> &writes, QStringList *failed)
{
    StorageBatch batch;
    for (const Write &write : writes)
        batch.add(write.path, write.bytes);
    // Failed paths are appended to the list without clearing it; of two writes to one path the
    // later wins, and the earlier is reported nowhere.
    return batch.commit(failed);
}

// Must not run while a batch is writing under dir, since its staged files match the same names.
int Storage::sweepStaging(const QString &dir)
{
    int removed = 0;
    std::error_code code;
    // Cleaning drops a trailing slash, so "/x/mods/" gives "/x/mods.part~", beside the folder
    // rather than in it.
    const QString copy = QDir::cleanPath(dir) + kPartSuffix;
    if (QFileInfo(copy).isDir()
        && std::filesystem::remove_all(QFile::encodeName(copy).toStdString(), code) > 0)
        ++removed;
    QDirIterator it(dir, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isStagingName(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

QByteArray Storage::readFile(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    QByteArray bytes = opened ? file.readAll() : QByteArray();
    // Tells an empty file from a missing one; after a read error the bytes may be only a part.
    if (ok)
        *ok = opened && file.error() == QFileDevice::NoError;
    return bytes;
}
