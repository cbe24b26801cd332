/*
 * Keeps text values by key in a SQLite file. m_preparation checks, creates and expires the file
 * once, on a connection of its own; ready() collects its messages and opens the main connection
 * for get(), set() and expire(). readLater() and writeLater() run on a pool of one thread with a
 * third connection, because Qt lets a connection be used only on the thread that made it. Write
 * outcomes meet in noteWrite(), where m_full turns a full disk into a single log line until a
 * write succeeds again.
 */
#include "model/DBProxy.h"

#include "platform/WorkerTask.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <utility>

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS data ('key' VARCHAR (255) NOT NULL PRIMARY KEY DEFAULT \"\","
    "'value' TEXT,'expires' INTEGER DEFAULT 0)");
const QString kSelect = QStringLiteral("SELECT value FROM data WHERE key = :key");
const QString kReplace = QStringLiteral(
    "REPLACE INTO data ('key', 'value', 'expires') VALUES (:key, :value, :expires)");
// The expires column is a flag, not a time. One due time for all flagged rows is stored under
// EXPIRE_TIME, and once it has passed they are deleted together.
const QString kDelete = QStringLiteral("DELETE FROM data WHERE expires = 1");

// Qt keeps connections by name for the whole process, so each DBProxy needs its own. The counter
// is atomic in case two are made on different threads.
QString nextConnectionName()
{
    static std::atomic<int> counter {0};
    return QStringLiteral("velmora-feed-cache-%1").arg(++counter);
}

} // namespace

