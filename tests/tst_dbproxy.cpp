/*
 * Checks a key-value cache kept in an SQLite file: storing, daily expiry, lazy opening, and
 * recovery from a damaged file or a full disk. Every test gets its own temporary folder, a clock
 * it moves by setting m_now, and a list that collects the cache's log lines. open() starts a cache
 * on that folder, so destroying one and opening another plays a restart. What the cache wrote is
 * read back through get(), or through scalar() on a separate connection.
 */
#include "model/DBProxy.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An arbitrary fixed time in the unit of DBProxy::DAY_MS, so expected expiry times can be computed
// exactly.
constexpr qint64 kStart = 1'700'000'000'000;

// Reads the file behind the cache's back, on a connection of its own.
QVariant scalar(const QString &file, const QString &statement)
{
    // Stays invalid when the file does not open, the statement fails or no row comes back; toInt()
    // then gives 0 and toString() an empty string.
    QVariant result;
    {
        // The inner scope destroys the query and the database handle before removeDatabase(),
        // which otherwise warns that the connection is still in use. SQLite creates a missing file
        // on open, so a probe cannot tell whether the cache made it.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(statement) && query.next())
                result = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return result;
}

} // namespace

class TestDBProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_now = kStart;
        m_log.clear();
    }

    void firstStartCreatesTableAndExpiry()
    {
        auto db = open();
        QVERIFY(db->isOpen());
        QCOMPARE(db->filePath(), m_dir->filePath(QStringLiteral("Velmora.db")));
        // SQLite keeps the text of the CREATE statement, so even a change of quotes or spacing in
        // it fails here.
        QCOMPARE(
            scalar(db->filePath(), "SELECT sql FROM sqlite_master WHERE name = 'data'").toString(),
            QStringLiteral("CREATE TABLE data ('key' VARCHAR (255) NOT NULL PRIMARY KEY DEFAULT "
                           "\"\",'value' TEXT,'expires' INTEGER DEFAULT 0)"));
        QCOMPARE(db->get(QStringLiteral("expire_time")), QString::number(kStart + DBProxy::DAY_MS));
        QVERIFY(db->get(QStringLiteral("never stored")).isNull());
        QVERIFY(m_log.isEmpty());
    }

    void setReplacesValueAndFlag()
    {
        auto db = open();
        QVERIFY(db->set(QStringLiteral("twitter_a"), QStringLiteral("one"), true));
        QVERIFY(db->set(QStringLiteral("twitter_a"), QStringLiteral("two"), false));
        QVERIFY(db->set(QStringLiteral("empty"), QString()));
        QCOMPARE(db->get(QStringLiteral("twitter_a")), QStringLiteral("two"));
        // A null string comes back as non-null, which leaves a null answer to mean that the key
        // has no row.
        QVERIFY(!db->get(QStringLiteral("empty")).isNull());
        db.reset();
        QCOMPARE(scalar(file(), "SELECT expires FROM data WHERE key = 'twitter_a'").toInt(), 0);
        // The three rows are expire_time, twitter_a and empty; the second set() of twitter_a added
        // none.
        QCOMPARE(scalar(file(), "SELECT count(*) FROM data").toInt(), 3);
    }

    void expiryOnlyAfterStoredTime_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<bool>("expired");
        QTest::addRow("same day") << DBProxy::DAY_MS - 1 << false;
        QTest::addRow("at the stored time") << DBProxy::DAY_MS << false;
        QTest::addRow("next day") << DBProxy::DAY_MS + 1 << true;
    }
    void expiryOnlyAfterStoredTime()
    {
        QFETCH(qint64, later);
        QFETCH(bool, expired);
        {
            auto db = open();
            db->set(QStringLiteral("youtube_x"), QStringLiteral("feed"));
            db->set(QStringLiteral("kept"), QStringLiteral("always"), false);
        }
        m_now = kStart + later;
        auto db = open();
        QCOMPARE(db->get(QStringLiteral("youtube_x")).isNull(), expired);
        QCOMPARE(db->get(QStringLiteral("kept")), QStringLiteral("always"));
        // Expiry needs a clock strictly past the stored time: at exactly DAY_MS the feed stays,
        // one later it goes. The next time is then counted from the new start, not from the old
        // expiry time.
        const qint64 next = expired ? m_now + DBProxy::DAY_MS : kStart + DBProxy::DAY_MS;
        QCOMPARE(db->get(QStringLiteral("expire_time")), QString::number(next));
    }

    // The file is opened and expired ahead of need or by the first statement; what that
    // statement finds is the expiry as of the construction, however late it comes.
    void expiryIsAsOfTheStart()
    {
        {
            auto db = open();
            db->set(QStringLiteral("youtube_x"), QStringLiteral("feed"));
        }
        m_now = kStart + DBProxy::DAY_MS + 1;
        const qint64 started = m_now;
        auto db = open();
        // The clock moves three hours between construction and first statement. Reading it only
        // when the file is opened would store an expiry three hours too late.
        m_now += 3 * 3600 * 1000;
        QVERIFY(db->get(QStringLiteral("youtube_x")).isNull());
        QCOMPARE(db->get(QStringLiteral("expire_time")),
                 QString::number(started + DBProxy::DAY_MS));
        // A statement of the owner's writes in the same file.
        QVERIFY(db->set(QStringLiteral("kept"), QStringLiteral("v"), false));
        db.reset();
        QCOMPARE(scalar(file(), "SELECT value FROM data WHERE key = 'kept'").toString(), "v");
    }

    // Nothing touches the file until it is asked for: ahead of need on a worker, or by the
    // first statement.
    void opensOnlyWhenAsked()
    {
        auto db = open();
        // The wait gives an unwanted background open time to show itself. After prepareAhead() the
        // file is polled for, since a worker creates it; get() may arrive while that worker is
        // still busy.
        QTest::qWait(50);
        QVERIFY(!QFileInfo::exists(file()));
        db->prepareAhead();
        QTRY_VERIFY(QFileInfo::exists(file()));
        QCOMPARE(db->get(QStringLiteral("expire_time")), QString::number(kStart + DBProxy::DAY_MS));
    }

    void brokenExpiryTimeRunsExpiry()
    {
        {
            auto db = open();
            // A value that is no number counts as due, so the row below goes although the clock
            // has not moved.
            db->set(QStringLiteral("expire_time"), QStringLiteral("soon"));
            db->set(QStringLiteral("photos_flickr_meta_1"), QStringLiteral("{}"));
        }
        auto db = open();
        QVERIFY(db->get(QStringLiteral("photos_flickr_meta_1")).isNull());
    }

    void keysAreBoundNotSpliced()
    {
        auto db = open();
        // Spliced into a statement, the quote would end the literal and the condition would read
        // key = 'twitter_' OR '1'='1', true for every row; get() would then answer with another
        // key's value.
        const QString key = QStringLiteral("twitter_' OR '1'='1");
        db->set(QStringLiteral("other"), QStringLiteral("secret"));
        QVERIFY(db->get(key).isNull());
        db->set(key, QStringLiteral("mine"));
        QCOMPARE(db->get(key), QStringLiteral("mine"));
        QCOMPARE(db->get(QStringLiteral("other")), QStringLiteral("secret"));
    }

    void unopenableCacheIsLoggedAndAnswersNull()
    {
        // A file where the storage folder should be: nothing can be created inside it.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
        QFile(blocked).open(QIODevice::WriteOnly);
        DBProxy db(
            blocked, [this] { return m_now; }, [this](const QString &t) { m_log << t; });
        // Three calls fail on the same cache, but only the failed opening is logged, once.
        QVERIFY(!db.isOpen());
        QVERIFY(!db.set(QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(db.get(QStringLiteral("k")).isNull());
        QCOMPARE(m_log.size(), 1);
        QVERIFY(m_log.first().startsWith(QStringLiteral("Feed cache open failed")));
    }

    void damagedFileIsMovedAsideAndMadeAnew_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("garbage") << QByteArray(5000, 'g');
        // Empty bytes tell the test to build a real cache file and cut it in half.
        QTest::addRow("truncated") << QByteArray();
    }
    void damagedFileIsMovedAsideAndMadeAnew()
    {
        QFETCH(QByteArray, bytes);
        QByteArray damaged = bytes;
        if (damaged.isEmpty()) {
            {
                auto db = open();
                for (int i = 0; i < 200; ++i)
                    db->set(QStringLiteral("k%1").arg(i), QString(500, u'v'));
            }
            // A leftover write-ahead log could supply pages that the cut removes, so it goes
            // first.
            QFile::remove(file() + "-wal");
            QFile whole(file());
            QVERIFY(whole.open(QIODevice::ReadOnly));
            damaged = whole.readAll();
            damaged.truncate(damaged.size() / 2);
        }
        {
            QFile out(file());
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(damaged);
        }
        m_log.clear();
        auto db = open();
        QVERIFY(db->isOpen());
        QVERIFY(db->set(QStringLiteral("twitter_a"), QStringLiteral("fresh")));
        QCOMPARE(db->get(QStringLiteral("twitter_a")), QStringLiteral("fresh"));
        const QStringList aside
            = QDir(m_dir->path()).entryList({QStringLiteral("Velmora.db.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(m_log.filter(QStringLiteral("Feed cache damaged: moved aside to ")).size(), 1);
        // The next start finds a sound file and moves nothing.
        db.reset();
        m_log.clear();
        QCOMPARE(open()->get(QStringLiteral("twitter_a")), QStringLiteral("fresh"));
        QVERIFY(m_log.isEmpty());
    }

    // The daily expiry compacts the file when it frees more than half of it.
    void expiryFreeingMostOfTheFileShrinksIt_data()
    {
        QTest::addColumn<int>("expiring");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("shrinks");
        // Here 200 of 210 equal rows expire, about 95 percent of the data; in the next row 40 of
        // 200, or 20 percent. SQLite keeps freed pages in the file, so without compaction the size
        // stays exactly the same.
        QTest::addRow("a day's rows gone") << 200 << 10 << true;
        QTest::addRow("most rows kept") << 40 << 160 << false;
    }
    void expiryFreeingMostOfTheFileShrinksIt()
    {
        QFETCH(int, expiring);
        QFETCH(int, kept);
        QFETCH(bool, shrinks);
        {
            auto db = open();
            for (int i = 0; i < expiring; ++i)
                QVERIFY(db->set(QStringLiteral("feed%1").arg(i), QString(5000, u'x'), true));
            for (int i = 0; i < kept; ++i)
                QVERIFY(db->set(QStringLiteral("kept%1").arg(i), QString(5000, u'k'), false));
        }
        // Measured with the cache closed, so that its writes have reached the main file.
        const qint64 before = QFileInfo(file()).size();
        m_now += DBProxy::DAY_MS + 1;
        {
            auto db = open();
            QVERIFY(db->get(QStringLiteral("feed0")).isNull());
            QCOMPARE(db->get(QStringLiteral("kept0")), QString(5000, u'k'));
        }
        const qint64 after = QFileInfo(file()).size();
        QVERIFY2(shrinks ? after * 2 < before : after == before,
                 qPrintable(QStringLiteral("%1 -> %2 bytes").arg(before).arg(after)));
        QVERIFY(m_log.isEmpty());
    }

    // A full disk is not damage: the file stays and is read, writes are skipped with one line
    // and resume once there is space.
    void fullDiskKeepsTheCache()
    {
        {
            auto db = open();
            for (int i = 0; i < 20; ++i)
                QVERIFY(db->set(QStringLiteral("k%1").arg(i), QString(500, u'v')));
        }
        m_log.clear();
        // The file may not grow past the pages it has: the disk is full.
        auto db = std::make_unique<DBProxy>(
            m_dir->path(), [this] { return m_now; }, [this](const QString &t) { m_log << t; }, 1);
        QVERIFY(db->isOpen());
        QCOMPARE(db->get(QStringLiteral("k3")), QString(500, u'v'));
        QVERIFY(!db->set(QStringLiteral("big"), QString(100'000, u'b')));
        QVERIFY(db->isFull());
        QVERIFY(!db->set(QStringLiteral("big2"), QString(100'000, u'b')));
        QVERIFY(!db->set(QStringLiteral("big3"), QString(100'000, u'b')));
        QCOMPARE(m_log.size(), 1);
        QVERIFY2(m_log.first().contains(QLatin1String("writes are skipped")),
                 qPrintable(m_log.first()));
        QCOMPARE(db->get(QStringLiteral("k3")), QString(500, u'v'));
        QVERIFY(QDir(m_dir->path()).entryList({QStringLiteral("Velmora.db.damaged-*")}).isEmpty());

        // Space returns.
        db->setPageLimit(0);
        // A write that succeeds ends the full state and logs the second line; lifting the limit
        // alone is not what the test relies on.
        QVERIFY(db->set(QStringLiteral("big"), QString(100'000, u'b')));
        QVERIFY(!db->isFull());
        QCOMPARE(m_log.size(), 2);
        QVERIFY(m_log.last().startsWith(QLatin1String("Feed cache writes resume")));

        // The next start is a normal one.
        db.reset();
        m_log.clear();
        auto next = open();
        QCOMPARE(next->get(QStringLiteral("big")), QString(100'000, u'b'));
        QCOMPARE(next->get(QStringLiteral("k19")), QString(500, u'v'));
        QVERIFY(m_log.isEmpty());
    }

private:
    std::unique_ptr<DBProxy> open()
    {
        // The clock callback reads m_now at each call, so changing it also affects a cache that is
        // already running. Constructing the cache does not touch the file yet.
        return std::make_unique<DBProxy>(
            m_dir->path(), [this] { return m_now; }, [this](const QString &t) { m_log << t; });
    }
    QString file() const { return m_dir->filePath(QStringLiteral("Velmora.db")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    qint64 m_now = kStart;
    QStringList m_log;
};

QTEST_GUILESS_MAIN(TestDBProxy)
#include "tst_dbproxy.moc"
