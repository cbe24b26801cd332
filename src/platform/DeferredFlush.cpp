/*
 * Keeps one process-wide list of cleaned folder paths behind a read-write lock: begin() and end()
 * change it as writers, covers() and a live Renames read it. As a Renames holds the read lock for
 * its whole life, end() cannot drop a folder until the renames under way are over.
 */
#include "platform/DeferredFlush.h"

#include <QDir>
#include <QReadWriteLock>
#include <QStringList>

namespace {

QReadWriteLock &lock()
{
    static QReadWriteLock instance;
    return instance;
}

// Guarded by lock().
QStringList &folders()
{
    static QStringList instance;
    return instance;
}

bool below(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    for (const QString &folder : std::as_const(folders())) {
        // The added slash keeps a folder /a/b from covering /a/bc; the folder itself is not
        // covered either.
        if (cleaned.startsWith(folder + u'/'))
            return true;
    }
    return false;
}

} // namespace

void DeferredFlush::begin(const QString &folder)
{
    const QWriteLocker locker(&lock());
    folders().append(QDir::cleanPath(folder));
}

void DeferredFlush::end(const QString &folder)
{
    const QWriteLocker locker(&lock());
    folders().removeAll(QDir::cleanPath(folder));
}

bool DeferredFlush::covers(const QString &path)
{
    const QReadLocker locker(&lock());
    return below(path);
}

DeferredFlush::Renames::Renames()
{
    lock().lockForRead();
}

DeferredFlush::Renames::~Renames()
{
    lock().unlock();
}

bool DeferredFlush::Renames::covers(const QString &path) const
{
    // Takes no lock, since the constructor already holds it for reading; locking again could
    // deadlock with a waiting end().
    return below(path);
}
