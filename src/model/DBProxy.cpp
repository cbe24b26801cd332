/*
 * Keeps a key-value text cache in an SQLite file, with a marker row that says when the expiring
 * rows are next due for removal. The constructor hands checking and repair of the file to a pool
 * thread, which uses a connection of its own. The first get(), set() or expire() goes through
 * ready(), which waits for that work, passes its messages to the logger and opens the lasting
 * connection with its prepared statements. If preparation or opening fails, reads return null and
 * writes return false.
 */
#include "model/DBProxy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS data ('key' VARCHAR (255) NOT NULL PRIMARY KEY DEFAULT \"\","
    "'value' TEXT,'expires' INTEGER DEFAULT 0)");
const QString kSelect = QStringLiteral("SELECT value FROM data WHERE key = :key");
// Relies on key being the primary key: storing an existing key replaces its row instead of adding
// a second.
const QString kReplace = QStringLiteral(
    "REPLACE INTO data ('key', 'value', 'expires') VALUES (:key, :value, :expires)");
// The expires column is a flag, not a time: 1 marks rows that go at the next expiry, 0 rows that
// stay.
const QString kDelete = QStringLiteral("DELETE FROM data WHERE expires = 1");

// Qt keeps connections in one application-wide table by name, and adding a name again replaces the
// earlier connection; the counter gives each instance its own.
QString nextConnectionName()
{
    static std::atomic<int> counter {0};
    return QStringLiteral("velmora-feed-cache-%1").arg(++counter);
}

} // namespace

DBProxy::DBProxy(const QString &storageDir, Clock clock, Logger logger)
    : m_connection(nextConnectionName()),
      m_path(QDir(storageDir).filePath(FILE_NAME)),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_logger(std::move(logger))
{
    // Shared because the pool's function object must be copyable and a promise is not. The task
    // captures values only, and m_clock() is called here, so neither this object nor its clock is
    // used from the worker.
    auto promise = std::make_shared<std::promise<Preparation>>();
    m_preparation = promise->get_future();
    QThreadPool::globalInstance()->start(
        [promise, storageDir, path = m_path,
         connection = QString(m_connection + QStringLiteral("-setup")), now = m_clock()] {
            QDir().mkpath(storageDir);
            promise->set_value(prepareFile(path, connection, now));
        });
}

DBProxy::~DBProxy()
{
    // Still valid only if ready() never took the result. Waiting lets the worker finish with the
    // file before the object goes.
    if (m_preparation.valid())
        m_preparation.wait();
    closeFile();
}

