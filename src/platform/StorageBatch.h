#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/ClaimableTask.h"

#include <memory>

// Files replaced together. Each file is written and flushed beside its target as soon as it is
// added, on a worker of a pool the batches share, so that this overlaps with whatever produces the
// next one; commit() does itself what no worker has begun, renames every file into place and
// flushes the folders that hold them. A crash at any point leaves each target old or new; files
// never committed are removed. A target that holds the bytes already is left as it is, unwritten
// and unflushed.
class StorageBatch
{
public:
    StorageBatch();
    ~StorageBatch();
    StorageBatch(const StorageBatch &) = delete;
    StorageBatch &operator=(const StorageBatch &) = delete;

    // path is absolute (a resolved name); an empty path counts as a failed write. A path added
    // twice is written with the later bytes.
    void add(const QString &path, QByteArray bytes);
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    // Finishes the pending writes, then replaces the targets in the order they were added.
    // Returns the paths replaced; the others are in failed.
    QStringList commit(QStringList *failed = nullptr);

    // Waits until the files that commits replaced are gone from the disk.
    static void waitForCleanup();

private:
    struct Entry;

    void discard();

    QList<std::shared_ptr<Entry>> m_entries;
    QHash<QString, std::shared_ptr<Entry>> m_latest;
    QHash<QString, int> m_copies;
    QSet<QString> m_folders;
    QList<ClaimableTask<bool>> m_writes;
};