// The setup function captures copies and the clock's value at construction, so it can run on
// another thread without touching this object. The captures read m_connection, m_path and m_clock,
// which therefore have to be declared before m_preparation. An empty clock falls back to the
// system time.
DBProxy::DBProxy(const QString &storageDir, Clock clock, Logger logger, qint64 pageLimit)
    : m_connection(nextConnectionName()),
      m_path(QDir(storageDir).filePath(FILE_NAME)),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_logger(std::move(logger)),
      m_preparation([storageDir, path = m_path,
                     connection = QString(m_connection + QStringLiteral("-setup")), now = m_clock(),
                     pageLimit] {
          QDir().mkpath(storageDir);
          return prepareFile(path, connection, now, pageLimit);
      }),
      m_pageLimit(pageLimit)
{
    // One thread that never retires when idle: the worker's connection belongs to the thread that
    // opened it, and a replacement thread could not use it.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

void DBProxy::prepareAhead()
{
    m_preparation.start();
}

DBProxy::~DBProxy()
{
    m_preparation.wait();
    // The worker's connection goes on the worker's thread.
    m_worker.start([connection = workerConnection(m_connection)] {
        // Absent when no job ever opened it. The handle from database() is a temporary, gone by
        // the time removeDatabase() runs.
        if (QSqlDatabase::contains(connection)) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
    });
    // Jobs queued earlier finish here too, before the main connection is closed.
    m_worker.waitForDone();
    closeFile();
}

QString DBProxy::workerConnection(const QString &connection)
{
    return connection + QStringLiteral("-worker");
}

// Runs on the worker's thread. The first job opens the connection and later ones find it by name.
// When setup failed, the result is an invalid database, so callers test isOpen() before they use
// it.
QSqlDatabase DBProxy::workerDatabase(const ClaimableTask<Preparation> &preparation,
                                     const QString &connection, const QString &path,
                                     qint64 pageLimit)
{
    const QString name = workerConnection(connection);
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    if (!preparation.result().ok)
        return {};
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (db.open()) {
        QSqlQuery setup(db);
        // Write-ahead mode is stored in the file by setUpFile(), but this setting and the page
        // limit hold per connection and are set again on each.
        setup.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        limitPages(db, pageLimit);
    }
    return db;
}

QFuture<QList<std::optional<QByteArray>>> DBProxy::readLater(const QStringList &keys,
                                                             qint64 maxBytes)
{
    using Values = QList<std::optional<QByteArray>>;
    return WorkerTask::run<Values>(
        [keys, maxBytes, preparation = m_preparation, connection = m_connection, path = m_path,
         pageLimit = m_pageLimit] {
            // One slot per key, in the same order. A slot stays nullopt when its key is absent,
            // unreadable or too large: for a, b, c with b absent the result is value, nullopt,
            // value.
            Values values(keys.size());
            QSqlDatabase db = workerDatabase(preparation, connection, path, pageLimit);
            if (!db.isOpen())
                return values;
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(kSelect);
            for (qsizetype i = 0; i < keys.size(); ++i) {
                query.bindValue(QStringLiteral(":key"), keys.at(i));
                if (!query.exec() || !query.next())
                    continue;
                QByteArray value = query.value(0).toString().toUtf8();
                // Ends the read before the DELETE below runs on the same connection.
                query.finish();
                // Counted in UTF-8 bytes, not characters. A value of exactly maxBytes is kept, and
                // zero or less means no bound.
                if (maxBytes > 0 && value.size() > maxBytes) {
                    // Stored before answers were bounded: never read again.
                    QSqlQuery drop(db);
                    drop.prepare(QStringLiteral("DELETE FROM data WHERE key = :key"));
                    drop.bindValue(QStringLiteral(":key"), keys.at(i));
                    drop.exec();
                    continue;
                }
                values[i] = std::move(value);
            }
            return values;
        },
        &m_worker);
}

QFuture<DBProxy::Written> DBProxy::writeLater(QList<Entry> entries, bool expires)
{
    return WorkerTask::run<Written>(
        [entries = std::move(entries), expires, preparation = m_preparation,
         connection = m_connection, path = m_path, pageLimit = m_pageLimit] {
            Written written;
            QSqlDatabase db = workerDatabase(preparation, connection, path, pageLimit);
            if (!db.isOpen())
                return written;
            QSqlQuery query(db);
            query.prepare(kReplace);
            // True before the loop, so an empty list counts as written. One failure makes it false
            // for good, although the entries after it are still tried: if the second of three
            // fails for another reason than a full disk, the first and third are stored.
            written.ok = true;
            for (const Entry &entry : entries) {
                query.bindValue(QStringLiteral(":key"), entry.first);
                query.bindValue(QStringLiteral(":value"), QString::fromUtf8(entry.second));
                query.bindValue(QStringLiteral(":expires"), expires ? 1 : 0);
                if (!query.exec()) {
                    written = {false, query.lastError()};
                    // The others would fail alike on a full disk.
                    if (isFullError(written.error))
                        break;
                }
            }
            return written;
        },
        &m_worker);
}

// Carries a job's outcome into m_full and the log, neither of which the job touches itself.
void DBProxy::noteWritten(const Written &written)
{
    // A cache that could not be opened was reported when it was.
    if (written.ok || written.error.isValid())
        noteWrite(written.ok, written.error);
}

void DBProxy::waitForWorker()
{
    m_worker.waitForDone();
}

// The message text is checked as well as the code, so either one is enough to recognise a full
// disk.
bool DBProxy::isFullError(const QSqlError &error)
{
    // SQLITE_FULL, also when the page limit is what is full.
    return error.nativeErrorCode() == QLatin1String("13")
        || error.databaseText().contains(QLatin1String("disk is full"), Qt::CaseInsensitive);
}

DBProxy::Preparation DBProxy::prepareFile(const QString &path, const QString &connection,
                                          qint64 now, qint64 pageLimit)
{
    Preparation result;
    SetUp setUp = setUpFile(path, connection, now, pageLimit, &result.messages, &result.full);
    // A damaged file would leave the cache off at every start: it is kept aside, for a look,
    // and the cache starts empty. A file that only could not be written (a full disk) is no
    // such thing and stays.
    if (setUp == SetUp::Damaged && QFileInfo::exists(path)) {
        // The time in milliseconds keeps an earlier damaged copy from being in the way of the
        // rename.
        const QString aside = path + QStringLiteral(".damaged-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        // The log and its index belong to the old file; left behind, they would lie beside the new
        // database under the names it uses.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        if (QFile::rename(path, aside)) {
            result.messages.append(QStringLiteral("Feed cache damaged: moved aside to ") + aside
                                   + QStringLiteral(" and made anew"));
            // One retry only. If this fails as well, or the rename did, ok stays false and the
            // cache is off for this run.
            setUp = setUpFile(path, connection, now, pageLimit, &result.messages, &result.full);
        }
    }
    result.ok = setUp == SetUp::Ready;
    return result;
}

// Zero or less leaves the connection's limit as it is; setPageLimit() has its own way to lift one
// already set.
void DBProxy::limitPages(QSqlDatabase &db, qint64 pages)
{
    if (pages <= 0)
        return;
    QSqlQuery limit(db);
    limit.exec(QStringLiteral("PRAGMA max_page_count=") + QString::number(pages));
}

// Returns false only when VACUUM itself fails; a file not worth compacting counts as success.
bool DBProxy::vacuumIfMostlyFree(QSqlDatabase &db, QString *error)
{
    QSqlQuery pragma(db);
    const auto number = [&pragma](const QString &statement) {
        return pragma.exec(statement) && pragma.next() ? pragma.value(0).toLongLong() : -1;
    };
    const qint64 pages = number(QStringLiteral("PRAGMA page_count"));
    const qint64 free = number(QStringLiteral("PRAGMA freelist_count"));
    pragma.finish();
    // More than half of the pages must be free: of 1000 pages, 500 free leave the file alone and
    // 501 compact it.
    if (pages <= 0 || free < 0 || free * 2 <= pages)
        return true;
    if (!pragma.exec(QStringLiteral("VACUUM"))) {
        *error = pragma.lastError().text();
        return false;
    }
    // In write-ahead mode the file itself shrinks once the log is checkpointed.
    pragma.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

DBProxy::SetUp DBProxy::setUpFile(const QString &path, const QString &connection, qint64 now,
                                  qint64 pageLimit, QStringList *messages, bool *fullDisk)
{
    // The inner block ends the life of db and its queries before removeDatabase(), since Qt
    // requires that no handle to the connection is left by then.
    SetUp outcome = SetUp::Failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery setup(db);
        bool full = false;
        // What a failure says of the file: damaged, unless the disk is only full.
        const auto fail = [&](const QString &what, const QSqlError &error) {
            messages->append(failure(what, path, error.text()));
            if (isFullError(error)) {
                full = true;
                return SetUp::Failed;
            }
            return SetUp::Damaged;
        };
        // The one line of a full disk; the start goes on with the file as it is.
        const auto noteFull = [&](const QString &what, const QSqlError &error) {
            if (!isFullError(error))
                return false;
            if (!full)
                messages->append(failure(what, path, error.text())
                                 + QStringLiteral("; the feed cache is kept, writes are skipped "
                                                  "until there is space"));
            full = true;
            return true;
        };
        if (!db.open()) {
            messages->append(failure(QStringLiteral("open"), path, db.lastError().text()));
            // Failed and not Damaged, so a file that cannot be opened stays in its place.
            outcome = SetUp::Failed;
        } else if (limitPages(db, pageLimit); !setup.exec(QStringLiteral("PRAGMA journal_mode=WAL"))
                   && !noteFull(QStringLiteral("open"), setup.lastError())) {
            // A cache may lose its last writes on power loss but never its consistency.
            outcome = fail(QStringLiteral("open"), setup.lastError());
        } else if (!setup.exec(QStringLiteral("PRAGMA quick_check")) || !setup.next()
                   || setup.value(0).toString() != QLatin1String("ok")) {
            // An active query means that the check ran and named a problem, so the file is
            // damaged. Otherwise the statement itself failed, and fail() tells damage from a full
            // disk.
            if (setup.isActive()) {
                messages->append(failure(QStringLiteral("check"), path, setup.value(0).toString()));
                outcome = SetUp::Damaged;
            } else {
                outcome = fail(QStringLiteral("check"), setup.lastError());
            }
        } else if (setup.finish(); !setup.exec(kCreate)) {
            outcome = fail(QStringLiteral("create"), setup.lastError());
        } else {
            // Ready from here on: trouble with expiry or compaction is logged but does not turn
            // the cache off.
            outcome = SetUp::Ready;
            // The daily expiry, as of the start.
            QSqlQuery stored(db);
            stored.prepare(kSelect);
            stored.bindValue(QStringLiteral(":key"), EXPIRE_TIME);
            bool number = false;
            const qint64 expireTime = stored.exec() && stored.next()
                ? stored.value(0).toString().toLongLong(&number)
                : 0;
            stored.finish();
            // With now at 5000, a stored 4999 is past due and 5000 is not. A missing, unreadable
            // or zero time counts as due, which is how a new file gets its first one.
            if (!number || expireTime == 0 || expireTime < now) {
                QSqlQuery expiry(db);
                if (!expiry.exec(kDelete)
                    && !noteFull(QStringLiteral("expiry"), expiry.lastError()))
                    messages->append(
                        failure(QStringLiteral("expiry"), path, expiry.lastError().text()));
                // The due time carries the flag itself, so the DELETE above removed it with the
                // rest and it is written anew.
                expiry.prepare(kReplace);
                expiry.bindValue(QStringLiteral(":key"), EXPIRE_TIME);
                expiry.bindValue(QStringLiteral(":value"), QString::number(now + DAY_MS));
                expiry.bindValue(QStringLiteral(":expires"), 1);
                if (!expiry.exec() && !noteFull(QStringLiteral("write"), expiry.lastError()))
                    messages->append(
                        failure(QStringLiteral("write"), path, expiry.lastError().text()));
                // Releases the statement, because VACUUM fails while another one is active on the
                // connection. It also needs room for a second copy of the data, so it is skipped
                // on a full disk.
                expiry = QSqlQuery();
                QString error;
                if (!full && !vacuumIfMostlyFree(db, &error))
                    messages->append(failure(QStringLiteral("compaction"), path, error));
            }
        }
        // The query refers to the connection, so it is let go before the connection is closed.
        setup = QSqlQuery();
        db.close();
        *fullDisk = full;
    }
    QSqlDatabase::removeDatabase(connection);
    return outcome;
}

// The first call does the opening, on its own thread; get(), set(), expire() and the destructor
// then have to stay on that thread.
bool DBProxy::ready()
{
    if (!m_prepared) {
        // Set first, so there is one attempt per object, and a logger that calls back into the
        // cache gets false instead of starting over.
        m_prepared = true;
        const Preparation prepared = m_preparation.result();
        for (const QString &message : prepared.messages) {
            if (m_logger)
                m_logger(message);
        }
        // Carried over so that a full disk met during setup is not logged again, and the first
        // write that succeeds reports that writes resume.
        m_full = prepared.full;
        if (prepared.ok)
            openFile();
    }
    return m_open;
}

bool DBProxy::openFile()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        report(QStringLiteral("open"), db.lastError().text());
        return false;
    }
    QSqlQuery setup(db);
    setup.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    limitPages(db, m_pageLimit);
    m_get = QSqlQuery(db);
    m_set = QSqlQuery(db);
    m_delete = QSqlQuery(db);
    // The cache counts as open only when all three statements are prepared, so get(), set() and
    // expire() can use them without further checks.
    m_open = prepare(m_get, kSelect) && prepare(m_set, kReplace) && prepare(m_delete, kDelete);
    return m_open;
}

