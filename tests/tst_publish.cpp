/*
 * Runs the publishing tool as a separate process on a copy of the fixture content and judges it by
 * its exit code, its messages and the tree it writes under "7". init() prepares a new folder for
 * each test, publish() runs the tool, and published() and stamps() read the result back. Several
 * tests publish once for a baseline, change something, then publish again with --timestamp, which
 * replaces the clock by a known number. The tests expect exit code 0 for success, 1 for refused
 * content or folders, and 2 for unusable arguments.
 */
#include "platform/Json.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef VELMORA_PUBLISH_TOOL
// Lets the test compile when the build gives no tool path; init() then skips.
#define VELMORA_PUBLISH_TOOL ""
#endif

namespace {

const QString TOOL = QStringLiteral(VELMORA_PUBLISH_TOOL);

struct Run
{
    // Stays -1 when the tool crashed or did not finish, which matches none of the exit codes the
    // tests expect.
    int code = -1;
    QString out;
    QString err;
};

// Keeps each file's path relative to the source, so from/tracks/5.mp3 becomes to/tracks/5.mp3.
// Folders without files are not recreated.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        // QFile::copy does not create folders, so the parent must exist first.
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(source, target));
    }
}

// A file that cannot be opened reads as empty, so missing output appears as a failed comparison in
// the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is closed on return, so the bytes are written out before the tool is started.
    file.write(bytes);
}

QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

