/*
 * Drives a Model through complete starts and compares what each leaves behind: files in storage,
 * entries in the SyncReport, log lines and the ordered list of milestone events. SyncFixture
 * supplies the install, storage and server folders and builds the Model, while DemoBackend serves
 * the content over HTTP. The common path is a first start() that fills storage, an edit of the
 * server folder, then a second start() whose effects are checked. Most modules are fetched only
 * when their server stamp rises, so tests pair editServerModule() with setServerStamp(). The last
 * tests run the built app as a child process on the same folders, and two of them kill it and then
 * let a start in this process repair the storage.
 */
#include "DemoBackend.h"
#include "SyncFixture.h"
#include "platform/LoaderQueue.h"
#include "platform/StorageBatch.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {

// Gives the digest as 32 lowercase hex characters. Tests put it in the "...MD5" fields of a
// module, so it must be taken from exactly the bytes written to the server folder.
QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Short names for the milestones compared with m_fx->events. A start usually gives kLocal twice,
// for the first local load and the final one, then kData and kContent; kRemote comes before
// kContent when an asset was fetched or failed.
const QString kLocal = Model::LOCAL_DATA_LOADED;
const QString kData = Model::DATA_LOADED;
const QString kRemote = Model::REMOTE_CONTENT_LOADED;
const QString kContent = Model::CONTENT_LOADED;
using Outcome = SyncReport::Outcome;

} // namespace

