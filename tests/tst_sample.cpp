/*
 * Decodes the JSON modules of two directory trees, the shipped assets and the demo server's
 * content, and checks them against the files beside them. The tests go through module(), which
 * turns an unreadable or undecodable file into an empty map, and several then use walk() to reach
 * records nested inside it. An empty map makes a loop run zero times, so tests that loop also
 * check a count or a list of keys that must have been met. Results depend on the files under the
 * source directory and, for the show dates, on the clock.
 */
#include "model/ModuleDecoder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

// The shipped sample artist and the demo content server's tree: what every page is built
// against, so a broken reference or digest here shows up as an empty page or a needless download.
namespace {

const QString SOURCE = QStringLiteral(VELMORA_SOURCE_DIR);
const QString ASSETS = SOURCE + QStringLiteral("/assets");
const QString SERVER = SOURCE + QStringLiteral("/server/www/content/4712");

// A file that cannot be opened gives the same empty bytes as an empty one, so callers cannot tell
// the two apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The decoder's success flag decides the result: on failure the caller gets an empty map, whose
// lookups give invalid values instead of an error.
QVariantMap module(const QString &dir, const QString &name)
{
    bool ok = false;
    const QVariantMap decoded = ModuleDecoder::decode(readAll(dir + '/' + name + ".json"), &ok);
    return ok ? decoded : QVariantMap();
}

// The names are the keys of a map, so they come out sorted, and QXPackage itself appears only if
// it lists itself.
QStringList moduleNames(const QString &dir)
{
    return module(dir, "QXPackage").value("moduleTimeStamps").toMap().keys();
}

// The file a content URL names, relative to the module directory.
QString contentPath(QString url)
{
    if (url.startsWith("qxconfig:////"))
        url.remove(0, 1);
    return url.mid(QStringLiteral("qxconfig:///").size());
}

// Calls visit(record, key, value) for every key of every record at any depth.
void walk(const QVariant &value,
          const std::function<void(const QVariantMap &, const QString &, const QVariant &)> &visit)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        // The visitor is given the whole map beside the key, which lets it look up sibling fields
        // such as a digest. A record's key is visited before anything nested under it.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            visit(map, it.key(), it.value());
            walk(it.value(), visit);
        }
    } else if (value.typeId() == QMetaType::QVariantList) {
        // List elements have no key of their own, so a plain string directly inside a list is
        // passed over; maps inside the list are visited.
        for (const QVariant &item : value.toList())
            walk(item, visit);
    }
}

} // namespace

