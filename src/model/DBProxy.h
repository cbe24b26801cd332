#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <future>

// The feed cache: a key/value table in "Velmora.db" in application storage. Entries stored
// with the expiring flag are deleted by the daily expiry, which runs only at construction.
// Opening, checking and expiring the file run on a worker beside the start, on a connection of
// its own; the first statement of the owner's thread waits for them.
class DBProxy
{
public:
    using Clock = std::function<qint64()>; // milliseconds since 1970
    using Logger = std::function<void(const QString &)>;

    static inline const QString FILE_NAME = QStringLiteral("Velmora.db");
    static inline const QString EXPIRE_TIME = QStringLiteral("expire_time");
    static constexpr qint64 DAY_MS = 86'400'000;

    explicit DBProxy(const QString &storageDir, Clock clock = {}, Logger logger = {});
    ~DBProxy();
    DBProxy(const DBProxy &) = delete;
    DBProxy &operator=(const DBProxy &) = delete;

    // The stored text, or a null QString when there is no entry or the cache failed.
    [[nodiscard]] QString get(const QString &key);
    bool set(const QString &key, const QString &value, bool expires = true);
    void expire();

    [[nodiscard]] bool isOpen() { return ready(); }
    [[nodiscard]] QString filePath() const { return m_path; }

private:
    struct Preparation
    {
        bool ok = false;
        QStringList messages; // logged by the owner's thread
    };
    [[nodiscard]] static Preparation prepareFile(const QString &path, const QString &connection,
                                                 qint64 now);
    [[nodiscard]] static bool setUpFile(const QString &path, const QString &connection, qint64 now,
                                        QStringList *messages);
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
    std::future<Preparation> m_preparation;
    bool m_open = false;
    QSqlQuery m_get;
    QSqlQuery m_set;
    QSqlQuery m_delete;
};
