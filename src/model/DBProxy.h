#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <QFuture>
#include <QList>
#include <QThreadPool>

#include "platform/ClaimableTask.h"

#include <functional>
#include <optional>
#include <utility>

// The feed cache: a key/value table in "Velmora.db" in application storage. Entries stored
// with the expiring flag are deleted by the daily expiry, which runs only with the opening; when
// it frees more than half of the file, the file is compacted (VACUUM), so that it shrinks with
// what it holds. Opening, checking and expiring the file run on a worker once asked ahead of
// need, on a connection of its own; the first statement waits for them, or runs them itself when
// nothing began them.
//
// A damaged file is moved aside and made anew. A full disk is not damage: the file is kept and
// read as it is, writes fail (logged once until one succeeds again) and resume by themselves
// once there is space.
class DBProxy
{
public:
    using Clock = std::function<qint64()>; // milliseconds since 1970
    using Logger = std::function<void(const QString &)>;

    static inline const QString FILE_NAME = QStringLiteral("Velmora.db");
    static inline const QString EXPIRE_TIME = QStringLiteral("expire_time");
    static constexpr qint64 DAY_MS = 86'400'000;

    // pageLimit: the most pages the file may grow to (0: no limit); a write past it fails as on
    // a full disk. Tests fill the disk with it.
    explicit DBProxy(const QString &storageDir, Clock clock = {}, Logger logger = {},
                     qint64 pageLimit = 0);
    ~DBProxy();
    DBProxy(const DBProxy &) = delete;
    DBProxy &operator=(const DBProxy &) = delete;

    // Starts opening, checking and expiring the file on a worker.
    void prepareAhead();

    // The stored text, or a null QString when there is no entry or the cache failed.
    [[nodiscard]] QString get(const QString &key);
    bool set(const QString &key, const QString &value, bool expires = true);
    void expire();

    // The same reads and writes on the cache's own worker thread, with a connection of its
    // own, so that a large entry never holds up the owner's thread; they run in the order they
    // were asked for. A read gives one value per key, nothing for a key without an entry (or
    // when the cache failed); an entry larger than maxBytes (0: no limit) counts as none and is
    // deleted.
    using Entry = std::pair<QString, QByteArray>;
    [[nodiscard]] QFuture<QList<std::optional<QByteArray>>> readLater(const QStringList &keys,
                                                                      qint64 maxBytes = 0);
    struct Written
    {
        bool ok = false;
        QSqlError error; // of the write that failed
    };
    [[nodiscard]] QFuture<Written> writeLater(QList<Entry> entries, bool expires = true);
    // Logs a later write's outcome as set() does its own (a full disk once), on the owner's
    // thread.
    void noteWritten(const Written &written);
    // Waits until every read and write asked for has run.
    void waitForWorker();

    [[nodiscard]] bool isOpen() { return ready(); }
    [[nodiscard]] QString filePath() const { return m_path; }
    // The last write failed for want of space (and was skipped).
    [[nodiscard]] bool isFull() const { return m_full; }
    // Moves the page limit (see the constructor), as space returns or goes.
    void setPageLimit(qint64 pages);

    // Whether an error is the disk (or the page limit) being full.
    [[nodiscard]] static bool isFullError(const QSqlError &error);

private:
    struct Preparation
    {
        bool ok = false;
        bool full = false; // a write of the set-up found the disk full (and said so)
        QStringList messages; // logged by the owner's thread
    };
    enum class SetUp { Ready, Damaged, Failed };
    [[nodiscard]] static Preparation prepareFile(const QString &path, const QString &connection,
                                                 qint64 now, qint64 pageLimit);
    [[nodiscard]] static SetUp setUpFile(const QString &path, const QString &connection, qint64 now,
                                         qint64 pageLimit, QStringList *messages, bool *full);
    // Compacts the file when more than half of its pages are free; false when it could not.
    static bool vacuumIfMostlyFree(QSqlDatabase &db, QString *error);
    static void limitPages(QSqlDatabase &db, qint64 pages);
    [[nodiscard]] static QString workerConnection(const QString &connection);
    // The worker thread's connection, opened on its first use once the file is prepared.
    [[nodiscard]] static QSqlDatabase workerDatabase(const ClaimableTask<Preparation> &preparation,
                                                     const QString &connection, const QString &path,
                                                     qint64 pageLimit);
    // A write's outcome: the one line for a full disk, and the line when writes resume.
    void noteWrite(bool written, const QSqlError &error);
    [[nodiscard]] static QString failure(const QString &what, const QString &path,
                                         const QString &error);
    bool ready();
    bool openFile();
    void closeFile();
    bool prepare(QSqlQuery &query, const QString &statement);
    void report(const QString &what, const QString &error);

    QString m_connection;
    QString m_path;
    Clock m_clock;
    Logger m_logger;
    // Run on the pool from the start, or by whichever thread needs the file first.
    ClaimableTask<Preparation> m_preparation;
    bool m_prepared = false;
    // One thread, which holds the worker's connection from its first task to the last.
    QThreadPool m_worker;
    qint64 m_pageLimit = 0;
    bool m_open = false;
    bool m_full = false;
    QSqlQuery m_get;
    QSqlQuery m_set;
    QSqlQuery m_delete;
};