class TestSample : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packageListsEveryShippedModule()
    {
        const QStringList expected {
            "QXApp",    "QXClient",    "QXUpdate", "QXMore",        "QXHome",    "QXMusic",
            "QXPhotos", "QXVideos",    "QXShows",  "QXBlog",        "QXTwitter", "QXNews",
            "QXStore",  "QXBiography", "QXSites",  "QXDiscography", "QXAlbums",  "QXTracks"};
        // Both lists are sorted before comparing, so order does not matter, but a missing, extra
        // or repeated name fails.
        QStringList names = moduleNames(ASSETS);
        QStringList sorted = expected;
        names.sort();
        sorted.sort();
        QCOMPARE(names, sorted);
        for (const QString &name : expected)
            QVERIFY2(!module(ASSETS, name).isEmpty(), qPrintable(name + " does not decode"));
    }

    void contentUrlsNameExistingFiles()
    {
        // Collected rather than checked one by one, so a single run reports each broken reference
        // as module, key and URL.
        QStringList missing;
        for (const QString &name : moduleNames(ASSETS)) {
            walk(module(ASSETS, name),
                 [&](const QVariantMap &, const QString &key, const QVariant &v) {
                     const QString text = v.toString();
                     if (v.typeId() == QMetaType::QString && text.startsWith("qxconfig:")
                         && !QFileInfo(ASSETS + '/' + contentPath(text)).isFile())
                         missing << name + '.' + key + ": " + text;
                 });
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    void appColoursHaveThreeComponents()
    {
        // The raw text is read because decoding would hide what is checked next: a line break
        // inside a quoted colour and slashes escaped with backslashes.
        const QByteArray text = readAll(ASSETS + "/QXApp.json");
        // Written as the content server writes it.
        QVERIFY(QRegularExpression("\"\\(\\d+,\n").match(QString::fromLatin1(text)).hasMatch());
        QVERIFY(text.contains("qxconfig:\\/\\/\\/"));

        // Whitespace may include line breaks, so "(51,\n102, 153, 0.5)" matches with 51, 102 and
        // 153 captured. Three digits would also admit 999, which is why the loop below checks each
        // captured number against 255.
        const QRegularExpression colour(
            "^\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*[01](\\.\\d+)?\\)$");
        const QVariantMap app = module(ASSETS, "QXApp");
        // Remembers which keys were really examined, so that a renamed or absent colour cannot
        // pass unnoticed.
        QStringList checked;
        for (auto it = app.cbegin(); it != app.cend(); ++it) {
            QStringList values;
            if (it.key().endsWith("Color"))
                values << it.value().toString();
            // This key ends in "Colors", so the test above does not catch it, and its value is a
            // list instead of one string.
            if (it.key() == "gradientColors")
                values = it.value().toStringList();
            for (const QString &value : values) {
                const QRegularExpressionMatch m = colour.match(value);
                QVERIFY2(m.hasMatch(), qPrintable(it.key() + ": " + value));
                for (int i = 1; i <= 3; ++i)
                    QVERIFY2(m.captured(i).toInt() <= 255, qPrintable(it.key()));
                checked << it.key();
            }
        }
        for (const char *read :
             {"backgroundColor", "textColor", "subTextColor", "tableTitleTextColor",
              "tableSubTextColor", "tableSeparatorColor", "gradientColors"})
            QVERIFY2(checked.contains(read), read);
        // Colours and locations are paired by position, so the counts must agree. Two empty lists
        // cannot slip through, because gradientColors has to be in checked.
        QCOMPARE(app.value("gradientColors").toList().size(),
                 app.value("gradientLocations").toList().size());
    }

    void digestsMatchFiles_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addRow("shipped") << ASSETS;
        QTest::addRow("content server") << SERVER;
    }
    void digestsMatchFiles()
    {
        QFETCH(QString, dir);
        QStringList wrong;
        int pairs = 0;
        for (const QString &name : moduleNames(dir)) {
            walk(module(dir, name),
                 [&](const QVariantMap &record, const QString &key, const QVariant &v) {
                     QString field = key;
                     if (!field.endsWith("URL") && !field.endsWith("Path"))
                         return;
                     if (!v.toString().startsWith("qxconfig:"))
                         return;
                     // The digest sits next to the reference under the same stem: "imageURL" and
                     // "imagePath" both lead to "imageMD5".
                     field.chop(field.endsWith("URL") ? 3 : 4);
                     const QByteArray bytes = readAll(dir + '/' + contentPath(v.toString()));
                     const QString digest = QString::fromLatin1(
                         QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
                     ++pairs;
                     // The comparison is by exact text, so a recorded digest must be lower-case
                     // hex as toHex() writes it. A record without the digest field gives an empty
                     // string and is reported as wrong.
                     if (record.value(field + "MD5").toString() != digest)
                         wrong << name + '.' + key;
                 });
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        // Guards against an empty pass: if the package or its modules failed to decode, nothing
        // would be compared and the list of wrong digests would be empty too.
        QVERIFY(pairs > 40);
    }

    // A start against the demo server downloads newer modules and changed assets.
    void serverTreeIsNewerThanShipped()
    {
        const QVariantMap shipped = module(ASSETS, "QXPackage").value("moduleTimeStamps").toMap();
        const QVariantMap served = module(SERVER, "QXPackage").value("moduleTimeStamps").toMap();
        QStringList newer;
        for (auto it = shipped.cbegin(); it != shipped.cend(); ++it) {
            // A module the server does not list reads as timestamp 0, so it fails against any
            // positive shipped one.
            QVERIFY2(served.value(it.key()).toLongLong() >= it.value().toLongLong(),
                     qPrintable(it.key()));
            if (served.value(it.key()).toLongLong() > it.value().toLongLong())
                newer << it.key();
        }
        QVERIFY(newer.contains("QXHome"));
        QVERIFY(module(SERVER, "QXHome").value("backgroundImageMD5")
                != module(ASSETS, "QXHome").value("backgroundImageMD5"));
    }

    // Every playable track has audio from one of the three sources, except exactly one, which
    // shows the stream failure.
    void tracksHaveAudioExceptOne()
    {
        const QVariantMap tracks = module(SERVER, "QXTracks").value("track").toMap();
        QStringList silent;
        for (const QVariant &id : module(SERVER, "QXMusic").value("playableTrackIDs").toList()) {
            const QString file = "/tracks/" + id.toString() + ".mp3";
            // Track records are keyed by the ID as text, while the playable list belongs to
            // another module, so the two have to agree on their IDs.
            const QString stream
                = tracks.value(id.toString()).toMap().value("streamLink").toString();
            // The link is cut down to its file name and looked up in the local stream directory,
            // so no network is used.
            const bool streamed = !stream.isEmpty()
                && QFileInfo::exists(SOURCE + "/server/www/stream/" + QFileInfo(stream).fileName());
            if (!streamed && !QFileInfo::exists(ASSETS + file) && !QFileInfo::exists(SERVER + file))
                silent << id.toString();
            QVERIFY2(tracks.contains(id.toString()), qPrintable(id.toString()));
        }
        // An exact list comparison: a second silent track fails, and so does an empty playable
        // list.
        QCOMPARE(silent, QStringList {"37701"});
    }

    void shippedShowsStayUpcoming()
    {
        // The feed is not among the modules the package lists, so it is decoded directly by file
        // name.
        const QVariantList shows = ModuleDecoder::decode(readAll(ASSETS + "/QXShowsFeed.json"))
                                       .value("showArray")
                                       .toList();
        QVERIFY(shows.size() >= 5);
        // Start dates are in seconds since the epoch. Since the clock is read at run time, this
        // begins to fail once the earliest show is a year away or less.
        const qint64 inAYear = QDateTime::currentSecsSinceEpoch() + 365 * 86400;
        for (const QVariant &show : shows)
            QVERIFY(show.toMap().value("startDate").toLongLong() > inAYear);
    }
};

// Only files and decoded data are used, so a core application without a display is enough. The moc
// include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSample)
#include "tst_sample.moc"
