#include "platform/StorageBatch.h"

#include "platform/DeferredFlush.h"
#include "platform/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QLatin1String kPartSuffix(".part~");
const QLatin1String kOldSuffix(".old~");
constexpr int kWorkers = 8;

// A pool of this process's lifetime, sized when first asked for.
template<int Threads>
QThreadPool *sharedPool()
{
    static QThreadPool pool;
    static const bool sized = (pool.setMaxThreadCount(Threads), true);
    Q_UNUSED(sized);
    return &pool;
}

QThreadPool *cleanupPool()
{
    return sharedPool<1>();
}

// Long-lived threads: a batch that had to start and join threads of its own would wait for the
// scheduler twice on a busy machine, for files that are mostly small and unchanged.
QThreadPool *writerPool()
{
    return sharedPool<kWorkers>();
}

// Does the work no worker has begun here, then waits for the rest.
void finish(QList<ClaimableTask<bool>> &tasks)
{
    for (const ClaimableTask<bool> &task : std::as_const(tasks))
        task.wait();
    tasks.clear();
}

// Writes bytes to path and, unless a flush of the folder comes later, flushes them to the disk.
// Only this file is flushed: a flush of the whole filesystem would also wait for whatever other
// programs have written.
bool stage(const QString &path, const QByteArray &bytes, bool flush)
{
#ifdef Q_OS_UNIX
    // A new file of our own: never through a link planted at the staging name.
    const QByteArray name = QFile::encodeName(path);
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(name.constData(), flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(name.constData()) == 0)
        fd = ::open(name.constData(), flags, 0644);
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
#ifdef Q_OS_LINUX
    const bool ok = left == 0 && (!flush || ::fdatasync(fd) == 0);
#else
    const bool ok = left == 0 && (!flush || ::fsync(fd) == 0);
#endif
    return ::close(fd) == 0 && ok;
#else
    Q_UNUSED(flush);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
#endif
}

// Whether path is a file of our own (not a link) that holds exactly these bytes already, so that
// replacing it would change nothing: most starts fetch modules that did not change.
bool holds(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// A second name for an existing file; false when there is none to keep or links are not
// available here.
bool keepAlive(const QString &path, const QString &alias)
{
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(alias);
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    // A leftover from a run that stopped before its cleanup.
    return errno == EEXIST && ::unlink(to.constData()) == 0
        && ::link(from.constData(), to.constData()) == 0;
#else
    Q_UNUSED(path);
    Q_UNUSED(alias);
    return false;
#endif
}

} // namespace

struct StorageBatch::Entry
{
    QString path;
    QString part;
    std::atomic<bool> staged {false};
    std::atomic<bool> unchanged {false}; // the target holds the bytes already: nothing staged
    bool flushLater = false; // staged without its flush: its folder's flush comes later
    bool superseded = false;
};

StorageBatch::StorageBatch() = default;

StorageBatch::~StorageBatch()
{
    discard();
}

void StorageBatch::add(const QString &path, QByteArray bytes)
{
    auto entry = std::make_shared<Entry>();
    entry->path = path;
    m_entries.append(entry);
    if (path.isEmpty())
        return;
    // The same file added again: the later bytes win, staged in a file of their own.
    const int copy = m_copies[path]++;
    entry->part = copy == 0 ? QString(path + kPartSuffix)
                            : QString(path + QStringLiteral(".part%1~").arg(copy));
    if (const auto previous = m_latest.value(path))
        previous->superseded = true;
    m_latest.insert(path, entry);
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_folders.contains(folder)) {
        QDir().mkpath(folder);
        m_folders.insert(folder);
    }
    entry->flushLater = DeferredFlush::covers(path);
    ClaimableTask<bool> write([entry, bytes = std::move(bytes)] {
        if (holds(entry->path, bytes)) {
            entry->unchanged = true;
            entry->staged = true;
            return true;
        }
        entry->staged = stage(entry->part, bytes, !entry->flushLater);
        return bool(entry->staged);
    });
    write.start(writerPool());
    m_writes.append(write);
}

QStringList StorageBatch::commit(QStringList *failed)
{
    finish(m_writes);
    // Replacing a file frees the old one's blocks inside rename(), which is slow on a busy
    // disk. A second name keeps the old file alive through the rename; it is removed later, off
    // this thread. The target itself is old or new at every moment.
    QStringList written;
    QStringList retired;
    // Only a rename needs its folder flushed, unless the folder's own flush comes later: a
    // target left as it was changed nothing there.
    QSet<QString> renamedIn;
    // A file staged without its flush goes into place before its folder's flush, or is flushed
    // here first.
    std::optional<DeferredFlush::Renames> renames(std::in_place);
    for (const auto &entry : std::as_const(m_entries)) {
        const QString &target = entry->path;
        if (target.isEmpty()) {
            if (failed)
                failed->append(target);
            continue;
        }
        if (entry->superseded) {
            if (!entry->unchanged)
                QFile::remove(entry->part);
            continue;
        }
        if (entry->unchanged) {
            written.append(target);
            continue;
        }
        const bool flushedLater = entry->flushLater && renames->covers(target);
        if (entry->staged && entry->flushLater && !flushedLater && !Storage::flushFile(entry->part))
            entry->staged = false;
        const QString old = target + kOldSuffix;
        if (entry->staged && keepAlive(target, old))
            retired.append(old);
        if (entry->staged && Storage::renameOver(entry->part, target)) {
            written.append(target);
            if (!flushedLater)
                renamedIn.insert(QFileInfo(target).absolutePath());
            continue;
        }
        QFile::remove(entry->part);
        if (failed)
            failed->append(target);
    }
    renames.reset();
    // The renames last only once the folders that hold them are flushed too.
    QList<ClaimableTask<bool>> syncs;
    for (const QString &folder : std::as_const(renamedIn)) {
        syncs.append(ClaimableTask<bool>([folder] { return Storage::syncDirectory(folder); }));
        syncs.last().start(writerPool());
    }
    finish(syncs);
    m_entries.clear();
    m_latest.clear();
    m_copies.clear();
    if (!retired.isEmpty()) {
        cleanupPool()->start([retired] {
            for (const QString &path : retired)
                QFile::remove(path);
        });
    }
    return written;
}

void StorageBatch::discard()
{
    // What no worker has begun is not written at all.
    for (ClaimableTask<bool> &write : m_writes) {
        if (!write.claim())
            write.wait();
    }
    m_writes.clear();
    for (const auto &entry : std::as_const(m_entries)) {
        if (!entry->part.isEmpty() && !entry->unchanged)
            QFile::remove(entry->part);
    }
    m_entries.clear();
    m_latest.clear();
    m_copies.clear();
}

void StorageBatch::waitForCleanup()
{
    cleanupPool()->waitForDone();
}
