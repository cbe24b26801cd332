/*
 * Starts the server script on a fresh state directory and requests its answers over real HTTP,
 * comparing them with what a client needs. The first slot reads the host from the settings file
 * found there after the start, and the later requests are built on that host, so nothing can be
 * asked before it has run. Bodies are then decoded either as plain JSON or through the module
 * decoder. One table drives the outside services' answers, each row giving a request and the
 * status, list and size it expects. The last slot hands the same settings file to an external
 * checking tool, and the cleanup stops the script again.
 */
#include "model/ModuleDecoder.h"
#include "platform/Json.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The demo backend as the app meets it: the content server with its run-time files and the
// outside services' answers, requested in the forms the app sends.
namespace {

const QString SCRIPT = QStringLiteral(VELMORA_SOURCE_DIR "/server/demo-backend.sh");

// One finished request. A status of 0 means no HTTP answer came, for instance a refused connection
// or a timeout, so a status comparison fails without a separate error check.
struct Answer
{
    int status = 0;
    QByteArray body;
    QString type;
};

// Follows a dotted path through nested objects: "data.items" takes "data" and then "items" inside
// it. A missing key or a step into something that is not an object gives an undefined value, not
// an error, and an empty path returns the value it was given.
QJsonValue at(QJsonValue value, const QString &path)
{
    for (const QString &key : path.split('.', Qt::SkipEmptyParts))
        value = value.toObject().value(key);
    return value;
}

} // namespace

