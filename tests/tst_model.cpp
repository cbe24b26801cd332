/*
 * Runs complete start-ups of the data model against an in-process server and then compares stored
 * files, log lines, events and the sync report. A typical test makes one healthy start, publishes
 * a change on the server by editing a module and raising its timestamp, sets a fault for one path
 * and starts again. It then checks that the old data survived, and often clears the faults to see
 * that the next start catches up. Tests that must look between the phases call makeModel(),
 * runData() and runContent() themselves instead of start().
 */
#include "FaultServer.h"
#include "SyncFixture.h"
#include "model/ModuleSync.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "model/youtube/YouTubeVideo.h"
#include "platform/LoaderQueue.h"

#include <QNetworkAccessManager>
#include <QThreadPool>
#include <QtTest>

// Lets a fault travel through a QVariant, which the columns of the data tables are stored in. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FaultServer::Fault)

namespace {

using Outcome = SyncReport::Outcome;

// Returns the digest in lower-case hex, as toHex() writes it; tests that want the other spelling
// call toUpper() on it.
QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

} // namespace

// The store's lookups, and how a start copes with a content server that misbehaves (an
// in-process fault server stands in for it).
class TestModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The order matters: the server serves a folder inside the fixture, and its address has to
        // be in the settings before a test makes a model.
        m_fx = std::make_unique<SyncFixture>();
        m_server = std::make_unique<FaultServer>(m_fx->wwwDir() + "/content");
        m_fx->settings.contentServer = m_server->baseUrl();
    }
    void cleanup()
    {
        // The fixture goes first because its model may still have requests out to the server.
        m_fx.reset();
        m_server.reset();
    }

    void urls_data()
    {
        // The remote column leaves out the server's base URL and starts with 42, the application
        // identifier in the fixture's data. An empty local column means that the name has no local
        // file at all.
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addRow("three slashes") << "qxconfig:///QXHome.json"
                                       << "QXHome.json"
                                       << "42/QXHome.json";
        // The extra slash disappears from the local path but stays in the remote one, so the two
        // can't be derived from each other.
        QTest::addRow("four slashes") << "qxconfig:////QXHome.json"
                                      << "QXHome.json"
                                      << "42//QXHome.json";
        QTest::addRow("folder") << "qxconfig:///albums/7-cover.png"
                                << "albums/7-cover.png"
                                << "42/albums/7-cover.png";
        QTest::addRow("no prefix") << "tracks/1.mp3"
                                   << "tracks/1.mp3"
                                   << "42/tracks/1.mp3";
        QTest::addRow("empty") << ""
                               << ""
                               << "";
        // A name that would leave the storage folder, by climbing or by being absolute, gets an
        // empty local path. The remote address is still put together, so it is the local path that
        // tells whether a name is acceptable.
        QTest::addRow("climbs out") << "qxconfig:///../Velmora.db"
                                    << ""
                                    << "42/../Velmora.db";
        QTest::addRow("absolute") << "/etc/passwd"
                                  << ""
                                  << "42//etc/passwd";
    }
    void urls()
    {
        QFETCH(QString, content);
        QFETCH(QString, local);
        QFETCH(QString, remote);
        Model *model = m_fx->makeModel();
        // Until the data is loaded neither server nor identifier is applied, and remoteURL()
        // returns just the stripped path. Dropping the three characters of "42/" gives it:
        // "42//QXHome.json" becomes "/QXHome.json".
        const QString stripped = content.isEmpty() ? QString() : remote.mid(3);
        QCOMPARE(model->remoteURL(content), stripped);
        QVERIFY(m_fx->runData());
        QCOMPARE(model->localURL(content),
                 local.isEmpty() ? QString() : m_fx->storageAssets() + local);
        QCOMPARE(model->remoteURL(content),
                 remote.isEmpty() ? QString() : m_server->baseUrl() + remote);
    }

    void identifierMustBeDecimal_data()
    {
        // The column holds a JSON value rather than a string because an identifier may also be
        // written as a number, as in the fraction row.
        QTest::addColumn<QJsonValue>("identifier");
        QTest::addRow("climbs out") << QJsonValue("../../etc");
        QTest::addRow("path after digits") << QJsonValue("42/../../etc");
        QTest::addRow("blank inside") << QJsonValue("4 2");
        QTest::addRow("line break after digits") << QJsonValue("42\n");
        QTest::addRow("fraction") << QJsonValue(4.5);
        QTest::addRow("empty") << QJsonValue("");
    }
    void identifierMustBeDecimal()
    {
        QFETCH(QJsonValue, identifier);
        const QString app = m_fx->installDir() + "/assets/QXApp.json";
        // The shipped application file is changed before the model is made, so the very first read
        // already meets the bad identifier.
        QJsonObject o = Json::parse(SyncFixture::readFile(app)).object();
        o.insert("identifier", identifier);
        SyncFixture::writeFile(app, QJsonDocument(o).toJson());
        Model *model = m_fx->makeModel();
        QSignalSpy alerts(model, &Model::alertRaised);
        QVERIFY(m_fx->runData());
        // A rejected identifier leaves no remote address at all, and the user gets a single alert.
        QCOMPARE(model->remoteURL("qxconfig:///QXPackage.json"), QString());
        QCOMPARE(alerts.size(), 1);
        // The first path is where the climbing identifier would lead. The second would be asked
        // for if the leading digits of "42\n" or "42/../../etc" were accepted on their own.
        QCOMPARE(m_server->requests("/etc/QXPackage.json"), 0);
        QCOMPARE(m_server->requests("/42/QXPackage.json"), 0);
    }

    void filtersTabsAndHomeButtons()
    {
        Model *model = m_fx->makeModel();
        QVERIFY(m_fx->runData());
        const QVariantList tabs = model->app().value("tabBarButtons").toList();
        QCOMPARE(tabs.size(), 4);
        QCOMPARE(tabs.at(0).toString(), QStringLiteral("home"));
        // A tab that is filtered out leaves a null in its place, so the positions of the others
        // hold: music is still at index 2.
        QVERIFY(tabs.at(1).isNull());
        QCOMPARE(tabs.at(2).toString(), QStringLiteral("music"));
        QVERIFY(tabs.at(3).isNull());
        const QVariantList rows = model->home().value("buttons").toList();
        QCOMPARE(rows.size(), 3);
        // Rows of home buttons behave differently from tabs: the entry itself goes, and a row left
        // without entries remains as an empty list.
        QVERIFY(rows.at(0).toList().isEmpty());
        QCOMPARE(rows.at(1).toList(), QVariantList({QStringLiteral("twitter")}));
        // The type is checked as well because toList() on a null variant would also come back
        // empty.
        QCOMPARE(rows.at(2).typeId(), QMetaType::QVariantList);
        QVERIFY(rows.at(2).toList().isEmpty());
    }

    void lookupsAnswerOnlyForModulePages()
    {
        Model *model = m_fx->makeModel();
        QVERIFY(m_fx->runData());
        QVERIFY(model->holdsModule("home"));
        // The package is a record of timestamps, not the module of a page. Asking for it gives an
        // empty map, just as a name without a module does.
        QVERIFY(!model->holdsModule("package"));
        QVERIFY(model->moduleForPage("package").isEmpty());
        QVERIFY(!model->holdsModule("songDetails"));
        QVERIFY(!model->holdsModule("music"));
        QCOMPARE(model->moduleForPage("biography").value("navigationBarTitle").toString(),
                 QStringLiteral("Bio"));
        // The file's flat key "QXAlbum[7]" is reached through nested maps here: first "album",
        // then the id "7" as a string.
        QCOMPARE(model->albums().value("album").toMap().value("7").toMap().value("id").toString(),
                 QStringLiteral("7"));
        QVERIFY(model->db());
        m_fx->model.reset();
    }

    void itemQueuedAfterContentLoadedStillLoads()
    {
        QVERIFY(m_fx->start());
        Model *model = m_fx->model.get();
        const QString name = QStringLiteral("qxconfig:///QXBiography-biographyText.html");
        auto *item = new LoaderItem(LoaderItem::Kind::Text,
                                    QUrl::fromLocalFile(model->localURL(name)), name);
        // The spy is attached before the item is queued, so that a quick completion can't slip
        // past it.
        QSignalSpy done(item, &LoaderItem::completed);
        model->queueLocalContent(item);
        QVERIFY(done.wait(3000));
        // The late item runs through the queue without announcing the content a second time;
        // listeners would otherwise repeat their work.
        QCOMPARE(m_fx->events.count(Model::CONTENT_LOADED), 1);
    }

    void videoRegistryReplacesById()
    {
        Model *model = m_fx->makeModel();
        // An unknown id gives a null pointer, so callers have to check before they use the result.
        QVERIFY(!model->getVideo("v1"));
        model->addVideo(std::make_shared<YouTubeVideo>(
            YouTubeJsonCService::record(QVariantMap {{"id", "v1"}, {"title", "A"}})));
        // Same id, new title: the later record takes the place of the earlier one.
        model->addVideo(std::make_shared<YouTubeVideo>(
            YouTubeJsonCService::record(QVariantMap {{"id", "v1"}, {"title", "B"}})));
        QCOMPARE(model->getVideo("v1")->title(), QStringLiteral("B"));
    }

    void logLinesAreDatedAndHideTheKey_data()
    {
        QTest::addColumn<int>("secret");
        QTest::addRow("flickr key") << 0;
        QTest::addRow("youtube data key") << 1;
        QTest::addRow("pixelfed token") << 2;
    }
    void logLinesAreDatedAndHideTheKey()
    {
        // Pointers to members let every row run the same check on a different setting; the row's
        // number is the index into this array.
        static QString Settings::*const secrets[] = {
            &Settings::flickrApiKey, &Settings::youtubeDataApiKey, &Settings::pixelfedAccessToken};
        QFETCH(int, secret);
        QString &value = m_fx->settings.*secrets[secret];
        // The secret is in the settings before the model is made, and it differs per row, so a
        // match can only come from this run.
        value = QStringLiteral("s3cr3t-%1").arg(secret);
        Model *model = m_fx->makeModel();
        // One line goes through the controller and one straight to the model. Both end up in the
        // same file, in this order, which the checks below rely on.
        m_fx->controller->log("feed at /rest?api_key=" + value);
        model->log("direct");
        const QByteArray raw = SyncFixture::readFile(m_fx->settings.logFile);
        // Searches the raw bytes, so the secret would be found anywhere in the file and not just
        // in the line expected to carry it.
        QVERIFY(!raw.contains(value.toUtf8()));
        const QStringList lines = QString::fromUtf8(raw).split('\n', Qt::SkipEmptyParts);
        // A line is a timestamp with milliseconds, a tab and the text. The last line is the one
        // logged directly.
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\tdirect$")
                    .match(lines.last())
                    .hasMatch());
        // The second line from the end came through the controller. Only the secret is replaced by
        // asterisks; the rest of the address stays readable.
        QCOMPARE(m_fx->logTexts().at(m_fx->logTexts().size() - 2),
                 QStringLiteral("feed at /rest?api_key=***"));
    }

    void brokenLocalModuleFallsBackToShippedCopy_data()
    {
        QTest::addColumn<bool>("shipped");
        QTest::addRow("shipped copy") << true;
        QTest::addRow("no shipped copy") << false;
    }
    void brokenLocalModuleFallsBackToShippedCopy()
    {
        QFETCH(bool, shipped);
        QVERIFY(m_fx->start());
        // Cuts the stored copy off in the middle of an array. The server's timestamp is left as it
        // was, so this start has no reason to fetch the module again and depends on the shipped
        // copy.
        SyncFixture::writeFile(m_fx->storageAssets() + "QXHome.json", "{\"buttons\": [");
        if (!shipped)
            QVERIFY(QFile::remove(m_fx->installDir() + "/assets/QXHome.json"));
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        QVERIFY(m_fx->logTexts().contains("Error parsing: home"));
        // Without a copy to fall back on the module is missing, not an empty record.
        QCOMPARE(m_fx->model->holdsModule(QStringLiteral("home")), shipped);
        QCOMPARE(m_fx->model->home().value("navigationBarTitle").toString(),
                 shipped ? QStringLiteral("Home") : QString());
    }

    void badModuleDownloadKeepsTheOldFile_data()
    {
        QTest::addColumn<FaultServer::Fault>("fault");
        QTest::addColumn<QByteArray>("body");
        // With Fault::None the given body arrives as a normal answer. Here it is JSON that breaks
        // off, so the transfer succeeds and only parsing can reject it.
        QTest::addRow("not JSON") << FaultServer::Fault::None
                                  << QByteArray("{\"navigationBarTitle\": ");
        QTest::addRow("500") << FaultServer::Fault::ServerError << QByteArray("{}");
        QTest::addRow("reset") << FaultServer::Fault::ResetMidBody << QByteArray(600, ' ') + "{}";
        QTest::addRow("short") << FaultServer::Fault::Truncated << QByteArray("{}");
        QTest::addRow("stall") << FaultServer::Fault::Stall << QByteArray();
    }
    void badModuleDownloadKeepsTheOldFile()
    {
        QFETCH(FaultServer::Fault, fault);
        QFETCH(QByteArray, body);
        // Kept short so that the stalled row ends quickly.
        m_fx->settings.downloadTimeoutMs = 300;
        QVERIFY(m_fx->start());
        const QByteArray before = SyncFixture::readFile(m_fx->storageAssets() + "QXHome.json");
        // The fixture's modules start at timestamp 100; a higher one makes the next start ask for
        // the module.
        m_fx->setServerStamp("QXHome", 200);
        m_server->setFault("/42/QXHome.json", fault, body);
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + "QXHome.json"), before);
        const SyncReport report = m_fx->model->syncReport();
        // Refused means that an answer came but its content was not accepted, Failed that the
        // transfer itself went wrong. The body tells the rows apart: only the "not JSON" one
        // begins with the navigation title.
        QCOMPARE(report.module("QXHome")->outcome,
                 body.startsWith("{\"nav") ? Outcome::Refused : Outcome::Failed);
        QVERIFY(!report.module("QXHome")->reason.isEmpty());
        // The package is written all the same, and the old home module is read again.
        QCOMPARE(report.module("QXPackage")->outcome, Outcome::Fetched);
        QCOMPARE(m_fx->model->home().value("navigationBarTitle").toString(),
                 QStringLiteral("Home"));
    }

    void badAssetDownloadKeepsTheOldFile_data()
    {
        QTest::addColumn<FaultServer::Fault>("fault");
        QTest::addRow("500") << FaultServer::Fault::ServerError;
        QTest::addRow("reset") << FaultServer::Fault::ResetMidBody;
        QTest::addRow("short") << FaultServer::Fault::Truncated;
        QTest::addRow("stall") << FaultServer::Fault::Stall;
        QTest::addRow("trickle") << FaultServer::Fault::Trickle;
    }
    void badAssetDownloadKeepsTheOldFile()
    {
        QFETCH(FaultServer::Fault, fault);
        m_fx->settings.downloadTimeoutMs = 300;
        QVERIFY(m_fx->start());
        const QString file = m_fx->storageAssets() + "QXHome-backgroundImage.png";
        const QByteArray before = SyncFixture::readFile(file);
        m_fx->setServerStamp("QXHome", 200);
        // Both changes are needed to reach the asset: the new timestamp gets the module fetched,
        // and the new digest in it marks the image as out of date.
        m_fx->editServerModule("QXHome",
                               [](QJsonObject &o) { o.insert("backgroundImageMD5", "changed"); });
        m_server->setFault("/42/QXHome-backgroundImage.png", fault, QByteArray(800, 'n'));
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        // Exactly one request in every row: a failed asset isn't asked for again within the same
        // start.
        QCOMPARE(m_server->requests("/42/QXHome-backgroundImage.png"), 1);
        QCOMPARE(SyncFixture::readFile(file), before);
        const SyncReport::Entry *asset
            = m_fx->model->syncReport().asset("qxconfig:///QXHome-backgroundImage.png");
        QVERIFY(asset);
        // Either outcome will do, since what counts is that the old file is still there and that
        // the report doesn't claim a fetch.
        QVERIFY(asset->outcome == Outcome::Failed || asset->outcome == Outcome::Refused);
        // Downloads are staged under this name beside the target; a failed one must not leave its
        // partial file behind.
        QVERIFY(!QFile::exists(file + ".part~"));
    }

    void packageWithoutContentCountsAsNoNetwork_data()
    {
        QTest::addColumn<FaultServer::Fault>("fault");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed"); // no answer at all, rather than one without content
        QTest::addColumn<int>("requests"); // a broken answer is asked for again, a stall is not
        QTest::addRow("stall") << FaultServer::Fault::Stall << QByteArray() << true << 1;
        QTest::addRow("500") << FaultServer::Fault::ServerError << QByteArray("{}") << true << 2;
        // An empty answer is a complete one, so it isn't retried. Blanks and line breaks alone are
        // treated the same way.
        QTest::addRow("empty") << FaultServer::Fault::None << QByteArray() << false << 1;
        QTest::addRow("blanks") << FaultServer::Fault::None << QByteArray(" \r\n\t ") << false << 1;
    }
    void packageWithoutContentCountsAsNoNetwork()
    {
        QFETCH(FaultServer::Fault, fault);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        QFETCH(int, requests);
        // The package check has its own timeout: the stall must end long before a download's.
        m_fx->settings.packageTimeoutMs = 200;
        m_fx->settings.downloadTimeoutMs = 3600 * 1000;
        m_server->setFault("/42/QXPackage.json", fault, body);
        Model *model = m_fx->makeModel();
        QSignalSpy alerts(model, &Model::alertRaised);
        QVERIFY(m_fx->runData());
        // Every row raises one alert, but the log speaks of a missing connection only where no
        // usable answer came.
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(m_fx->logTexts().contains("no net connection"), failed);
        QCOMPARE(m_server->requests("/42/QXPackage.json"), requests);
        // The start still runs through to DATA_LOADED, so the pages can be built from the local
        // modules.
        QCOMPARE(
            m_fx->events,
            QStringList({Model::LOCAL_DATA_LOADED, Model::LOCAL_DATA_LOADED, Model::DATA_LOADED}));
    }

    // The shows module, fetched by every successful check, is asked for beside the package, not
    // after its answer; it is used only once the package check has succeeded.
    void showsTravelsBesideThePackage_data()
    {
        QTest::addColumn<FaultServer::Fault>("packageFault");
        QTest::addRow("answered") << FaultServer::Fault::None;
        QTest::addRow("answered late") << FaultServer::Fault::Slow;
        QTest::addRow("stalls") << FaultServer::Fault::Stall;
        QTest::addRow("500") << FaultServer::Fault::ServerError;
    }
    void showsTravelsBesideThePackage()
    {
        QFETCH(FaultServer::Fault, packageFault);
        // A late package still counts as a successful check, because it comes within the 1000 ms
        // set below.
        const bool checked
            = packageFault == FaultServer::Fault::None || packageFault == FaultServer::Fault::Slow;
        m_fx->settings.packageTimeoutMs = 1000;
        m_fx->editServerModule("QXShows",
                               [](QJsonObject &o) { o.insert("navigationBarTitle", "Served"); });
        // The real package is used as the body, so in the "answered" and "answered late" rows the
        // check sees valid content.
        const QByteArray package = SyncFixture::readFile(m_fx->serverDir() + "/QXPackage.json");
        m_server->setFault("/42/QXPackage.json", packageFault, package);
        Model *model = m_fx->makeModel();
        QSignalSpy alerts(model, &Model::alertRaised);
        // Called directly, not through runData(), because the test has to look at the requests
        // while the load is still under way.
        model->loadData();
        if (packageFault == FaultServer::Fault::Stall || packageFault == FaultServer::Fault::Slow) {
            // Both are out while the package is still unanswered.
            QTRY_COMPARE(m_server->requests("/42/QXShows.json"), 1);
            QCOMPARE(m_server->requests("/42/QXPackage.json"), 1);
            QVERIFY(!m_fx->events.contains(Model::DATA_LOADED));
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_fx->events.contains(Model::DATA_LOADED), 10000);
        QCOMPARE(
            m_fx->events,
            QStringList({Model::LOCAL_DATA_LOADED, Model::LOCAL_DATA_LOADED, Model::DATA_LOADED}));
        QCOMPARE(alerts.size(), checked ? 0 : 1);
        // Compares two truth values: the served title must show after a successful check and must
        // not show after a failed one.
        QCOMPARE(model->shows().value("navigationBarTitle").toString() == "Served", checked);
        const QString stored = m_fx->storageAssets() + "QXShows.json";
        if (!checked) {
            // A failed check takes nothing from the shows module's answer.
            QCOMPARE(SyncFixture::readFile(stored),
                     SyncFixture::readFile(m_fx->installDir() + "/assets/QXShows.json"));
            // The report says that the server was unavailable and lists no modules, not even the
            // shows module that was asked for.
            QVERIFY(model->syncReport().serverUnavailable);
            QCOMPARE(model->syncReport().modules, QList<SyncReport::Entry>());
            return;
        }
        // Asked for once, and the lines of the check in their order.
        QCOMPARE(m_server->requests("/42/QXShows.json"), 1);
        const QStringList log = m_fx->logTexts();
        const qsizetype check = log.indexOf("loading remote medata data at URL: GET "
                                            + m_server->baseUrl() + "42/QXPackage.json");
        QVERIFY(check > log.indexOf("processing local JSON FILE..."));
        const qsizetype shows = log.indexOf("QXShows has been updated or is missing");
        // The log names the stored file on the line directly before the message about it.
        QCOMPARE(log.at(shows - 1), stored);
        QVERIFY(check < shows);
        const qsizetype download = log.indexOf("-- Loading remote data from queue --");
        QVERIFY(shows < download);
        // Only these two lines follow the heading directly: first the module, then the package
        // that records its timestamp.
        QCOMPARE(log.mid(download + 1, 2),
                 QStringList({"updating: " + stored,
                              "updating: " + m_fx->storageAssets() + "QXPackage.json"}));
    }

    void namesOutsideStorageAreRefused()
    {
        // Gives album 7 a new credits file and raises the timestamp of its module, so that the
        // next start fetches the module and then looks at the asset.
        auto setCredits = [this](qint64 stamp, const QString &url, const QString &md5) {
            m_fx->setServerStamp("QXAlbums", stamp);
            m_fx->editServerModule("QXAlbums", [&](QJsonObject &o) {
                // JSON objects are values: this is a copy, which has to be inserted again for the
                // change to count.
                QJsonObject album = o.value("QXAlbum[7]").toObject();
                album.insert("creditsURL", url);
                album.insert("creditsMD5", md5);
                o.insert("QXAlbum[7]", album);
            });
        };
        // First a proper name, so that the album already has a credits entry when it is changed to
        // one outside the storage folder.
        setCredits(200, "qxconfig:///albums/7-credits.html", "a");
        SyncFixture::writeFile(m_fx->serverDir() + "/albums/7-credits.html", "credits");
        QVERIFY(m_fx->start());

        const QString evil = QStringLiteral("qxconfig:///../../escaped.png");
        setCredits(300, evil, "b");
        // The new package also lists a module whose name climbs out; the next start reads it.
        m_fx->setServerStamp("../../QXEscape", 300);
        // A real file waits at the outside address, so a refusal can't be mistaken for a file that
        // wasn't found.
        SyncFixture::writeFile(m_fx->wwwDir() + "/content/escaped.png", "outside");
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->model->syncReport().asset(evil)->outcome, Outcome::Refused);
        // One more start is needed: the module's name comes from the package that the start before
        // it stored.
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->model->syncReport().module("../../QXEscape")->outcome, Outcome::Refused);
        QVERIFY(!QFile::exists(m_fx->root() + "/escaped.png"));
        QVERIFY(!QFile::exists(m_fx->root() + "/QXEscape.json"));
        // The name is turned down before any request goes out, not after the file has been
        // downloaded.
        QCOMPARE(m_server->requests("/escaped.png"), 0);
    }

    // One fault during a start, then healthy starts: storage ends equal to the server.
    void faultThenHealthyStartsLevelStorage_data()
    {
        QTest::addColumn<QString>("fault");
        // The string picks the branch in the test below. Each branch does its damage and its own
        // checks, and then all share the same healthy start at the end.
        QTest::addRow("asset damaged on disk") << "damaged";
        QTest::addRow("asset damaged on disk, same size") << "damaged same size";
        QTest::addRow("asset deleted from disk") << "deleted";
        QTest::addRow("upper-case digest of the same file") << "upper-case same";
        QTest::addRow("upper-case digest of a new file") << "upper-case new";
        QTest::addRow("module file not writable") << "module write";
        QTest::addRow("error page served for an asset") << "error page";
        QTest::addRow("another file's bytes served") << "other bytes";
        QTest::addRow("stopped after the modules were written") << "stopped";
        QTest::addRow("module answer cut short") << "module cut";
        QTest::addRow("package without timestamps") << "empty package";
        QTest::addRow("module new on the server") << "new module";
    }
    void faultThenHealthyStartsLevelStorage()
    {
        QFETCH(QString, fault);
        QVERIFY(m_fx->start());
        // Establishes that storage and server agree before anything is broken, so a later
        // difference comes from the fault.
        QCOMPARE(m_fx->differingFromServer(), QStringList());

        const QString background = QStringLiteral("QXHome-backgroundImage.png");
        const QString served = "/42/" + background;
        const QByteArray before = SyncFixture::readFile(m_fx->storageAssets() + background);
        // A new background published: new bytes, digest and timestamp.
        auto publish = [&](bool upperCase = false) {
            const QByteArray fresh("a new background");
            SyncFixture::writeFile(m_fx->serverDir() + u'/' + background, fresh);
            const QString digest = md5(fresh);
            m_fx->editServerModule("QXHome", [&](QJsonObject &o) {
                o.insert("backgroundImageMD5", upperCase ? digest.toUpper() : digest);
            });
            // Without the higher timestamp the module would not be fetched, and the new digest
            // would go unnoticed.
            m_fx->setServerStamp("QXHome", 200);
        };
        if (fault == "damaged") {
            SyncFixture::writeFile(m_fx->storageAssets() + background, "garbage");
        } else if (fault == "damaged same size") {
            // Same size, later time: the digest on record no longer vouches for the file.
            const QString file = m_fx->storageAssets() + background;
            QByteArray damaged = before;
            // Flipping some bits of the first byte changes the content for certain while the size
            // stays the same.
            damaged[0] = char(damaged.at(0) ^ 0x55);
            SyncFixture::writeFile(file, damaged);
            QFile touched(file);
            QVERIFY(touched.open(QIODevice::ReadWrite));
            // Five seconds ahead, so the time differs from the recorded one even on a file system
            // that keeps coarse times.
            QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                        QFileDevice::FileModificationTime));
        } else if (fault == "upper-case same") {
            m_fx->editServerModule("QXHome", [&](QJsonObject &o) {
                o.insert("backgroundImageMD5", md5(before).toUpper());
            });
            m_fx->setServerStamp("QXHome", 200);
            QVERIFY(m_fx->start());
            QVERIFY(m_fx->start());
            // The digest differs only in its letters' case and the file is the same, so two starts
            // must not ask for it once.
            QCOMPARE(m_server->requests(served), 0);
        } else if (fault == "upper-case new") {
            publish(true);
            QVERIFY(m_fx->start());
            QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + background), "a new background");
            QVERIFY(m_fx->start());
            // One request over two starts: the first fetches the new file, and the second accepts
            // it although the digest is in upper case.
            QCOMPARE(m_server->requests(served), 1);
        } else if (fault == "module write") {
            m_fx->editServerModule("QXBiography",
                                   [](QJsonObject &o) { o.insert("navigationBarTitle", "New"); });
            m_fx->setServerStamp("QXBiography", 200);
            // A folder where the new copy would be staged: the write fails, the old file stays.
            const QString staging = m_fx->storageAssets() + "QXBiography.json.part~";
            QVERIFY(QDir().mkpath(staging));
            QVERIFY(m_fx->start());
            QCOMPARE(m_fx->model->biography().value("navigationBarTitle").toString(),
                     QStringLiteral("Bio"));
            // The folder has to go, or the healthy start at the end couldn't stage the module
            // either.
            QVERIFY(QDir(staging).removeRecursively());
        } else if (fault == "deleted") {
            QFile::remove(m_fx->storageAssets() + background);
        } else if (fault == "error page" || fault == "other bytes") {
            publish();
            // The answer is complete and has a success status, so only the digest can show that
            // these are the wrong bytes. In the second case they are even another asset's valid
            // file.
            m_server->setFault(
                served, FaultServer::Fault::None,
                fault == "error page"
                    ? QByteArray("<html>502 Bad Gateway</html>")
                    : SyncFixture::readFile(m_fx->serverDir() + "/albums/7-cover.png"));
            QVERIFY(m_fx->start());
            QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + background), before);
            QCOMPARE(m_fx->model->syncReport().asset("qxconfig:///" + background)->outcome,
                     Outcome::Refused);
        } else if (fault == "stopped") {
            publish();
            m_fx->makeModel();
            // Only the data phase runs. The modules and their timestamps are stored but the asset
            // is not, so the last start must notice the old image without any timestamp that tells
            // it to.
            QVERIFY(m_fx->runData());
        } else if (fault == "module cut") {
            publish();
            m_fx->editServerModule("QXBiography",
                                   [](QJsonObject &o) { o.insert("navigationBarTitle", "New"); });
            m_fx->setServerStamp("QXBiography", 200);
            m_server->setFault("/42/QXHome.json", FaultServer::Fault::Truncated,
                               SyncFixture::readFile(m_fx->serverDir() + "/QXHome.json"));
            QVERIFY(m_fx->start());
            // The failed module keeps its old timestamp in the written package.
            const QJsonObject stamps
                = Json::parse(SyncFixture::readFile(m_fx->storageAssets() + "QXPackage.json"))
                      .object()
                      .value("moduleTimeStamps")
                      .toObject();
            // QXHome stays at 100 although the server says 200, which makes the next start ask for
            // it again; QXBiography, which arrived whole, moves on to 200.
            QCOMPARE(stamps.value("QXHome").toInt(), 100);
            QCOMPARE(stamps.value("QXBiography").toInt(), 200);
        } else if (fault == "empty package") {
            publish();
            // Valid JSON, but without any timestamps. It raises an alert and is not stored, so the
            // published change stays pending for the next start.
            m_server->setFault("/42/QXPackage.json", FaultServer::Fault::None, "{}");
            m_fx->makeModel();
            QSignalSpy alerts(m_fx->model.get(), &Model::alertRaised);
            QVERIFY(m_fx->runData() && m_fx->runContent());
            QCOMPARE(alerts.size(), 1);
            QVERIFY(m_fx->differingFromServer().contains("QXPackage.json"));
        } else if (fault == "new module") {
            const QByteArray text("{\"playableTrackIDs\":[1]}");
            SyncFixture::writeFile(m_fx->serverDir() + "/QXMusic.json", text);
            // The local package has no timestamp for this module, so it must be recognised as new
            // and not merely as changed.
            m_fx->setServerStamp("QXMusic", 300);
            publish();
        }
        // Whatever the branch did, a single healthy start has to bring storage level with the
        // server.
        m_server->clearFaults();
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->differingFromServer(), QStringList());
    }

    // A slow server holds the start only until one deadline, the package timeout plus the
    // download timeout, however the phases add up; what did not arrive is asked for at the
    // next start.
    void stalledStartGivesWayAtOneDeadline()
    {
        QVERIFY(m_fx->start());
        // The package's slow answer (300 ms) comes in well within its timeout on a loaded
        // machine too, while both slow answers and the background's own timeout pass the deadline.
        m_fx->settings.packageTimeoutMs = 550;
        // The deadline is 550 + 1000 = 1550 ms. The two slow answers take 300 ms each and the
        // background would run into its own timeout after another 1000, 1600 ms in total, so the
        // deadline comes first.
        m_fx->settings.downloadTimeoutMs = 1000;
        const QString background = QStringLiteral("QXHome-backgroundImage.png");
        SyncFixture::writeFile(m_fx->serverDir() + u'/' + background, "a new background");
        m_fx->editServerModule("QXHome", [](QJsonObject &o) {
            o.insert("backgroundImageMD5", md5("a new background"));
        });
        m_fx->setServerStamp("QXHome", 200);
        // Each phase within its own timeout, all of them together past the deadline.
        for (const QString module : {"QXPackage", "QXHome"}) {
            // The slow answers carry the real files, so the modules themselves are accepted and
            // only the time is lost.
            m_server->setFault("/42/" + module + ".json", FaultServer::Fault::Slow,
                               SyncFixture::readFile(m_fx->serverDir() + u'/' + module + ".json"));
        }
        m_server->setFault("/42/" + background, FaultServer::Fault::Stall);
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        const SyncReport report = m_fx->model->syncReport();
        QVERIFY(report.pastDeadline);
        QVERIFY(report.module("QXHome"));
        // The module made it before the deadline and the asset didn't. The report keeps the two
        // apart, and the next start asks for the image again.
        QCOMPARE(report.module("QXHome")->outcome, Outcome::Fetched);
        QVERIFY(report.asset("qxconfig:///" + background));
        QCOMPARE(report.asset("qxconfig:///" + background)->outcome, Outcome::Failed);
        // What the maker reads of it.
        QCOMPARE(m_fx->logStartingWith("Start-up deadline of 1550 ms passed").size(), 1);

        m_server->clearFaults();
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->differingFromServer(), QStringList());
    }

    // A deadline that passes before the first local read ends leaves the server alone: no
    // package check goes out afterwards, so a stalled server raises no alert in that start.
    void deadlineBeforeTheFirstLocalReadSkipsTheServer()
    {
        m_server->setFault("/42/QXPackage.json", FaultServer::Fault::Stall);
        m_fx->settings.packageTimeoutMs = 200;
        // The store copies the shipped modules, on a worker; the sync runs on a context of its
        // own.
        m_fx->makeModel();
        // The copying has to be finished, or the sync below would read a storage folder that is
        // still being filled.
        QThreadPool::globalInstance()->waitForDone();
        // The context points to this object, and its functions refer to it too, so it is declared
        // first and destroyed last.
        const Storage storage(m_fx->installDir(), m_fx->storageDir());
        SyncContext context;
        context.storage = &storage;
        context.localURL
            = [&](const QString &url) { return ContentUrl::localFile(storage.storageDir(), url); };
        context.remoteURL = [&](const QString &url) -> QString {
            // Cuts off the content prefix and puts the server and the identifier in front, in
            // place of the model's own lookup.
            return m_server->baseUrl() + "42/" + url.mid(ContentUrl::PREFIX.size());
        };
        context.log = [](const QString &) {};
        context.packageTimeoutMs = m_fx->settings.packageTimeoutMs;
        context.downloadTimeoutMs = m_fx->settings.downloadTimeoutMs;
        QNetworkAccessManager network;
        ModuleSync sync(context, &network);
        QSignalSpy unavailable(&sync, &ModuleSync::serverUnavailable);
        QSignalSpy loaded(&sync, &ModuleSync::dataLoaded);
        sync.start();
        // Called before the event loop runs again, so the end of the first local read can't have
        // been delivered yet.
        sync.stopWaiting();
        QVERIFY(loaded.wait());
        // Twice the package timeout of 200 ms: a check sent out by mistake would have run into the
        // stall and raised its signal by then.
        QTest::qWait(400);
        QCOMPARE(unavailable.size(), 0);
        QCOMPARE(m_server->requests("/42/QXPackage.json"), 0);
        // The local modules are delivered all the same; only the server is left out.
        QVERIFY(sync.modules().contains("home"));
    }

    // A server slower than the launch may wait: the pages go on with the modules held, which
    // stay as they were while the synchronisation goes on behind them; what it fetched shows
    // from the next start on, with its assets. The alert comes only if the server failed.
    void launchGoesOnWithoutASlowServer_data()
    {
        QTest::addColumn<QString>("slow");
        QTest::addColumn<int>("alerts");
        QTest::addRow("module answers late") << "/42/QXHome.json" << 0;
        QTest::addRow("package stalls") << "/42/QXPackage.json" << 1;
    }
    void launchGoesOnWithoutASlowServer()
    {
        QFETCH(QString, slow);
        QFETCH(int, alerts);
        QVERIFY(m_fx->start());
        const QString background = QStringLiteral("QXHome-backgroundImage.png");
        const QByteArray fresh("a new background");
        SyncFixture::writeFile(m_fx->serverDir() + u'/' + background, fresh);
        m_fx->editServerModule("QXHome", [&](QJsonObject &o) {
            o.insert("navigationBarTitle", "New");
            o.insert("backgroundImageMD5", md5(fresh));
        });
        m_fx->setServerStamp("QXHome", 200);
        const QByteArray served = SyncFixture::readFile(m_fx->serverDir() + "/QXHome.json");
        const bool stall = slow.endsWith("QXPackage.json");
        m_server->setFault(slow, stall ? FaultServer::Fault::Stall : FaultServer::Fault::Slow,
                           served);
        // Far shorter than the slow answer and the package timeout, so the launch stops waiting
        // first in both rows.
        m_fx->settings.launchWaitMs = 50;
        m_fx->settings.packageTimeoutMs = 1000;
        Model *model = m_fx->makeModel();
        QSignalSpy alertSpy(model, &Model::alertRaised);
        bool seenAtLaunch = false;
        // Takes its sample inside the event, at the moment when listeners start to build from the
        // data, not after runData() has returned.
        m_fx->controller->listen(Model::DATA_LOADED, model, [&](Event &) {
            seenAtLaunch = model->home().value("navigationBarTitle").toString() == "Home";
        });
        QVERIFY(m_fx->runData());
        QVERIFY(seenAtLaunch);
        QVERIFY(m_fx->runContent());
        // The synchronisation ends behind the pages, which keep what they were built from.
        const auto endedBehind = [&] {
            // The sign that the work behind the pages has ended differs: a stalled package ends in
            // the alert, a late module in the new text on disk.
            return stall
                ? alertSpy.size() == 1
                : SyncFixture::readFile(m_fx->storageAssets() + "QXHome.json").contains("\"New\"");
        };
        QTRY_VERIFY_WITH_TIMEOUT(endedBehind(), 5000);
        // Leaves time for a stray second event or alert, which the counts below would catch.
        QTest::qWait(100);
        const SyncReport report = model->syncReport();
        // Giving way to the launch and running past the deadline are separate flags; here the
        // synchronisation itself stayed within its time.
        QVERIFY(report.gaveWay);
        QVERIFY(!report.pastDeadline);
        QCOMPARE(m_fx->events.count(Model::DATA_LOADED), 1);
        // The file on disk may already be new, but the model in memory keeps the module that the
        // pages were built from.
        QCOMPARE(model->home().value("navigationBarTitle").toString(), QStringLiteral("Home"));
        QCOMPARE(alertSpy.size(), alerts);

        m_server->clearFaults();
        // With the normal wait restored, this start takes in what the server has before the pages
        // go on.
        m_fx->settings.launchWaitMs = Settings::defaults().launchWaitMs;
        QVERIFY(m_fx->start());
        QCOMPARE(m_fx->model->home().value("navigationBarTitle").toString(), QStringLiteral("New"));
        QCOMPARE(SyncFixture::readFile(m_fx->storageAssets() + background), fresh);
        QCOMPARE(m_fx->differingFromServer(), QStringList());
    }

    // A module answer that breaks once is asked for again on a fresh connection.
    void brokenModuleAnswerIsRetriedOnce_data()
    {
        QTest::addColumn<bool>("twice");
        QTest::addRow("breaks once") << false;
        QTest::addRow("breaks twice") << true;
    }
    void brokenModuleAnswerIsRetriedOnce()
    {
        QFETCH(bool, twice);
        QVERIFY(m_fx->start());
        m_fx->editServerModule("QXHome",
                               [](QJsonObject &o) { o.insert("navigationBarTitle", "New"); });
        m_fx->setServerStamp("QXHome", 200);
        const QByteArray served = SyncFixture::readFile(m_fx->serverDir() + "/QXHome.json");
        // setFault() stays in force for every request to the path, setFaultOnce() breaks just the
        // first one and lets the second through.
        if (twice)
            m_server->setFault("/42/QXHome.json", FaultServer::Fault::ResetMidBody, served);
        else
            m_server->setFaultOnce("/42/QXHome.json", FaultServer::Fault::ResetMidBody, served);
        m_fx->clearLog();
        QVERIFY(m_fx->start());
        // Two requests in both rows: the module is asked for once more after a break, and a second
        // break ends the attempts.
        QCOMPARE(m_server->requests("/42/QXHome.json"), 2);
        QCOMPARE(m_fx->model->home().value("navigationBarTitle").toString(),
                 twice ? QStringLiteral("Home") : QStringLiteral("New"));
        const SyncReport::Entry *home = m_fx->model->syncReport().module("QXHome");
        QCOMPARE(home->outcome, twice ? Outcome::Failed : Outcome::Fetched);
        // The flag is set whichever way the second attempt ended, so it tells of the retry and not
        // of its success.
        QVERIFY(home->retried);
    }

private:
    // cleanup() releases both by hand, since the default order of destruction, the reverse of this
    // one, would take the server away first.
    std::unique_ptr<SyncFixture> m_fx;
    std::unique_ptr<FaultServer> m_server;
};

QTEST_MAIN(TestModel)
#include "tst_model.moc"