class TestPublish : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that each test gets a new directory from init() and loses it in
    // cleanup().
    QTemporaryDir *m_dir = nullptr;
    QString m_content;
    // init() sets this path but does not create the folder; that is left to the tool.
    QString m_out;

    // Options go before the two folders. The defaults suit a first publication with the timestamps
    // from the content.
    Run publish(const QStringList &extra = {})
    {
        Run run;
        QProcess process;
        process.start(TOOL, extra + QStringList {m_content, m_out});
        // On a timeout the partly filled Run is returned with code -1, and destroying the QProcess
        // ends the tool.
        if (!process.waitForFinished(30000))
            return run;
        // An exit code has no meaning after a crash, so the exit status is checked first.
        run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QJsonObject published(const QString &module) const
    {
        return Json::parse(
                   readAll(m_out + QStringLiteral("/7/") + module + QStringLiteral(".json")))
            .object();
    }

    // Maps each module name to its timestamp, as listed in the published package file.
    QJsonObject stamps() const
    {
        return published(QStringLiteral("QXPackage")).value("moduleTimeStamps").toObject();
    }

private Q_SLOTS:
    void init()
    {
        if (TOOL.isEmpty())
            QSKIP("velmora-publish is not built");
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_content = m_dir->filePath(QStringLiteral("content"));
        m_out = m_dir->filePath(QStringLiteral("server"));
        // Tests overwrite and delete content files, so they work on a copy and leave the fixtures
        // alone.
        copyTree(QStringLiteral(VELMORA_FIXTURES_DIR "/publish/content"), m_content);
    }
    void cleanup()
    {
        // Deleting null does nothing, so this also holds when init() left before making the
        // directory.
        delete m_dir;
        m_dir = nullptr;
    }

    void writesTreeWithDigests()
    {
        const Run run = publish();
        QCOMPARE(run.code, 0);
        const QString tree = m_out + QStringLiteral("/7/");
        // The digest is compared with the bytes that were actually published, so the JSON and the
        // file beside it must agree.
        QCOMPARE(published("QXHome").value("backgroundImageMD5").toString(),
                 md5(readAll(tree + "bg.png")));
        // "QXAlbum[1]" is one literal key, not an index into an array.
        const QJsonObject album = published("QXAlbums").value("QXAlbum[1]").toObject();
        QCOMPARE(album.value("artworkMD5").toString(), md5("cover"));
        QCOMPARE(album.value("purchaseLink").toString(), QStringLiteral("http://shop.example/1"));
        // The feed is JSON too, and its text may differ from the source once written, so the
        // digest must be that of the copy in the tree.
        QCOMPARE(published("QXShows").value("showsFeedMD5").toString(),
                 md5(readAll(tree + "QXShowsFeed.json")));
        QCOMPARE(published("QXApp").value("iconMD5").toString(), md5("icon"));
        QCOMPARE(readAll(tree + "tracks/5.mp3"), QByteArray("audio"));
        // First publication: the timestamps the maker gave.
        QCOMPARE(stamps().value("QXHome").toInteger(), 100);

        // The content server's text form: escaped slashes, line breaks kept inside strings.
        const QByteArray app = readAll(tree + "QXApp.json");
        // In JSON "\/" and "/" mean the same, so only the raw bytes can show which form was
        // written.
        QVERIFY(app.contains("\"qxconfig:\\/\\/\\/icon.png\""));
        // Strict JSON does not allow a raw line break inside a string. The next check makes sure
        // Json::parse still reads the value back unchanged.
        QVERIFY(app.contains("\"(10,\n20,30,1)\""));
        QCOMPARE(published("QXApp").value("backgroundColor").toString(),
                 QStringLiteral("(10,\n20,30,1)"));
    }

    void unchangedContentKeepsTimestamps()
    {
        QCOMPARE(publish().code, 0);
        const QByteArray before = readAll(m_out + "/7/QXPackage.json");
        // The clock is far from the original 100, so a stamp raised by mistake would be visible.
        const Run again = publish({"--timestamp", "5000"});
        QCOMPARE(again.code, 0);
        QVERIFY(!again.out.contains("raised"));
        QCOMPARE(readAll(m_out + "/7/QXPackage.json"), before);
    }

    void changesRaiseOnlyTheirModules_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<qint64>("raised");
        QTest::addRow("now is later") << "5000" << qint64(5000);
        // The clock says 50 but the tree already has 100, so a changed module gets 100 + 1 = 101.
        // A stamp must grow, or the change would look older than what was there.
        QTest::addRow("clock behind the tree") << "50" << qint64(101);
    }
    void changesRaiseOnlyTheirModules()
    {
        QFETCH(QString, now);
        QFETCH(qint64, raised);
        QCOMPARE(publish().code, 0);
        // Read before the second run, which overwrites these files.
        const QJsonObject albumBefore = published("QXAlbums").value("QXAlbum[1]").toObject();
        const QString feedBefore = published("QXShows").value("showsFeedMD5").toString();

        // QXHome.json itself stays the same; its module changes through the digest of the picture
        // it names.
        writeFile(m_content + "/bg.png", "a new background");
        QByteArray albums = readAll(m_content + "/QXAlbums.json");
        albums.replace("\"First\"", "\"First (Deluxe)\"");
        writeFile(m_content + "/QXAlbums.json", albums);
        QVERIFY(QFile::remove(m_content + "/tracks/5.mp3"));

        const Run run = publish({"--timestamp", now});
        QCOMPARE(run.code, 0);
        const QJsonObject after = stamps();
        QCOMPARE(after.value("QXHome").toInteger(), raised);
        QCOMPARE(after.value("QXAlbums").toInteger(), raised);
        // The modules that were not touched keep the stamp from the first publication.
        QCOMPARE(after.value("QXApp").toInteger(), 100);
        QCOMPARE(after.value("QXShows").toInteger(), 100);
        QCOMPARE(published("QXHome").value("backgroundImageMD5").toString(),
                 md5("a new background"));
        const QJsonObject albumAfter = published("QXAlbums").value("QXAlbum[1]").toObject();
        // Renaming the album must not disturb the digest of its artwork.
        QCOMPARE(albumAfter.value("artworkMD5"), albumBefore.value("artworkMD5"));
        QCOMPARE(albumAfter.value("name").toString(), QStringLiteral("First (Deluxe)"));
        QCOMPARE(published("QXShows").value("showsFeedMD5").toString(), feedBefore);
        // The tree mirrors the folder: a file taken out of it is gone from the server too.
        QVERIFY(!QFile::exists(m_out + "/7/tracks/5.mp3"));
    }

    void refusesBrokenContent_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::addRow("not JSON") << "QXHome.json" << QByteArray("{\"navigationBarTitle\": ")
                                  << "QXHome.json: not valid JSON";
        QTest::addRow("missing asset")
            << "QXHome.json" << QByteArray("{\"backgroundImageURL\": \"qxconfig:///gone.png\"}")
            << "QXHome.json: backgroundImageURL names a missing file: qxconfig:///gone.png";
        QTest::addRow("absolute path")
            << "QXHome.json"
            << QByteArray("{\"backgroundImageURL\": \"qxconfig://///etc/hostname\"}")
            << "QXHome.json: backgroundImageURL names a file outside the content folder";
        // From albums, two steps up lead to the folder above the content, where the test puts
        // x.png. The message must give the nested key as well.
        QTest::addRow("climbs out, nested")
            << "QXAlbums.json"
            << QByteArray("{\"QXAlbum[1]\": {\"artworkURL\": \"qxconfig:///albums/../../x.png\"}}")
            << "QXAlbums.json: QXAlbum[1].artworkURL names a file outside the content folder";
        QTest::addRow("listed module missing")
            << "QXPackage.json"
            << QByteArray("{\"moduleTimeStamps\": {\"QXApp\": 1, \"QXGone\": 1}}")
            << "QXPackage.json lists QXGone but QXGone.json is missing";
        QTest::addRow("module name leaves the folder")
            << "QXPackage.json" << QByteArray("{\"moduleTimeStamps\": {\"QX../x\": 1}}")
            << "QXPackage.json: not a module name: QX../x";
    }
    void refusesBrokenContent()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // A good tree must exist first, so the test can show that a refused run leaves it alone.
        QCOMPARE(publish().code, 0);
        const QByteArray package = readAll(m_out + "/7/QXPackage.json");
        // The file a climbing URL would name exists, so only the path itself is refused.
        writeFile(m_dir->filePath("x.png"), "outside");

        writeFile(m_content + '/' + file, text);
        const Run run = publish({"--timestamp", "5000"});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(readAll(m_out + "/7/QXPackage.json"), package);
        // Hidden entries are listed too, so a half-written working folder left beside "7" would be
        // found.
        QCOMPARE(QDir(m_out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList {"7"});
    }

    void refusesBadArguments()
    {
        QProcess inside;
        // Output inside the content folder would itself count as content on the next run, so the
        // tool must refuse before creating anything.
        inside.start(TOOL, {m_content, m_content + "/server"});
        QVERIFY(inside.waitForFinished(30000));
        QCOMPARE(inside.exitCode(), 1);
        QVERIFY(inside.readAllStandardError().contains("must not lie inside the content folder"));
        QVERIFY(!QFile::exists(m_content + "/server"));

        QProcess process;
        // With one folder missing the command line itself is wrong, hence 2 and not the 1 used for
        // refused content.
        process.start(TOOL, {m_content});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        process.start(TOOL, {"--timestamp", "soon", m_content, m_out});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
    }
};

// The tests start processes and read files, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