// Whole synchronisations against the demo content server (nginx on loopback).
class TestModelSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // storage or server edits left by another.
    void init()
    {
        // The fixture comes first because the backend is given two of its folders.
        m_fx = std::make_unique<SyncFixture>();
        m_backend = std::make_unique<DemoBackend>(m_fx->root() + "/nginx", m_fx->wwwDir());
        if (!m_backend->start())
            QSKIP(qPrintable("demo backend did not start: " + m_backend->error()));
        // Set before a test makes its Model, since init() itself makes none.
        m_fx->settings.contentServer = m_backend->contentServer();
    }
    void cleanup()
    {
        // The backend goes before the fixture that owns the folders it was given.
        m_backend.reset();
        m_fx.reset();
    }

    void firstRunWithNothingNewer()
    {
        QVERIFY(m_fx->start());
        const QStringList log = m_fx->logTexts();
        // Compared by position, so a line logged before these three would shift them and fail the
        // test.
        QCOMPARE(log.mid(0, 3), QStringList({"", "----------------------------", "Starting App"}));
        QCOMPARE(log.at(3), "--- First Run - copying to " + m_fx->storageAssets());
        QVERIFY(QFile::exists(m_fx->storageAssets() + "albums/7-cover.png"));
        const SyncReport report = m_fx->model->syncReport();
        QVERIFY(report.firstRun);
        QCOMPARE(report.serverChecks, 1);
        // The shows module and the package are fetched and written on every check.
        QCOMPARE(report.modulesWith(Outcome::Fetched), QStringList({"QXShows", "QXPackage"}));
        QCOMPARE(report.modulesWith(Outcome::Kept).size(), 5);
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData, kContent}));
        // Every asset was compared and none changed.
        QCOMPARE(report.assets, QList<SyncReport::Entry>());
        // Only the keys are compared here; finalLoadReadsOnlyWhatTheCheckChanged() compares the
        // contents as well.
        QCOMPARE(m_fx->model->oldModules().keys(), m_fx->model->modules().keys());
        QCOMPARE(m_fx->model->app().value("longName").toString(), QStringLiteral("Nova Vale"));

        // A second start copies nothing.
        m_fx->clearLog();
        // The log was cleared first, otherwise the copy line of the first start would still be
        // found below.
        QVERIFY(m_fx->start());
        QVERIFY(m_fx->logStartingWith("--- First Run").isEmpty());
        QVERIFY(!m_fx->model->syncReport().firstRun);
    }

    // The final load reads storage again only when the check changed a file in it; otherwise it
    // keeps exactly what the first local load held.
    void finalLoadReadsOnlyWhatTheCheckChanged_data()
    {
        QTest::addColumn<QString>("title"); // the served shows module's, empty for unchanged
        QTest::addRow("nothing changed") << QString();
        QTest::addRow("shows module changed") << QStringLiteral("Served");
    }
    void finalLoadReadsOnlyWhatTheCheckChanged()
    {
        QFETCH(QString, title);
        QVERIFY(m_fx->start());
        const QMap<QString, QVariantMap> before = m_fx->model->modules();
        if (!title.isEmpty()) {
            // No stamp is raised: the shows module is fetched on every check, so the new title
            // alone makes the stored file change.
            m_fx->editServerModule("QXShows",
                                   [&](QJsonObject &o) { o.insert("navigationBarTitle", title); });
        }
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        // The second kLocal is sent even when the final load reads nothing, so the events are the
        // same for both rows. The log lines below tell them apart: one local load and one "storage
        // unchanged" line, or two loads and none.
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData, kContent}));
        QCOMPARE(m_fx->logStartingWith("-- loading local metadata --").size(),
                 title.isEmpty() ? 1 : 2);
        QCOMPARE(m_fx->logStartingWith("-- storage unchanged").size(), title.isEmpty() ? 1 : 0);
        // The insert below detaches this copy, so "before" keeps the old title and can still be
        // compared with oldModules().
        QMap<QString, QVariantMap> expected = before;
        if (!title.isEmpty())
            expected["shows"].insert("navigationBarTitle", title);
        QCOMPARE(m_fx->model->modules(), expected);
        QCOMPARE(m_fx->model->oldModules(), before);
    }

    void writtenModulesAreAsciiAndKeepEveryCharacter()
    {
        // Covers characters of two, three and four bytes in UTF-8. The last lies beyond U+FFFF, so
        // in JSON kept to ASCII it needs an escaped surrogate pair, D83C DFB5.
        const QString title = QStringLiteral("Caf\u00e9 \u2603 \U0001F3B5 a/b");
        m_fx->editServerModule("QXShows",
                               [&](QJsonObject &o) { o.insert("navigationBarTitle", title); });
        QVERIFY(m_fx->start());
        const QByteArray written = SyncFixture::readFile(m_fx->storageAssets() + "QXShows.json");
        // The cast matters where char is signed: the first UTF-8 byte of U+00E9 is 0xC3, which
        // would be negative there and pass as smaller than 0x80.
        for (const char c : written)
            QVERIFY(uchar(c) < 0x80);
        // The file holds one backslash before the slash. JSON reads the escaped and the plain
        // slash alike, so the title checked next still has "a/b".
        QVERIFY(written.contains("a\\/b"));
        QCOMPARE(m_fx->model->shows().value("navigationBarTitle").toString(), title);
    }

    void timestamps_data()
    {
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<bool>("fetched");
        // The rows lie around the stored stamp of 100: only a higher one leads to a fetch, while
        // an equal or lower one keeps the local file.
        QTest::addRow("newer") << qint64(200) << true;
        QTest::addRow("same") << qint64(100) << false;
        QTest::addRow("lower") << qint64(50) << false;
    }
    void timestamps()
    {
        QFETCH(qint64, stamp);
        QFETCH(bool, fetched);
        m_fx->setServerStamp("QXHome", stamp);
        // The served content changes in every row, so a title that stays "Home" shows that the
        // stamp decides and not a difference in content.
        m_fx->editServerModule("QXHome",
                               [](QJsonObject &o) { o.insert("navigationBarTitle", "New"); });
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->model->home().value("navigationBarTitle").toString(),
                 fetched ? QStringLiteral("New") : QStringLiteral("Home"));
        QCOMPARE(m_fx->model->syncReport().module("QXHome")->outcome,
                 fetched ? Outcome::Fetched : Outcome::Kept);
    }

    void missingModuleFileIsFetched()
    {
        QVERIFY(m_fx->start());
        // The stamp is left alone, so the missing file is the only reason to fetch. The edited
        // title then proves that the module came from the server and not from the install folder.
        QFile::remove(m_fx->storageAssets() + "QXBiography.json");
        m_fx->editServerModule("QXBiography",
                               [](QJsonObject &o) { o.insert("navigationBarTitle", "Served"); });
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->model->syncReport().module("QXBiography")->outcome, Outcome::Fetched);
        QCOMPARE(m_fx->model->biography().value("navigationBarTitle").toString(),
                 QStringLiteral("Served"));
        // The first load was abandoned, so one "localDataLoaded" only.
        QCOMPARE(m_fx->events, QStringList({kLocal, kData, kContent}));
    }

    void moduleNewOnServerComesWithTheSecondCheck()
    {
        m_fx->setServerStamp("QXMusic", 300);
        SyncFixture::writeFile(m_fx->serverDir() + "/QXMusic.json", R"({"playableTrackIDs":[1]})");
        // Made and run by hand instead of with start(), so the content load is never run and the
        // events end at kData.
        m_fx->makeModel();
        QVERIFY(m_fx->runData());
        // One check more than in firstRunWithNothingNewer(): the module is fetched within the same
        // start, not left for the next one.
        QCOMPARE(m_fx->model->syncReport().serverChecks, 2);
        QCOMPARE(m_fx->model->syncReport().module("QXMusic")->outcome, Outcome::Fetched);
        QCOMPARE(m_fx->model->music().value("playableTrackIDs").toList().size(), 1);
        QCOMPARE(m_fx->events.count(kData), 1);
        // Leaves time for late events, so a second kData caused by the second check would show up
        // in the comparison below.
        QTest::qWait(50);
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData}));
    }

    void unreachableServer()
    {
        // Stopped before the Model exists, so the address in the settings is well formed but
        // nothing answers there from the first request on.
        m_backend->stop();
        m_fx->makeModel();
        // Attached before runData(), because a spy records only the signals sent after it was
        // made.
        QSignalSpy alerts(m_fx->model.get(), &Model::alertRaised);
        auto *missing
            = new LoaderItem(LoaderItem::Kind::Bytes,
                             QUrl::fromLocalFile(m_fx->model->localURL("qxconfig:///gone.png")),
                             "qxconfig:///gone.png");
        // Queued before the data is loaded. The item is read again at the end of the test, so it
        // has to outlive the content load.
        m_fx->model->queueLocalContent(missing);
        QVERIFY(m_fx->runData());
        QVERIFY(m_fx->runContent());
        // One alert for the whole start, although both the module check and the asset failed for
        // want of a server.
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().at(0).toString(), QStringLiteral("Network"));
        QCOMPARE(alerts.first().at(1).toString(),
                 QStringLiteral("An internet connection is not available. Some features may not be "
                                "accessible and content may be stale."));
        QVERIFY(m_fx->logTexts().contains("no net connection"));
        const SyncReport report = m_fx->model->syncReport();
        QVERIFY(report.serverUnavailable);
        QCOMPARE(report.modules, QList<SyncReport::Entry>());
        // The expected reason is copied from the report, so its wording is not pinned; the next
        // check only asks that there is one. value(0) gives a default entry on an empty list, so a
        // missing entry fails the comparison instead of reading out of range.
        QCOMPARE(report.assets,
                 QList<SyncReport::Entry>({{"qxconfig:///gone.png", Outcome::Failed,
                                            report.assets.value(0).reason, false}}));
        QVERIFY(!report.assets.value(0).reason.isEmpty());
        // The missing file was still asked for, and failed.
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData, kRemote, kContent}));
        // The modules come from the local copy, so they are there without a server.
        QVERIFY(m_fx->model->holdsModule("home"));
        QVERIFY(missing->hasFailed());
    }

    // The asset check is begun on the pool when the modules are final; with every pool thread
    // held, loading the content does the check itself, with the same result.
    void assetCheckDoesNotWaitForABusyPool()
    {
        QVERIFY(m_fx->start());
        const QByteArray fresh("new background bytes");
        SyncFixture::writeFile(m_fx->serverDir() + "/QXHome-backgroundImage.png", fresh);
        m_fx->setServerStamp("QXHome", 200);
        m_fx->editServerModule("QXHome",
                               [&](QJsonObject &o) { o.insert("backgroundImageMD5", md5(fresh)); });
        QThreadPool *pool = QThreadPool::globalInstance();
        // Opens the gate on every way out, also when a failing QVERIFY returns early. It releases
        // one permit per worker, for example 8 for 8 threads, then waits for them, because they
        // still use the semaphore, which is destroyed right after this destructor's body.
        struct Held
        {
            QThreadPool *pool = nullptr;
            QSemaphore gate {0};
            ~Held()
            {
                gate.release(pool->maxThreadCount());
                pool->waitForDone();
            }
        } held {pool};
        // One blocking task per pool thread, so that no thread is left for the work the next start
        // gives to the pool.
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([&held] { held.gate.acquire(); });
        m_fx->clearLog();
        // The gate opens only when "held" goes out of scope, so a start that waited for a pool
        // thread could not finish here.
        QVERIFY(m_fx->start());
        QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + "QXHome-backgroundImage.png"),
                 fresh);
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData, kRemote, kContent}));
    }

    void changedDigestDownloadsOnlyThatAsset_data()
    {
        QTest::addColumn<bool>("twoModules"); // the biography has the same background
        QTest::addColumn<bool>("bothChange"); // its digest changes with the home module's
        QTest::addRow("one module") << false << false;
        QTest::addRow("named by two modules") << true << true;
        // The biography, checked first, still gives the digest of the file on disk.
        QTest::addRow("named by two modules, one changes") << true << false;
    }
    // In the last row the two modules disagree: the biography keeps the shipped digest, which
    // matches the file on disk, and the home module has the new one. A check that stopped at the
    // first module naming the file would miss the change.
    void changedDigestDownloadsOnlyThatAsset()
    {
        QFETCH(bool, twoModules);
        QFETCH(bool, bothChange);
        const QString path = QStringLiteral("qxconfig:///QXHome-backgroundImage.png");
        // Replaces only the picture's address and digest in the biography of the given folder and
        // keeps its other values, so the module stays usable.
        const auto nameThePicture = [&](const QString &folder, const QString &digest) {
            const QString file = folder + "/QXBiography.json";
            QJsonObject object = Json::parse(SyncFixture::readFile(file)).object();
            object.insert("backgroundImageURL", path);
            object.insert("backgroundImageMD5", digest);
            SyncFixture::writeFile(file, QJsonDocument(object).toJson());
        };
        // Read before any edit, so it is the digest of the picture as first served.
        const QString shippedDigest
            = Json::parse(SyncFixture::readFile(m_fx->serverDir() + "/QXHome.json"))
                  .object()
                  .value("backgroundImageMD5")
                  .toString();
        // Done before the first start, which copies the install folder to storage. Both folders
        // get the same values, so storage and server agree until the edits below.
        if (twoModules) {
            nameThePicture(m_fx->installDir() + "/assets", shippedDigest);
            nameThePicture(m_fx->serverDir(), shippedDigest);
        }
        QVERIFY(m_fx->start());
        const QByteArray fresh("new background bytes");
        SyncFixture::writeFile(m_fx->serverDir() + "/QXHome-backgroundImage.png", fresh);
        // The album cover changed on the server too, but its digest did not: it stays.
        SyncFixture::writeFile(m_fx->serverDir() + "/albums/7-cover.png", "other cover");
        m_fx->setServerStamp("QXHome", 200);
        m_fx->editServerModule("QXHome",
                               [&](QJsonObject &o) { o.insert("backgroundImageMD5", md5(fresh)); });
        // Without the raised stamp the biography would be kept with its old digest, which is what
        // the last row relies on.
        if (bothChange) {
            m_fx->setServerStamp("QXBiography", 200);
            nameThePicture(m_fx->serverDir(), md5(fresh));
        }
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        // A single entry in every row: a file named by two modules is still reported once.
        QCOMPARE(m_fx->model->syncReport().assets,
                 QList<SyncReport::Entry>({{path, Outcome::Fetched, {}, false}}));
        // The line a maker looks for when a picture did not change.
        QCOMPARE(
            m_fx->logStartingWith("New Content: "),
            QStringList({"New Content: " + m_fx->storageAssets() + "QXHome-backgroundImage.png"}));
        QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + "QXHome-backgroundImage.png"),
                 fresh);
        QVERIFY(SyncFixture::readFile(m_fx->storageAssets() + "albums/7-cover.png")
                != "other cover");
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData, kRemote, kContent}));
    }

    // A record new in a fetched module has its assets fetched in the same start, though no page
    // queued them, whether its file is missing or another one lies at that name.
    void recordNewInFetchedModuleGetsItsAssets_data()
    {
        // "field" is a prefix: "lyrics" gives the keys lyricsURL and lyricsMD5 and the file
        // new/lyrics.bin.
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("staleFile");
        QTest::addRow("track lyrics, no file") << "QXTracks"
                                               << "QXTrack[2]"
                                               << "lyrics" << false;
        QTest::addRow("track lyrics, other file") << "QXTracks"
                                                  << "QXTrack[2]"
                                                  << "lyrics" << true;
        QTest::addRow("album cover, other file") << "QXAlbums"
                                                 << "QXAlbum[8]"
                                                 << "artwork" << true;
    }
    void recordNewInFetchedModuleGetsItsAssets()
    {
        QFETCH(QString, module);
        QFETCH(QString, key);
        QFETCH(QString, field);
        QFETCH(bool, staleFile);
        QVERIFY(m_fx->start());
        const QString name = "new/" + field + ".bin";
        const QString path = "qxconfig:///" + name;
        const QByteArray fresh("bytes of the new record");
        SyncFixture::writeFile(m_fx->serverDir() + '/' + name, fresh);
        // The file then exists with other bytes, so looking only for its presence would leave the
        // stale content in place; the digest has to be compared.
        if (staleFile)
            SyncFixture::writeFile(m_fx->storageAssets() + name, "left from an earlier record");
        m_fx->setServerStamp(module, 200);
        m_fx->editServerModule(module, [&](QJsonObject &o) {
            // Adds a record under a key the stored module does not have, so there is no earlier
            // digest to compare with.
            o.insert(
                key,
                QJsonObject {{"name", "New"}, {field + "URL", path}, {field + "MD5", md5(fresh)}});
        });
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->model->syncReport().assets,
                 QList<SyncReport::Entry>({{path, Outcome::Fetched, {}, false}}));
        QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + name), fresh);
        QCOMPARE(m_fx->events, QStringList({kLocal, kLocal, kData, kRemote, kContent}));
    }

    void missingQueuedFileIsDownloadedAndFailedOneSkipped()
    {
        SyncFixture::writeFile(m_fx->serverDir() + "/albums/9-cover.png", "cover nine");
        m_fx->makeModel();
        QVERIFY(m_fx->runData());
        Model *model = m_fx->model.get();
        // Queues an item under the given name, with the local path the Model works out for it, and
        // returns it so the test can read its result.
        auto queue = [&](const QString &name) {
            auto *item = new LoaderItem(LoaderItem::Kind::Text,
                                        QUrl::fromLocalFile(model->localURL(name)), name);
            model->queueLocalContent(item);
            return item;
        };
        LoaderItem *nine = queue("qxconfig:///albums/9-cover.png");
        LoaderItem *absent = queue("qxconfig:///albums/404-cover.png");
        LoaderItem *present = queue("qxconfig:///QXBiography-biographyText.html");
        // Four slashes instead of three: another name for the same file as "nine". Both items must
        // end with the text, and the report lists each name.
        LoaderItem *twice = queue("qxconfig:////albums/9-cover.png");
        QSignalSpy nineDone(nine, &LoaderItem::completed);
        QVERIFY(m_fx->runContent());

        // The item completes once, after the download; it does not also report an earlier try at
        // the missing file.
        QCOMPARE(nineDone.size(), 1);
        QCOMPARE(nine->text(), QStringLiteral("cover nine"));
        QCOMPARE(twice->text(), QStringLiteral("cover nine"));
        QVERIFY(absent->hasFailed());
        // A failed download must leave no empty or partial file, which a later start could take
        // for the asset.
        QVERIFY(!QFile::exists(m_fx->storageAssets() + "albums/404-cover.png"));
        QCOMPARE(present->text(), QStringLiteral("<p>Nova Vale, caf\u00e9 singer.</p>\n"));
        const SyncReport report = m_fx->model->syncReport();
        // The two names of one file end in either order.
        QStringList fetched = report.assetsWith(Outcome::Fetched);
        // Sorting puts the name with four slashes first, as '/' comes before 'a'.
        fetched.sort();
        QCOMPARE(
            fetched,
            QStringList({"qxconfig:////albums/9-cover.png", "qxconfig:///albums/9-cover.png"}));
        QCOMPARE(report.assetsWith(Outcome::Failed),
                 QStringList({"qxconfig:///albums/404-cover.png"}));
        // Skips kLocal, kLocal and kData, which runData() had already given.
        QCOMPARE(m_fx->events.mid(3), QStringList({kRemote, kContent}));
    }

    // What a page built once the content has loaded queues is checked like the rest: a missing
    // file is fetched and written before it is read, and its owner hears of it after its read.
    void missingFileQueuedLaterIsDownloadedBeforeItsRead()
    {
        SyncFixture::writeFile(m_fx->serverDir() + "/albums/9-cover.png", "cover nine");
        m_fx->makeModel();
        QVERIFY(m_fx->runData());
        // Ends the first content load with nothing queued, so the item below arrives after
        // kContent.
        QVERIFY(m_fx->runContent());
        Model *model = m_fx->model.get();
        const QString name = QStringLiteral("qxconfig:///albums/9-cover.png");
        auto *late = new LoaderItem(LoaderItem::Kind::Text,
                                    QUrl::fromLocalFile(model->localURL(name)), name);
        model->queueLocalContent(late);
        QString readWhenTold;
        QObject owner;
        // Takes the text at the moment of the call. If the owner were told before the read, the
        // copy would miss the text for good and the wait below would time out.
        model->whenContentLoaded(&owner, [&] { readWhenTold = late->text(); });
        QTRY_COMPARE(readWhenTold, QStringLiteral("cover nine"));
        QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + "albums/9-cover.png"),
                 QByteArray("cover nine"));
        QCOMPARE(model->syncReport().assetsWith(Outcome::Fetched), QStringList({name}));
        // The start's milestones went out once each.
        QTest::qWait(50);
        QCOMPARE(m_fx->events.count(kContent), 1);
        // Either count is accepted for kRemote, as long as the late download does not send it
        // twice.
        QVERIFY(m_fx->events.count(kRemote) <= 1);
    }

    void headlessNeedsNoDisplay()
    {
        const QString app = QStringLiteral(VELMORA_APP);
        if (!QFile::exists(app))
            QSKIP("velmora executable not built");
        QProcess process;
        // Qt's xcb platform cannot start without an X display, so a run that made a GUI
        // application would abort instead of ending with code 0.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(env);
        process.start(app,
                      {"--headless", "--install-dir", m_fx->installDir(), "--storage-dir",
                       m_fx->storageDir(), "--content-server", m_fx->settings.contentServer,
                       "--log-file", m_fx->settings.logFile});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The exit code alone would not show that a sync took place; this line shows that the
        // package was written.
        QVERIFY(m_fx->logTexts().contains("updating: " + m_fx->storageAssets() + "QXPackage.json"));
    }

    // The app is killed at random moments of syncs that replace modules and 200 assets; every
    // file is then one whole version or another, never a mix or a stub, and the next healthy
    // start brings storage level with the server and leaves no staging file behind.
    void killedMidSyncLeavesEveryFileOldOrNew()
    {
        const QString app = QStringLiteral(VELMORA_APP);
        if (!QFile::exists(app))
            QSKIP("velmora executable not built");
        constexpr int kTracks = 200;
        // The version stands before the first space, so each file tells which version it claims to
        // be. lyrics("v3", 7) is "v3 7 " and 4000 x, 4005 bytes in all.
        auto lyrics = [](const QString &version, int i) -> QByteArray {
            return (version + QStringLiteral(" %1 ").arg(i)).toUtf8() + QByteArray(4000, 'x');
        };
        // Each digest is worked out from lyrics() of the same version, so a new version changes
        // all 200 digests and makes every file due for download.
        auto tracks = [&](const QString &version) {
            QJsonObject o;
            for (int i = 0; i < kTracks; ++i) {
                o.insert(
                    QStringLiteral("QXTrack[%1]").arg(i),
                    QJsonObject {{"name", "T"},
                                 {"lyricsURL", QStringLiteral("qxconfig:///lyrics/%1.html").arg(i)},
                                 {"lyricsMD5", md5(lyrics(version, i))}});
            }
            return QJsonDocument(o).toJson();
        };
        const QString install = m_fx->installDir() + "/assets/";
        SyncFixture::writeFile(install + "QXTracks.json", tracks("old"));
        for (int i = 0; i < kTracks; ++i)
            SyncFixture::writeFile(install + QStringLiteral("lyrics/%1.html").arg(i),
                                   lyrics("old", i));
        QVERIFY(m_fx->start());
        // Drops this process's Model before the app works on the same storage folder.
        m_fx->model.reset();

        QStringList versions {"old"};
        // A fixed seed repeats the same random sequence, though the delays still scale with the
        // measured time of the first round.
        QRandomGenerator random(20261223);
        qint64 fullRun = 0;
        // An unset variable counts as 0. Values below 12 still give 12 rounds, while 100 gives
        // 100.
        const int rounds = qEnvironmentVariableIntValue("VELMORA_KILL_ROUNDS");
        for (int round = 0; round < qMax(rounds, 12); ++round) {
            const QString version = QStringLiteral("v%1").arg(round);
            versions << version;
            SyncFixture::writeFile(m_fx->serverDir() + "/QXTracks.json", tracks(version));
            for (int i = 0; i < kTracks; ++i)
                SyncFixture::writeFile(m_fx->serverDir() + QStringLiteral("/lyrics/%1.html").arg(i),
                                       lyrics(version, i));
            // The stamp rises each round, 1000, 1001 and so on, because a repeated one would leave
            // the module as it is.
            m_fx->setServerStamp("QXTracks", 1000 + round);
            m_fx->setServerStamp("QXHome", 1000 + round);
            m_fx->editServerModule(
                "QXHome", [&](QJsonObject &o) { o.insert("navigationBarTitle", version); });

            QVERIFY(runKilledAtRandom(round, random, fullRun));

            for (const QString &module :
                 QStringList {"QXPackage", "QXTracks", "QXHome", "QXShows"}) {
                QJsonParseError error;
                const QByteArray text
                    = SyncFixture::readFile(m_fx->storageAssets() + module + ".json");
                // Empty text is a parse error too, so an emptied module file fails here as well as
                // one cut short.
                QJsonDocument::fromJson(text, &error);
                QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(module));
            }
            for (int i = 0; i < kTracks; ++i) {
                const QByteArray text = SyncFixture::readFile(
                    m_fx->storageAssets() + QStringLiteral("lyrics/%1.html").arg(i));
                // For "v3 7 xxx..." the head is "v3", and the file must equal lyrics("v3", 7) byte
                // for byte. A truncated file has the right head but fails the comparison.
                const QString head = QString::fromUtf8(text.left(text.indexOf(' ')));
                QVERIFY2(versions.contains(head) && text == lyrics(head, i),
                         qPrintable(QString::number(i)));
            }

            QVERIFY(m_fx->start());
            m_fx->model.reset();
            // Staging files are counted only after this wait, otherwise a cleanup still running
            // could leave some to be found.
            StorageBatch::waitForCleanup();
            QCOMPARE(m_fx->differingFromServer(), QStringList());
            QCOMPARE(m_fx->stagingFiles(), QStringList());
        }
    }

    // The app is killed at random moments of first runs: storage then holds no copy, one still
    // marked as unflushed (which the next start makes again) or a whole one, and the next
    // healthy start brings it level with the server.
    void killedDuringFirstRunStartsOverWhole()
    {
        const QString app = QStringLiteral(VELMORA_APP);
        if (!QFile::exists(app))
            QSKIP("velmora executable not built");
        const QString marker = m_fx->storageDir() + "/assets.unflushed";
        // Enough files that a kill lands inside the copy.
        for (int i = 0; i < 400; ++i) {
            const QByteArray text = QByteArray::number(i) + QByteArray(4000, 'x');
            const QString name = QStringLiteral("lyrics/%1.html").arg(i);
            SyncFixture::writeFile(m_fx->installDir() + "/assets/" + name, text);
            // The server gets the same text as the install folder, so a whole copy already matches
            // it.
            SyncFixture::writeFile(m_fx->serverDir() + u'/' + name, text);
        }
        QRandomGenerator random(20270102);
        qint64 fullRun = 0;
        const int rounds = qMax(qEnvironmentVariableIntValue("VELMORA_KILL_ROUNDS"), 12);
        for (int round = 0; round < rounds; ++round) {
            // The last healthy start's flush has ended before its storage goes.
            QThreadPool::globalInstance()->waitForDone();
            QDir(m_fx->storageDir()).removeRecursively();
            QDir().mkpath(m_fx->storageDir());
            QVERIFY(runKilledAtRandom(round, random, fullRun));
            // The first round is not killed, so a run that ended normally must have removed the
            // marker before it exited.
            if (round == 0)
                QVERIFY(!QFile::exists(marker));
            // A copy that still has its marker may be incomplete and is not looked at; the start
            // below must make it again. Without the marker the copy claims to be whole, so each
            // module in it has to parse.
            if (QFileInfo::exists(m_fx->storageAssets()) && !QFile::exists(marker)) {
                QDirIterator modules(m_fx->storageAssets(), {"*.json"}, QDir::Files);
                while (modules.hasNext()) {
                    const QString path = modules.next();
                    QJsonParseError error;
                    QJsonDocument::fromJson(SyncFixture::readFile(path), &error);
                    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(path));
                }
            }

            QVERIFY(m_fx->start());
            m_fx->model.reset();
            StorageBatch::waitForCleanup();
            QCOMPARE(m_fx->differingFromServer(), QStringList());
            QCOMPARE(m_fx->stagingFiles(), QStringList());
        }
        // The last start may still be flushing on the pool, and the marker goes only when that has
        // ended.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(!QFile::exists(marker));
    }