DBProxy::Preparation DBProxy::prepareFile(const QString &path, const QString &connection,
                                          qint64 now)
{
    Preparation result;
    result.ok = setUpFile(path, connection, now, &result.messages);
    // A damaged file would leave the cache off at every start: it is kept aside, for a look,
    // and the cache starts empty.
    if (!result.ok && QFileInfo::exists(path)) {
        const QString aside = path + QStringLiteral(".damaged-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        // SQLite finds these side files by the database's name, so leftovers would be matched with
        // the new file made at the same path.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        // If the rename fails, the result stays not ok and the cache remains off.
        if (QFile::rename(path, aside)) {
            result.messages.append(QStringLiteral("Feed cache damaged: moved aside to ") + aside
                                   + QStringLiteral(" and made anew"));
            result.ok = setUpFile(path, connection, now, &result.messages);
        }
    }
    return result;
}

bool DBProxy::setUpFile(const QString &path, const QString &connection, qint64 now,
                        QStringList *messages)
{
    // The inner block destroys the database handle and the queries before removeDatabase(), which
    // requires that none still use the connection. That also frees the name for the second attempt
    // in prepareFile().
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery setup(db);
        const auto fail = [&](const QString &what, const QString &error) {
            messages->append(failure(what, path, error));
            return false;
        };
        if (!db.open()) {
            fail(QStringLiteral("open"), db.lastError().text());
        } else if (!setup.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
            // A cache may lose its last writes on power loss but never its consistency.
            fail(QStringLiteral("open"), setup.lastError().text());
        } else if (!setup.exec(QStringLiteral("PRAGMA quick_check")) || !setup.next()
                   || setup.value(0).toString() != QLatin1String("ok")) {
            // A query that ran supplies the check's own finding; one that failed supplies the
            // driver's error.
            fail(QStringLiteral("check"),
                 setup.isActive() ? setup.value(0).toString() : setup.lastError().text());
        } else if (setup.finish(); !setup.exec(kCreate)) {
            fail(QStringLiteral("create"), setup.lastError().text());
        } else {
            ok = true;
            // The daily expiry, as of the start.
            QSqlQuery stored(db);
            stored.prepare(kSelect);
            stored.bindValue(QStringLiteral(":key"), EXPIRE_TIME);
            bool number = false;
            const qint64 expireTime = stored.exec() && stored.next()
                ? stored.value(0).toString().toLongLong(&number)
                : 0;
            stored.finish();
            // Due when the marker is missing, not a number, zero or in the past. With now = 1000,
            // a stored 900 triggers the expiry while 1000 or 1500 does not.
            if (!number || expireTime == 0 || expireTime < now) {
                QSqlQuery expiry(db);
                // Failures from here on are reported but leave ok true: the file is sound, so the
                // cache can still be used.
                if (!expiry.exec(kDelete))
                    fail(QStringLiteral("expiry"), expiry.lastError().text());
                expiry.prepare(kReplace);
                expiry.bindValue(QStringLiteral(":key"), EXPIRE_TIME);
                expiry.bindValue(QStringLiteral(":value"), QString::number(now + DAY_MS));
                // The marker carries the expiring flag itself, so it has to be written after the
                // delete, which would otherwise remove it.
                expiry.bindValue(QStringLiteral(":expires"), 1);
                if (!expiry.exec())
                    fail(QStringLiteral("write"), expiry.lastError().text());
            }
        }
        // An active statement would keep the connection busy, so it is released before the close.
        setup = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool DBProxy::ready()
{
    // get() leaves the future invalid, so this block runs once and later calls just return m_open.
    // The first caller may block until the worker is done, and the logger runs on that caller's
    // thread.
    if (m_preparation.valid()) {
        const Preparation prepared = m_preparation.get();
        for (const QString &message : prepared.messages) {
            if (m_logger)
                m_logger(message);
        }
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
    // Unlike the WAL mode, which is stored in the file, this setting belongs to a connection and
    // must be made on this one.
    setup.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    m_get = QSqlQuery(db);
    m_set = QSqlQuery(db);
    m_delete = QSqlQuery(db);
    // All three statements must prepare; the first failure stops the chain and leaves the cache
    // closed.
    m_open = prepare(m_get, kSelect) && prepare(m_set, kReplace) && prepare(m_delete, kDelete);
    return m_open;
}

void DBProxy::closeFile()
{
    m_open = false;
    // The prepared statements hold the connection, so they are emptied before it is closed and
    // removed.
    m_get = QSqlQuery();
    m_set = QSqlQuery();
    m_delete = QSqlQuery();
    {
        // The false argument keeps the lookup from opening the database merely to close it.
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

// A null result means no entry, a closed cache or a failed read; an entry stored with empty text
// comes back empty but not null, so callers can tell the two apart with isNull().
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
    // Ends the read so that the statement holds no lock and can be bound again.
    m_get.finish();
    return value;
}

bool DBProxy::set(const QString &key, const QString &value, bool expires)
{
    if (!ready())
        return false;
    m_set.bindValue(QStringLiteral(":key"), key);
    // A null string would be bound as SQL NULL; storing empty text keeps the entry a text value.
    m_set.bindValue(QStringLiteral(":value"), value.isNull() ? QLatin1String("") : value);
    m_set.bindValue(QStringLiteral(":expires"), expires ? 1 : 0);
    if (!m_set.exec()) {
        report(QStringLiteral("write"), m_set.lastError().text());
        return false;
    }
    return true;
}

// Removes every row flagged as expiring, the old marker included, and then writes a new marker one
// DAY_MS ahead. Because set() comes last, the marker survives, and the next start leaves the rows
// alone until that time has passed.
void DBProxy::expire()
{
    if (!ready())
        return;
    if (!m_delete.exec())
        report(QStringLiteral("expiry"), m_delete.lastError().text());
    set(EXPIRE_TIME, QString::number(m_clock() + DAY_MS), true);
}