class TestDemoBackend : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_state;
    // Host as the settings name it, with the port if there is one. It is empty until
    // initTestCase() has read it.
    QString m_host;
    QNetworkAccessManager m_network;

    Answer get(const QString &pathAndQuery, const QByteArray &range = {})
    {
        // The path goes in already percent-encoded, and fromEncoded() keeps escapes such as %23 as
        // they are. Callers must therefore encode a "#" themselves, or it would start a fragment
        // that is not sent.
        QNetworkRequest request(
            QUrl::fromEncoded("http://" + m_host.toLatin1() + pathAndQuery.toLatin1()));
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        QNetworkReply *reply = m_network.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after ten seconds so that a silent server cannot hang the run. With the
        // loop as context, the timer is dropped once the loop goes out of scope.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer answer {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                       reply->readAll(),
                       reply->header(QNetworkRequest::ContentTypeHeader).toString()};
        // The body and headers have been copied by now. The reply is left to the event loop to
        // delete, as Qt asks for replies.
        reply->deleteLater();
        return answer;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The second check is needed because /usr/sbin is often missing from an ordinary user's
        // PATH.
        if (QStandardPaths::findExecutable("nginx").isEmpty()
            && !QFileInfo::exists("/usr/sbin/nginx"))
            QSKIP("nginx is not installed");
        QVERIFY(m_state.isValid());
        QProcess start;
        start.start("bash", {SCRIPT, "start", m_state.path()});
        // The script has to return within 30 seconds and leave the server running behind it, since
        // the requests come after its exit.
        QVERIFY(start.waitForFinished(30000));
        QVERIFY2(start.exitCode() == 0, start.readAllStandardError().constData());
        QSettings ini(m_state.filePath("velmora.ini"), QSettings::IniFormat);
        m_host = ini.value("twitter-search-host").toString();
        QVERIFY(!m_host.isEmpty());
        QCOMPARE(ini.value("content-server").toString(), "http://" + m_host + "/content/");
    }
    // The same state directory as at the start tells the script what to stop. It still exists
    // here, because m_state removes it when the test object is destroyed.
    void cleanupTestCase() { QProcess::execute("bash", {SCRIPT, "stop", m_state.path()}); }

    void showsFeedIsDatedFromToday()
    {
        const QJsonObject shows = Json::parse(get("/content/4712/QXShows.json").body).object();
        const Answer feed = get("/content/4712/QXShowsFeed.json");
        QCOMPARE(feed.status, 200);
        // The sum is taken over the bytes as sent, before any decoding, and compared as lower-case
        // hex.
        QCOMPARE(shows.value("showsFeedMD5").toString(),
                 QString::fromLatin1(
                     QCryptographicHash::hash(feed.body, QCryptographicHash::Md5).toHex()));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        bool soon = false;
        bool months = false;
        // One show must start within the next 21,600 seconds and one more than 5,184,000 seconds
        // (60 days) ahead. A show without a date reads as 0 and counts for neither.
        for (const QVariant &show : ModuleDecoder::decode(feed.body).value("showArray").toList()) {
            const qint64 start = show.toMap().value("startDate").toLongLong();
            soon |= start > now && start < now + 6 * 3600;
            months |= start > now + 60 * 86400;
        }
        QVERIFY(soon);
        QVERIFY(months);
    }

    void streamLinksPointAtThisHost()
    {
        const QJsonObject package = Json::parse(get("/content/4712/QXPackage.json").body).object();
        const qint64 tracksStamp
            = package.value("moduleTimeStamps").toObject().value("QXTracks").toInteger();
        // The stamp may be at most ten minutes old. A missing stamp fails too, as it reads as 0.
        QVERIFY(tracksStamp >= QDateTime::currentSecsSinceEpoch() - 600);

        const QVariantMap tracks
            = ModuleDecoder::decode(get("/content/4712/QXTracks.json").body).value("track").toMap();
        QStringList streamed;
        for (const QVariant &track : tracks) {
            const QString link = track.toMap().value("streamLink").toString();
            // Tracks may come without a stream, but at least one must have a link, or the request
            // below would have nothing to ask for.
            if (link.isEmpty())
                continue;
            QVERIFY2(link.startsWith("http://" + m_host + "/stream/"), qPrintable(link));
            streamed << link;
        }
        QVERIFY(!streamed.isEmpty());
        // get() puts the host in front itself, so just the path of the link is passed on.
        const Answer audio = get(QUrl(streamed.first()).path());
        QCOMPARE(audio.status, 200);
        QCOMPARE(audio.type, QStringLiteral("audio/mpeg"));
        // Resuming a paused track asks for the rest of the file.
        QCOMPARE(get("/content/4712/tracks/37692.mp3", "bytes=1000-").status, 206);
    }

    void serviceAnswers_data()
    {
        // The column "list" is a dotted path for at(), and the bounds give the smallest and
        // largest array size allowed there. Rows whose path leads to something other than an array
        // use 0 and 0. An empty path with status 200 stands for a refusal told in the body.
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        const QString key
            = "&api_key=dec0de00dec0de00dec0de00dec0de00&format=json&nojsoncallback=1";
        QTest::addRow("status timeline")
            << "/search.json?q=from%3Aislaverrin%20OR%20from%3Atidewaterband" << 200 << "results"
            << 3 << 30;
        QTest::addRow("mentions") << "/search.json?q=%40islaverrin" << 200 << "results" << 3 << 30;
        QTest::addRow("hashtag") << "/search.json?q=%23IslaVerrin" << 200 << "results" << 1 << 30;
        QTest::addRow("second hashtag")
            << "/search.json?q=%23TidewaterTour" << 200 << "results" << 1 << 30;
        QTest::addRow("unknown search")
            << "/search.json?q=%23nothing" << 200 << "results" << 0 << 0;
        QTest::addRow("official uploads")
            << "/feeds/api/users/islaverrinmusic/uploads?alt=jsonc&v=2&max-results=30" << 200
            << "data.items" << 5 << 30;
        QTest::addRow("fan tag") << "/feeds/api/videos/-/islaverrin?alt=jsonc&v=2&max-results=30"
                                 << 200 << "data.items" << 1 << 30;
        QTest::addRow("tag without videos")
            << "/feeds/api/videos/-/lanternseason?alt=jsonc&v=2&max-results=30" << 200
            << "data.items" << 0 << 0;
        QTest::addRow("featured video")
            << "/feeds/api/videos/nSt7aTc5Ywc?alt=jsonc&v=2" << 200 << "data.thumbnail" << 0 << 0;
        QTest::addRow("not JSON-C")
            << "/feeds/api/users/islaverrinmusic/uploads?alt=atom" << 400 << "" << 0 << 0;
        QTest::addRow("photoset info") << "/services/rest/?method=flickr.photosets.getInfo" + key
                + "&photoset_id=72157711000000101"
                                       << 200 << "photoset.title" << 0 << 0;
        QTest::addRow("photoset photos")
            << "/services/rest/?method=flickr.photosets.getPhotos" + key
                + "&photoset_id=72157711000000102&extras=date_taken,%20geo,%20url_sq,%20url_m,%"
                  "20url_o&media=photos"
            << 200 << "photoset.photo" << 4 << 500;
        // The service reports a missing key inside a normal 200 answer, so this row is judged by
        // its "stat" field.
        QTest::addRow("flickr without key")
            << "/services/rest/?method=flickr.photosets.getInfo&photoset_id=72157711000000101"
            << 200 << "" << 0 << 0;
        QTest::addRow("picasa album")
            << "/data/feed/api/user/islaverrin/albumid/5901234567890123401?alt=jsonc&kind=photo&v=2"
            << 200 << "data.items" << 4 << 100;
    }
    void serviceAnswers()
    {
        QFETCH(QString, request);
        QFETCH(int, status);
        QFETCH(QString, list);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const Answer answer = get(request);
        QCOMPARE(answer.status, status);
        if (status != 200)
            return;
        QString error;
        const QJsonDocument document = Json::parse(answer.body, &error);
        QVERIFY2(document.isObject(), qPrintable(error));
        if (list.isEmpty()) {
            QCOMPARE(document.object().value("stat").toString(), QStringLiteral("fail"));
            return;
        }
        const QJsonValue value = at(document.object(), list);
        if (value.isArray()) {
            QVERIFY(value.toArray().size() >= minimum);
            QVERIFY(value.toArray().size() <= maximum);
        } else {
            // A row that expects a list fails here if the path leads to an object or to nothing:
            // with bounds of 5 and 30 the sum is 35, not 0.
            QCOMPARE(minimum + maximum, 0);
            QVERIFY2(!value.isUndefined() || maximum == 0, qPrintable(list));
        }
        // Every picture an answer names is served from this host.
        const QRegularExpression picture("\"(http:\\\\?/\\\\?/[^\"]+\\.(?:jpg|png))\"");
        // JSON may write a slash as "\/", so the pattern allows a backslash before the first two
        // slashes and the loop strips them all before parsing. An answer without pictures passes.
        auto it = picture.globalMatch(QString::fromUtf8(answer.body));
        int checked = 0;
        // Each picture costs another request, so the check stops after three per row.
        while (it.hasNext() && checked < 3) {
            const QUrl url(it.next().captured(1).remove('\\'));
            QCOMPARE(url.authority(), m_host);
            QCOMPARE(get(url.path()).status, 200);
            ++checked;
        }
    }

    // The maker's check of the keys, run with the settings the backend prints: no key of a form
    // the service would refuse.
    void printedKeysPassTheMakersCheck()
    {
#ifndef VELMORA_PUBLISH_TOOL
        QSKIP("the publishing tool is not built");
#else
        QProcess check;
        check.start(VELMORA_PUBLISH_TOOL,
                    {"--check", VELMORA_SOURCE_DIR "/server/www/content/4712", "--format", "json",
                     "--settings", m_state.filePath("velmora.ini")});
        QVERIFY(check.waitForFinished(60000));
        const QJsonArray findings = QJsonDocument::fromJson(check.readAllStandardOutput())
                                        .object()
                                        .value("findings")
                                        .toArray();
        // Output that cannot be parsed also ends up as an empty array. Asking for at least one
        // finding keeps such a run from counting as a pass.
        QVERIFY(!findings.isEmpty());
        QStringList keyErrors;
        for (const QJsonValue &finding : findings) {
            const QJsonObject f = finding.toObject();
            // Findings about other settings or of a lower severity do not matter here.
            if (f.value("file").toString().endsWith("-api-key")
                && f.value("severity").toString() == "error")
                keyErrors << f.value("message").toString();
        }
        QVERIFY2(keyErrors.isEmpty(), qPrintable(keyErrors.join('\n')));
#endif
    }
};

QTEST_GUILESS_MAIN(TestDemoBackend)
#include "tst_demobackend.moc"