// The queries go first and the local handle lives in its own block, so nothing refers to the
// connection when it is removed.
void DBProxy::closeFile()
{
    m_open = false;
    m_get = QSqlQuery();
    m_set = QSqlQuery();
    m_delete = QSqlQuery();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool DBProxy::prepare(QSqlQuery &query, const QString &statement)
{
    // No row cache: every answer is read once, front to back.
    query.setForwardOnly(true);
    if (query.prepare(statement))
        return true;
    report(QStringLiteral("prepare"), query.lastError().text());
    return false;
}

QString DBProxy::failure(const QString &what, const QString &path, const QString &error)
{
    return QStringLiteral("Feed cache ") + what + QStringLiteral(" failed (") + path
        + QStringLiteral("): ") + error;
}

void DBProxy::report(const QString &what, const QString &error)
{
    if (m_logger)
        m_logger(failure(what, m_path, error));
}

// A null result means no entry, a failed read or a cache that is off; a stored empty text comes
// back empty but not null. Callers tell them apart with isNull().
QString DBProxy::get(const QString &key)
{
    if (!ready())
        return {};
    m_get.bindValue(QStringLiteral(":key"), key);
    if (!m_get.exec()) {
        report(QStringLiteral("read"), m_get.lastError().text());
        return {};
    }
    QString value;
    if (m_get.next()) {
        value = m_get.value(0).toString();
        // A stored empty text is still an entry.
        if (value.isNull())
            value = QLatin1String("");
    }
    // Resets the statement, so that its read does not stay open and hold up a later VACUUM or
    // checkpoint.
    m_get.finish();
    return value;
}

bool DBProxy::set(const QString &key, const QString &value, bool expires)
{
    if (!ready())
        return false;
    m_set.bindValue(QStringLiteral(":key"), key);
    // A null QString would be bound as SQL NULL, so it is stored as empty text.
    m_set.bindValue(QStringLiteral(":value"), value.isNull() ? QLatin1String("") : value);
    m_set.bindValue(QStringLiteral(":expires"), expires ? 1 : 0);
    const bool written = m_set.exec();
    noteWrite(written, m_set.lastError());
    return written;
}

// Logs changes of state, not every event: two writes that fail on a full disk followed by one that
// succeeds give two lines, the failure and the resumption. Other errors are logged each time and
// leave m_full alone.
void DBProxy::noteWrite(bool written, const QSqlError &error)
{
    if (written) {
        if (std::exchange(m_full, false) && m_logger)
            m_logger(QStringLiteral("Feed cache writes resume (") + m_path + u')');
        return;
    }
    if (!isFullError(error)) {
        report(QStringLiteral("write"), error.text());
        return;
    }
    // A full disk is logged once, not at every write it skips.
    if (!std::exchange(m_full, true))
        report(QStringLiteral("write"),
               error.text()
                   + QStringLiteral("; the feed cache is kept, writes are skipped until there is "
                                    "space"));
}

// The value is stored before ready(), so a first call that opens the file already uses it. SQLite
// does not lower the limit below the file's present size.
void DBProxy::setPageLimit(qint64 pages)
{
    m_pageLimit = pages;
    if (!ready())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // 0 lifts the limit: SQLite's largest.
    QSqlQuery limit(db);
    limit.exec(QStringLiteral("PRAGMA max_page_count=")
               + QString::number(pages > 0 ? pages : 4294967294LL));
}

// Deletes the flagged rows without asking whether they are due; the caller decides when. The next
// due time counts from the clock now, not from construction as in setUpFile().
void DBProxy::expire()
{
    if (!ready())
        return;
    if (!m_delete.exec())
        noteWrite(false, m_delete.lastError());
    set(EXPIRE_TIME, QString::number(m_clock() + DAY_MS), true);
    // The set() above may have changed m_full either way, so the test below goes by the latest
    // write.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QString error;
    if (!m_full && !vacuumIfMostlyFree(db, &error))
        report(QStringLiteral("compaction"), error);
}
