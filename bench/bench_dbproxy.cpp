#include "CoreBenchmarkMain.h"
#include "model/DBProxy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 10,000 set then 10,000 get of 2 KB values through the feed cache, against the same statements
// and settings through the sqlite3 C API.
namespace {

constexpr int kEntries = 10000;

const QString &value()
{
    // Built once, on the first call. The text is ASCII, so its 2048 characters are also 2048 bytes
    // of UTF-8.
    static const QString text(2048, u'v');
    return text;
}

QString key(int i)
{
    return QStringLiteral("twitter_query_") + QString::number(i);
}

void BM_DBProxySetGet(benchmark::State &state)
{
    for (auto _ : state) {
        // Making the folder and the keys stays off the clock. Cleanup at the end of the body is
        // timed: db is destroyed first, then the folder holding its file.
        state.PauseTiming();
        QTemporaryDir dir;
        QStringList keys;
        for (int i = 0; i < kEntries; ++i)
            keys << key(i);
        state.ResumeTiming();
        DBProxy db(dir.path());
        for (const QString &k : std::as_const(keys))
            db.set(k, value());
        for (const QString &k : std::as_const(keys))
            benchmark::DoNotOptimize(db.get(k));
    }
}
BENCHMARK(BM_DBProxySetGet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void check(int rc, sqlite3 *db)
{
    // sqlite3_step succeeds with ROW or DONE, the other calls with OK.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

void BM_SqliteCApiSetGet(benchmark::State &state)
{
    const QByteArray text = value().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        QList<QByteArray> keys;
        for (int i = 0; i < kEntries; ++i)
            keys << key(i).toUtf8();
        const QByteArray file = dir.filePath(QStringLiteral("Velmora.db")).toUtf8();
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        check(sqlite3_open(file.constData(), &db), db);
        check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db);
        check(sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr), db);
        check(sqlite3_exec(db,
                           "CREATE TABLE IF NOT EXISTS data ('key' VARCHAR (255) NOT NULL PRIMARY "
                           "KEY DEFAULT \"\",'value' TEXT,'expires' INTEGER DEFAULT 0)",
                           nullptr, nullptr, nullptr),
              db);
        sqlite3_stmt *set = nullptr;
        sqlite3_stmt *get = nullptr;
        // Prepared once per iteration, so the SQL is parsed once for all 10,000 rows.
        check(sqlite3_prepare_v2(db,
                                 "REPLACE INTO data ('key', 'value', 'expires') VALUES (:key, "
                                 ":value, :expires)",
                                 -1, &set, nullptr),
              db);
        check(sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = :key", -1, &get, nullptr),
              db);
        for (const QByteArray &k : std::as_const(keys)) {
            // SQLITE_STATIC makes SQLite use these bytes without copying them, so they must stay
            // unchanged through the step; keys and text outlive both loops.
            sqlite3_bind_text(set, 1, k.constData(), int(k.size()), SQLITE_STATIC);
            sqlite3_bind_text(set, 2, text.constData(), int(text.size()), SQLITE_STATIC);
            sqlite3_bind_int(set, 3, 1);
            check(sqlite3_step(set), db);
            // A stepped statement accepts new bindings only after a reset.
            sqlite3_reset(set);
        }
        for (const QByteArray &k : std::as_const(keys)) {
            sqlite3_bind_text(get, 1, k.constData(), int(k.size()), SQLITE_STATIC);
            if (sqlite3_step(get) == SQLITE_ROW) {
                QString v
                    = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(get, 0)),
                                        sqlite3_column_bytes(get, 0));
                benchmark::DoNotOptimize(v);
            }
            sqlite3_reset(get);
        }
        // sqlite3_close fails with SQLITE_BUSY while a statement is still open.
        sqlite3_finalize(set);
        sqlite3_finalize(get);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_SqliteCApiSetGet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

VELMORA_CORE_BENCHMARK_MAIN()
