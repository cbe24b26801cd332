/*
 * Checks how storage writes, copies and resolves files, by acting on real files in a temporary
 * folder and then reading back what is left on the disk. The two helpers plant and read files
 * without going through the storage code, so that a fault there can't hide itself. The disk tests
 * share one shape: plant a starting state, act through Storage, StorageBatch or FirstRunCopy, then
 * compare bytes, reported lists or the names left behind. Cleanup of staging files may still be
 * running when a write returns, so a test calls StorageBatch::waitForCleanup before it lists a
 * folder.
 */
#include "platform/DeferredFlush.h"
#include "platform/FirstRunCopy.h"
#include "platform/Storage.h"
#include "platform/StorageBatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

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
    // QVERIFY returns from the function it stands in, here only the helper: the test is marked as
    // failed, but the calling test runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lowers the largest file this process may write, as a full disk would; restored on leaving
// the scope. Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Ignored before the limit is lowered, because the signal's default action ends the
        // process. The old handler is kept for the destructor.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        // Only the soft limit changes. The hard limit keeps its value, which is what allows an
        // unprivileged process to raise the soft one again.
        lowered.rlim_cur = bytes;
        m_applied = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Undone in reverse order: the limit goes back first, so there is no moment with the low limit
    // in force and the signal deadly again.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the system refused the limit. A test has to check it, since without the limit a
    // large write would succeed and prove nothing.
    [[nodiscard]] bool applied() const { return m_applied; }

private:
    rlimit m_saved {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_applied = false;
};

} // namespace

class TestStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty "resolved" means that the name is refused.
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
        // One step down and two up from /base gives /a.json, outside the base.
        QTest::addRow("climbs out") << "albums/../../a.json"
                                    << "";
        QTest::addRow("parent") << ".."
                                << "";
        QTest::addRow("base itself") << "."
                                     << "";
        QTest::addRow("absolute") << "/etc/passwd"
                                  << "";
        // Resolves to /base2/a, which starts with the text "/base": a plain prefix comparison
        // without the separator would let it through.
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
        // "file" is planted below as a regular file, so no folder of that name can be made and
        // this entry has to fail.
        const QString blocked = dir.filePath("file/c.png");
        write(a, "old a");
        write(dir.filePath("file"), "a file, not a folder");
        // Left by a run that stopped before cleaning up.
        write(a + ".old~", "older a");
        QStringList failed;
        // The list names a.json twice. The last entry wins and the path is reported once, at that
        // later place, which gives {b, a}; the failure of c.png stops neither.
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

    // Most starts fetch what storage holds already: such a file is not written again (its
    // inode and time stay), and still counts as written.
    void fileHoldingTheBytesIsLeftAsItIs()
    {
        QTemporaryDir dir;
        const QString same = dir.filePath("same.json");
        const QString other = dir.filePath("other.json");
        const QString back = dir.filePath("back.json");
        write(same, "kept");
        write(other, "old");
        write(back, "as before");
        // Replacing a file by renaming another over it gives the path a new inode, so an equal
        // number shows that no such replacement took place.
        const auto inode = [](const QString &path) {
            struct stat info
            {
            };
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
        };
        const auto sameInode = inode(same);
        const auto backInode = inode(back);
        QStringList failed;
        // back.json is listed with new bytes and then with those it holds already. The last entry
        // counts, so nothing is replaced.
        const QStringList written = Storage::writeAll(
            {{same, "kept"}, {other, "new"}, {back, "changed"}, {back, "as before"}}, &failed);
        QCOMPARE(written, QStringList({same, other, back}));
        QVERIFY(failed.isEmpty());
        QCOMPARE(read(same), QByteArray("kept"));
        QCOMPARE(read(other), QByteArray("new"));
        QCOMPARE(read(back), QByteArray("as before"));
        QCOMPARE(inode(same), sameInode);
        QCOMPARE(inode(back), backInode);
        StorageBatch::waitForCleanup();
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({"back.json", "other.json", "same.json"}));
    }

    void writeFailingHalfWayKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addRow("batch") << true;
        QTest::addRow("single file") << false;
    }
    void writeFailingHalfWayKeepsTheOldFile()
    {
        QFETCH(bool, batch);
        QTemporaryDir dir;
        const QString big = dir.filePath("big.png");
        const QString small = dir.filePath("small.json");
        write(big, "old big");
        write(small, "old small");
        // 64 KiB against the 16 KiB limit set below: the write breaks off partway, while the nine
        // bytes of "new small" fit.
        const QByteArray bigBytes(64 * 1024, 'b');
        {
            // The inner braces lift the limit before the checks on the disk; a failed check that
            // returns early lifts it too, through the destructor.
            FileSizeLimit limit(16 * 1024);
            QVERIFY(limit.applied());
            if (batch) {
                QStringList failed;
                const QStringList written
                    = Storage::writeAll({{big, bigBytes}, {small, "new small"}}, &failed);
                QCOMPARE(written, QStringList({small}));
                QCOMPARE(failed, QStringList({big}));
            } else {
                QVERIFY(!Storage::writeFile(big, bigBytes));
                QVERIFY(Storage::writeFile(small, "new small"));
            }
        }
        QCOMPARE(read(big), QByteArray("old big"));
        QCOMPARE(read(small), QByteArray("new small"));
        StorageBatch::waitForCleanup();
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList({"big.png", "small.json"}));
    }

    // The first run's copy: whole or absent where it belongs, marked as unflushed until its
    // flush is done, and made again over a copy whose flush never happened.
    void firstRunCopyIsMarkedUntilFlushed()
    {
        QTemporaryDir dir;
        write(dir.filePath("from/QXApp.json"), "{}");
        write(dir.filePath("from/albums/1.png"), "png");
        // What a copy stopped halfway would have left.
        write(dir.filePath("to.part~/stale"), "x");
        FirstRunCopy copy(dir.filePath("from"), dir.filePath("to"));
        QVERIFY(copy.needed());
        QVERIFY(copy.copy());
        QCOMPARE(read(dir.filePath("to/albums/1.png")), QByteArray("png"));
        QCOMPARE(read(dir.filePath("to/QXApp.json")), QByteArray("{}"));
        QVERIFY(!QFile::exists(dir.filePath("to/stale")));
        QVERIFY(!QFile::exists(dir.filePath("to.part~")));
        QVERIFY(QFile::exists(copy.markerFile()));
        // The copy is complete, yet the marker alone keeps it needed: its bytes may not have
        // reached the disk.
        QVERIFY(copy.needed());

        // Killed before the flush: the next start copies again over what it finds.
        write(dir.filePath("to/QXApp.json"), "");
        // The second copy must replace the whole folder, not merge into it, or this file would
        // survive.
        write(dir.filePath("to/left-over"), "x");
        QVERIFY(copy.copy());
        QCOMPARE(read(dir.filePath("to/QXApp.json")), QByteArray("{}"));
        QVERIFY(!QFile::exists(dir.filePath("to/left-over")));

        QVERIFY(copy.flush());
        QVERIFY(!QFile::exists(copy.markerFile()));
        QVERIFY(!copy.needed());
        QVERIFY(!FirstRunCopy(dir.filePath("nothing"), dir.filePath("other")).copy());
    }

    // Files replaced in the first run's copy before its flush are left to that flush: it waits
    // for the renames under way, and a batch staged before it but committed after still
    // replaces its file, flushing it itself.
    void copyFlushTakesInTheFilesReplacedBeforeIt()
    {
        QTemporaryDir dir;
        write(dir.filePath("from/QXApp.json"), "{}");
        write(dir.filePath("from/QXHome.json"), "{}");
        FirstRunCopy copy(dir.filePath("from"), dir.filePath("to"));
        QVERIFY(copy.copy());
        const QString app = dir.filePath("to/QXApp.json");
        const QString home = dir.filePath("to/QXHome.json");
        // Files inside the copy are covered until its flush; the source files and the copy's own
        // folder are not.
        QVERIFY(DeferredFlush::covers(app));
        QVERIFY(!DeferredFlush::covers(dir.filePath("from/QXApp.json")));
        QVERIFY(!DeferredFlush::covers(dir.filePath("to")));

        StorageBatch before;
        before.add(app, "app");
        QCOMPARE(before.commit(), QStringList({app}));
        StorageBatch staged;
        staged.add(home, "home");

        // Stands for a rename still under way. The optional lets it end at a chosen point, by
        // reset(), instead of at the end of the scope.
        std::optional<DeferredFlush::Renames> renames(std::in_place);
        std::atomic<bool> flushed {false};
        std::thread flush([&] { flushed = copy.flush(); });
        QTest::qWait(50);
        QVERIFY(QFile::exists(copy.markerFile()));
        // Has to come before join(): the flush waits for this object, so the two threads would
        // otherwise wait for each other.
        renames.reset();
        flush.join();
        QVERIFY(flushed);
        QVERIFY(!QFile::exists(copy.markerFile()));
        QVERIFY(!DeferredFlush::covers(home));

        QCOMPARE(staged.commit(), QStringList({home}));
        QCOMPARE(read(app), QByteArray("app"));
        QCOMPARE(read(home), QByteArray("home"));
        StorageBatch::waitForCleanup();
        QCOMPARE(QDir(dir.filePath("to")).entryList(QDir::Files),
                 QStringList({"QXApp.json", "QXHome.json"}));
    }

    // Links planted in storage: a name that leads through one out of storage is refused, and a
    // link at a staging name is replaced, not written through.
    void linksNeverLeadOutOfStorage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");
        QTest::addRow("folder link") << "base/lyrics"
                                     << "lyrics/1.html";
        QTest::addRow("file link") << "base/QXHome.json"
                                   << "QXHome.json";
        QTest::addRow("dangling link") << "base/gone"
                                       << "gone/1.html";
    }
    void linksNeverLeadOutOfStorage()
    {
        QFETCH(QString, link);
        QFETCH(QString, name);
        QTemporaryDir dir;
        write(dir.filePath("outside/1.html"), "outside");
        write(dir.filePath("outside/QXHome.json"), "outside");
        write(dir.filePath("base/a.json"), "inside");
        // "gone/1.html" gets a target that doesn't exist, "lyrics/1.html" the outside folder, and
        // "QXHome.json", which has no slash, the outside file.
        const QString target = name.startsWith("gone") ? dir.filePath("nowhere")
            : name.contains(u'/')                      ? dir.filePath("outside")
                                                       : dir.filePath("outside/QXHome.json");
        QVERIFY(QFile::link(target, dir.filePath(link)));
        QCOMPARE(Storage::confine(dir.filePath("base"), name), QString());
        // An ordinary name beside the link still resolves, so the refusal comes from the link and
        // not from the base.
        QCOMPARE(Storage::confine(dir.filePath("base"), "a.json"), dir.filePath("base/a.json"));
        QCOMPARE(read(dir.filePath("outside/1.html")), QByteArray("outside"));
    }

    void stagingNeitherFollowsLinksNorOutlivesAStart()
    {
        QTemporaryDir dir;
        write(dir.filePath("outside.txt"), "outside");
        const QString target = dir.filePath("base/a.json");
        QVERIFY(QDir().mkpath(dir.filePath("base")));
        // The link sits at the staging name for a.json. Opening it for writing would overwrite
        // outside.txt through the link.
        QVERIFY(QFile::link(dir.filePath("outside.txt"), target + ".part~"));
        QStringList failed;
        QCOMPARE(Storage::writeAll({{target, "new"}}, &failed), QStringList({target}));
        QCOMPARE(read(target), QByteArray("new"));
        QCOMPARE(read(dir.filePath("outside.txt")), QByteArray("outside"));

        // What killed runs leave behind, also a link at a staging name.
        write(dir.filePath("base/b.png.part~"), "half");
        write(dir.filePath("base/deep/c.png.part2~"), "half");
        write(dir.filePath("base/deep/c.png.old~"), "old");
        write(dir.filePath("base.part~/d"), "half a copy");
        QVERIFY(QFile::link(dir.filePath("outside.txt"), dir.filePath("base/e.part~")));
        write(dir.filePath("base/keep~me.png"), "kept");
        StorageBatch::waitForCleanup();
        // The five are b.png.part~, c.png.part2~, c.png.old~, the link e.part~ and the folder
        // base.part~ beside the base, which counts once. keep~me.png has its tilde in the middle
        // and stays.
        QCOMPARE(Storage::sweepStaging(dir.filePath("base")), 5);
        QCOMPARE(read(dir.filePath("outside.txt")), QByteArray("outside"));
        QVERIFY(!QFile::exists(dir.filePath("base.part~")));
        QDirIterator it(dir.filePath("base"), QDir::Files | QDir::System | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QStringList left;
        while (it.hasNext())
            left << QDir(dir.filePath("base")).relativeFilePath(it.next());
        left.sort();
        QCOMPARE(left, QStringList({"a.json", "keep~me.png"}));
    }
};

// Runs on a QCoreApplication, as these tests need an event loop but no display.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
