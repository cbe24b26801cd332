#include "model/DBProxy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

#include <atomic>

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS data ('key' VARCHAR (255) NOT NULL PRIMARY KEY DEFAULT \"\","
    "'value' TEXT,'expires' INTEGER DEFAULT 0)");
const QString kSelect = QStringLiteral("SELECT value FROM data WHERE key = :key");
const QString kReplace = QStringLiteral(
    "REPLACE INTO data ('key', 'value', 'expires') VALUES (:key, :value, :expires)");
const QString kDelete = QStringLiteral("DELETE FROM data WHERE expires = 1");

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
    QDir().mkpath(storageDir);
    // A damaged file would leave the cache off at every start: it is kept aside, for a look,
    // and the cache starts empty.
    if (!openFile() && QFileInfo::exists(m_path)) {
        closeFile();
        const QString aside = m_path + QStringLiteral(".damaged-")
            + QString::number(QDateTime::currentMSecsSinceEpoch());
        QFile::remove(m_path + QStringLiteral("-wal"));
        QFile::remove(m_path + QStringLiteral("-shm"));
        if (QFile::rename(m_path, aside)) {
            if (m_logger)
                m_logger(QStringLiteral("Feed cache damaged: moved aside to ") + aside
                         + QStringLiteral(" and made anew"));
            openFile();
        }
    }
    if (!m_open)
        return;

    bool ok = false;
    const qint64 expireTime = get(EXPIRE_TIME).toLongLong(&ok);
    if (!ok || expireTime == 0 || expireTime < m_clock())
        expire();
}

DBProxy::~DBProxy()
{
    closeFile();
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
    // A cache may lose its last writes on power loss but never its consistency.
    if (!setup.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        report(QStringLiteral("open"), setup.lastError().text());
        return false;
    }
    setup.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (!setup.exec(QStringLiteral("PRAGMA quick_check")) || !setup.next()
        || setup.value(0).toString() != QLatin1String("ok")) {
        report(QStringLiteral("check"),
               setup.isActive() ? setup.value(0).toString() : setup.lastError().text());
        return false;
    }
    setup.finish();
    if (!setup.exec(kCreate)) {
        report(QStringLiteral("create"), setup.lastError().text());
        return false;
    }
    m_get = QSqlQuery(db);
    m_set = QSqlQuery(db);
    m_delete = QSqlQuery(db);
    m_open = prepare(m_get, kSelect) && prepare(m_set, kReplace) && prepare(m_delete, kDelete);
    return m_open;
}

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

void DBProxy::report(const QString &what, const QString &error)
{
    if (m_logger)
        m_logger(QStringLiteral("Feed cache ") + what + QStringLiteral(" failed (") + m_path
                 + QStringLiteral("): ") + error);
}

QString DBProxy::get(const QString &key)
{
    if (!m_open)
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
    m_get.finish();
    return value;
}

bool DBProxy::set(const QString &key, const QString &value, bool expires)
{
    if (!m_open)
        return false;
    m_set.bindValue(QStringLiteral(":key"), key);
    m_set.bindValue(QStringLiteral(":value"), value.isNull() ? QLatin1String("") : value);
    m_set.bindValue(QStringLiteral(":expires"), expires ? 1 : 0);
    if (!m_set.exec()) {
        report(QStringLiteral("write"), m_set.lastError().text());
        return false;
    }
    return true;
}

void DBProxy::expire()
{
    if (!m_open)
        return;
    if (!m_delete.exec())
        report(QStringLiteral("expiry"), m_delete.lastError().text());
    set(EXPIRE_TIME, QString::number(m_clock() + DAY_MS), true);
}