private:
    // Runs the app headless on the fixture's folders: the first round whole, its time noted; a
    // later round killed at a random moment up to a little past that time. False when the whole
    // run did not start or end well.
    bool runKilledAtRandom(int round, QRandomGenerator &random, qint64 &fullRun)
    {
        QProcess process;
        process.start(QStringLiteral(VELMORA_APP),
                      {"--headless", "--install-dir", m_fx->installDir(), "--storage-dir",
                       m_fx->storageDir(), "--content-server", m_fx->settings.contentServer,
                       "--log-file", m_fx->settings.logFile});
        if (!process.waitForStarted())
            return false;
        QElapsedTimer clock;
        clock.start();
        if (round == 0) {
            const bool whole = process.waitForFinished(20000)
                && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
            fullRun = clock.elapsed();
            return whole;
        }
        // The upper bound is excluded and is 1.2 times the full run, counted as at least 50 ms. A
        // run of 500 ms gives delays of 0 to 599 ms, one of 20 ms gives 0 to 59. The
        // multiplication comes first, so the integer division loses less than a millisecond.
        const int delay = int(random.bounded(qMax<qint64>(fullRun, 50) * 12 / 10));
        // Returns false when the delay has passed and the app still runs. An app that ends sooner
        // is left as a complete run, which the bound above allows for.
        if (!process.waitForFinished(delay)) {
            process.kill();
            // Waits for the process to be gone, so it cannot write to storage while the caller
            // checks the files.
            process.waitForFinished(5000);
        }
        return true;
    }

    // Declared before the backend, so that members destroyed in reverse order go the same way as
    // in cleanup().
    std::unique_ptr<SyncFixture> m_fx;
    std::unique_ptr<DemoBackend> m_backend;
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file must be included after it.
QTEST_MAIN(TestModelSync)
#include "tst_modelsync.moc"
