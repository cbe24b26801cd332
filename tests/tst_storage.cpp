#include "platform/Storage.h"
#include "platform/StorageBatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void confine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resolved");
        QTest::addRow("plain") << "a.json"
                               << "/base/a.json";
        QTest::addRow("folder") << "albums/7.png"
                                << "/base/albums/7.png";
        QTest::addRow("dot inside") << "albums/../a.json"
                                    << "/base/a.json";
        QTest::addRow("climbs out") << "albums/../../a.json"
                                    << "";
        QTest::addRow("parent") << ".."
                                << "";
        QTest::addRow("base itself") << "."
                                     << "";
        QTest::addRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::addRow("sibling with same prefix") << "../base2/a"
                                                  << "";
        QTest::addRow("empty") << ""
                               << "";
    }
    void confine()
    {
        QFETCH(QString, name);
        QFETCH(QString, resolved);
        QCOMPARE(Storage::confine(QStringLiteral("/base"), name), resolved);
    }

    void writeAllReplacesEveryFileAndReportsFailures()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.json");
        const QString b = dir.filePath("deep/er/b.png");
        const QString blocked = dir.filePath("file/c.png");
        write(a, "old a");
        write(dir.filePath("file"), "a file, not a folder");
        // Left by a run that stopped before cleaning up.
        write(a + ".old~", "older a");
        QStringList failed;
        const QStringList written = Storage::writeAll(
            {{a, "first a"}, {blocked, "c"}, {b, "new b"}, {a, "new a"}}, &failed);
        QCOMPARE(written, QStringList({b, a}));
        QCOMPARE(failed, QStringList({blocked}));
        QCOMPARE(read(a), QByteArray("new a"));
        QCOMPARE(read(b), QByteArray("new b"));
        StorageBatch::waitForCleanup();
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({"a.json", "file"}));
    }

    void copyDirectoryReplacesAnAbandonedCopy()
    {
        QTemporaryDir dir;
        write(dir.filePath("from/QXApp.json"), "{}");
        write(dir.filePath("from/albums/1.png"), "png");
        // What a copy stopped halfway would have left.
        write(dir.filePath("to.part~/stale"), "x");
        QVERIFY(Storage::copyDirectory(dir.filePath("from"), dir.filePath("to")));
        QCOMPARE(read(dir.filePath("to/albums/1.png")), QByteArray("png"));
        QVERIFY(!QFile::exists(dir.filePath("to/stale")));
        QVERIFY(!QFile::exists(dir.filePath("to.part~")));
        QCOMPARE(read(dir.filePath("to/QXApp.json")), QByteArray("{}"));
        QVERIFY(!Storage::copyDirectory(dir.filePath("nothing"), dir.filePath("other")));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
