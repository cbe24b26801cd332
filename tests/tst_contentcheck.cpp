/*
 * Plants mistakes in temporary copies of the sample artist and expects the folder check to report
 * them with the right severity, file and key. A mistake is a function that changes the copied
 * files, the check's options or both; the small builders below make such functions, and cases()
 * pairs them with the finding they must cause. The same table is used one case at a time and
 * nearly all at once. Further tests check the untouched sample, the known service names and the
 * exit code and output of the publishing tool.
 */
#include "check/FolderCheck.h"
#include "model/services/ServiceNames.h"
#include "platform/Json.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#ifndef VELMORA_PUBLISH_TOOL
// Lets the file compile when the build does not name the tool; the test that runs it is then
// skipped.
#define VELMORA_PUBLISH_TOOL ""
#endif

namespace {

const QString SAMPLE = QStringLiteral(VELMORA_SOURCE_DIR "/assets");
// 2027-01-02: the sample's shows are all to come.
constexpr qint64 NOW_MS = 1798848000000;

// One mistake planted in a copy of the sample artist.
using Plant = std::function<void(const QString &dir, CheckOptions &options)>;

// Copies the files with their paths below the source folder, so lyrics/37690.html keeps its
// subfolder. QFile::copy() neither creates folders nor overwrites a file, hence the mkpath() and
// the need for an empty target.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// Replaces the whole content. The folder has to exist, and a file that cannot be opened is passed
// over silently; the expected finding then fails to appear.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A file that cannot be opened gives an empty object, so an edit of it would write a module that
// holds nothing but the change.
QJsonObject readObject(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll()).object() : QJsonObject();
}

// Changes one module (or the shows feed) of the folder as JSON.
Plant edit(const QString &file, std::function<void(QJsonObject &)> change)
{
    // The file name and the change are captured by value, because the returned function runs long
    // after this call has ended.
    return [file, change](const QString &dir, CheckOptions &) {
        const QString path = dir + u'/' + file;
        QJsonObject object = readObject(path);
        change(object);
        // Writing the object back changes the bytes of the file even where its content stays the
        // same, since keys and spacing are laid out anew. A digest recorded for the file no longer
        // matches then, which editShow() has to allow for.
        writeFile(path, QJsonDocument(object).toJson());
    };
}

// Changes a record of a module: "QXAlbum[5062]".
Plant editRecord(const QString &file, const QString &record,
                 std::function<void(QJsonObject &)> change)
{
    // Values taken from a QJsonObject are copies, so the changed record has to be inserted again.
    // A record that does not exist would be created.
    return edit(file, [record, change](QJsonObject &module) {
        QJsonObject value = module.value(record).toObject();
        change(value);
        module.insert(record, value);
    });
}

// Sets a member of one entry of a module's list: descriptions[0].link.
Plant editEntry(const QString &file, const QString &list, int index, const QString &member,
                const QString &value)
{
    // The entry, the list and the module are copies of one another's parts, so the change is put
    // back step by step from the inside out. The index has to exist in the list.
    return edit(file, [=](QJsonObject &module) {
        QJsonArray entries = module.value(list).toArray();
        QJsonObject entry = entries.at(index).toObject();
        entry.insert(member, value);
        entries.replace(index, entry);
        module.insert(list, entries);
    });
}

// A change of the shows feed, whose digest is then left out so that only the change is found.
Plant editShow(const QString &record, std::function<void(QJsonObject &)> change)
{
    // Two files are touched: the feed gets the change, and the module that records the feed's
    // digest loses that member. Otherwise a digest error would come on top of the planted one and
    // upset the count.
    return [record, change](const QString &dir, CheckOptions &options) {
        editRecord(QStringLiteral("QXShowsFeed.json"), record, change)(dir, options);
        edit(QStringLiteral("QXShows.json"), [](QJsonObject &shows) {
            shows.remove(QStringLiteral("showsFeedMD5"));
        })(dir, options);
    };
}

// Compared as a whole by has(). An empty key means the finding is about the file itself, and for a
// mistake in the settings the file is the name of the option, such as flickr-api-key.
struct Expected
{
    CheckReport::Severity severity;
    QString file;
    QString key;
};

// The name labels the test row and is also compared as text in everyMistakeAtOnce(), so renaming a
// case may need a change there.
struct Case
{
    const char *name;
    Plant plant;
    Expected expected;
};

QList<Case> cases()
{
    using S = CheckReport::Severity;
    const QString tracks = QStringLiteral("QXTracks.json");
    const QString feed = QStringLiteral("QXShowsFeed.json");
    return {
        {"missing file",
         [](const QString &dir, CheckOptions &) { QFile::remove(dir + "/lyrics/37690.html"); },
         {S::Error, tracks, "QXTrack[37690].lyricsURL"}},
        {"unreferenced file",
         [](const QString &dir, CheckOptions &) { writeFile(dir + "/albums/old-cover.png", "x"); },
         {S::Warning, "albums/old-cover.png", ""}},
        {"digest mismatch",
         [](const QString &dir, CheckOptions &) {
             // Bytes are appended to the picture while the module keeps the digest of the old
             // content.
             QFile file(dir + "/QXHome-backgroundImage.png");
             file.open(QIODevice::Append);
             file.write("changed");
         },
         {S::Error, "QXHome.json", "backgroundImageMD5"}},
        {"module over the size limit",
         [](const QString &dir, CheckOptions &) {
             // 17 << 20 is 17825792 bytes in one string. The text is well-formed JSON, so its size
             // is the one thing wrong with it.
             writeFile(dir + "/QXBlog.json", "{\"link\":\"" + QByteArray(17 << 20, 'a') + "\"}");
         },
         {S::Error, "QXBlog.json", ""}},
        {"module not JSON",
         [](const QString &dir, CheckOptions &) {
             writeFile(dir + "/QXSites.json", "{\"descriptions\": [");
         },
         {S::Error, "QXSites.json", ""}},
        {"playable id without a track",
         edit("QXMusic.json",
              [](QJsonObject &music) {
                  // The new id lands at index 12, after the sample's twelve entries 0 to 11. A
                  // change to that list in the sample moves the expected key.
                  QJsonArray ids = music.value("playableTrackIDs").toArray();
                  ids.append(99999);
                  music.insert("playableTrackIDs", ids);
              }),
         {S::Error, "QXMusic.json", "playableTrackIDs[12]"}},
        {"track in no album",
         editRecord("QXAlbums.json", "QXAlbum[5064]",
                    [](QJsonObject &album) { album.insert("trackIDs", QJsonArray {"37700"}); }),
         {S::Warning, "QXMusic.json", "playableTrackIDs[11]"}},
        {"album lists ids as numbers",
         editRecord("QXAlbums.json", "QXAlbum[5064]",
                    [](QJsonObject &album) {
                        // The first id stays a string and the second becomes a number, so the
                        // finding has to name index 1.
                        album.insert("trackIDs", QJsonArray {"37700", 37701});
                    }),
         {S::Error, "QXAlbums.json", "QXAlbum[5064].trackIDs[1]"}},
        {"lyrics not text",
         editRecord(
             tracks, "QXTrack[37699]",
             [](QJsonObject &track) { track.insert("lyricsURL", "qxconfig:///QXApp-icon.png"); }),
         {S::Error, tracks, "QXTrack[37699].lyricsURL"}},
        {"show date that does not parse",
         editShow("QXShow[9104]",
                  [](QJsonObject &show) { show.insert("startDateString", "8 January, 8 pm"); }),
         {S::Error, feed, "QXShow[9104].startDateString"}},
        {"show start not a number",
         editShow("QXShow[9101]", [](QJsonObject &show) { show.insert("startDate", "soon"); }),
         {S::Error, feed, "QXShow[9101].startDate"}},
        {"all shows past",
         [](const QString &, CheckOptions &options) { options.nowMs = 4102444800000; },
         {S::Warning, feed, ""}},
        {"venue without a city",
         editShow("QXShow[9100]",
                  [](QJsonObject &show) {
                      QJsonObject venue = show.value("venue").toObject();
                      venue.remove("city");
                      show.insert("venue", venue);
                  }),
         {S::Warning, feed, "QXShow[9100].venue.city"}},
        {"link with a refused scheme",
         editEntry("QXSites.json", "descriptions", 0, "link", "javascript:alert(1)"),
         {S::Error, "QXSites.json", "descriptions[0].link"}},
        {"web link without a host",
         editRecord("QXAlbums.json", "QXAlbum[5062]",
                    [](QJsonObject &album) { album.insert("purchaseLink", "http:///tidewater"); }),
         {S::Error, "QXAlbums.json", "QXAlbum[5062].purchaseLink"}},
        {"picture far larger than the screens",
         [](const QString &dir, CheckOptions &options) {
             QImage huge(2200, 40, QImage::Format_RGB32);
             huge.fill(Qt::darkBlue);
             huge.save(dir + "/QXBiography-biographyImage.png");
             // The picture was replaced, so its digest is taken out as well; a mismatch would be
             // an error, while an oversized picture is meant to give a warning.
             edit("QXBiography.json", [](QJsonObject &biography) {
                 biography.remove("biographyImageMD5");
             })(dir, options);
         },
         {S::Warning, "QXBiography.json", "biographyImageURL"}},
        {"home buttons that do not fit",
         edit("QXHome.json",
              [](QJsonObject &home) { home.insert("layoutStyle", "QXHomeLayoutStyleLeft"); }),
         {S::Warning, "QXHome.json", "buttons"}},
        {"unknown service",
         editEntry("QXPhotos.json", "photoAlbums", 1, "service", "webshots"),
         {S::Error, "QXPhotos.json", "photoAlbums[1].service"}},
        {"timeline naming an unknown service",
         edit("QXTwitter.json",
              [](QJsonObject &twitter) {
                  // The sample has two accounts, so the added one is found at index 2.
                  QJsonArray accounts = twitter.value("statusAccounts").toArray();
                  accounts.append(QJsonObject {{"service", "myspace"}, {"account", "isla"}});
                  twitter.insert("statusAccounts", accounts);
              }),
         {S::Error, "QXTwitter.json", "statusAccounts[2].service"}},
        {"featured videos naming an unknown service",
         edit("QXVideos.json",
              [](QJsonObject &videos) {
                  // This member is a single object and not a list, so the expected key has no
                  // index.
                  videos.insert("featuredVideos",
                                QJsonObject {{"service", "vimeo"}, {"ids", QJsonArray {"a"}}});
              }),
         {S::Error, "QXVideos.json", "featuredVideos.service"}},
        {"entry host that is no web address",
         edit("QXVideos.json",
              [](QJsonObject &videos) {
                  // Replaces the whole list, which puts the entry at index 0. The service is a
                  // known one and the host lacks its scheme, so the finding has to be about the
                  // host.
                  videos.insert("videoTags",
                                QJsonArray {QJsonObject {{"service", "peertube"},
                                                         {"host", "framatube.org"},
                                                         {"tag", "lanternseason"}}});
              }),
         {S::Error, "QXVideos.json", "videoTags[0].host"}},
        {"YouTube Data API key of the wrong form",
         [](const QString &, CheckOptions &options) {
             // No file is changed here, only the settings the check is given. A wrong form is a
             // warning for this key but an error for the Flickr key below.
             options.settings.youtubeDataApiKey = "demo-key";
         },
         {S::Warning, "youtube-data-api-key", ""}},
        {"no Pixelfed token for a Pixelfed album",
         [](const QString &dir, CheckOptions &options) {
             // It takes both halves: an album that needs the token, and the token cleared, since
             // options() fills one in.
             edit("QXPhotos.json", [](QJsonObject &photos) {
                 QJsonArray albums = photos.value("photoAlbums").toArray();
                 albums.append(QJsonObject {{"service", "pixelfed"}, {"account", "a"}});
                 photos.insert("photoAlbums", albums);
             })(dir, options);
             options.settings.pixelfedAccessToken.clear();
         },
         {S::Warning, "pixelfed-access-token", ""}},
        {"Flickr key of the wrong form",
         [](const QString &, CheckOptions &options) {
             options.settings.flickrApiKey = "abcdef-not-a-key";
         },
         {S::Error, "flickr-api-key", ""}},
    };
}

// Looks for one matching finding and ignores the rest, so the caller has to count errors if extra
// ones matter. The wording is left open, but a message must be there.
bool has(const CheckReport &report, const Expected &expected)
{
    for (const CheckReport::Finding &finding : report.findings()) {
        if (finding.severity == expected.severity && finding.file == expected.file
            && finding.key == expected.key && !finding.message.isEmpty())
            return true;
    }
    return false;
}

struct Tool
{
    int code = -1;
    QByteArray out;
};

Tool runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VELMORA_PUBLISH_TOOL), arguments);
    process.waitForFinished(60000);
    // The exit code means something only after a normal exit, so a crash is turned into -1, which
    // none of the expected codes equals. Error output is not collected.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput()};
}

} // namespace

// Lets both types be used as test data columns. The macros specialise a template of Qt and
// therefore stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(Plant)

class TestContentCheck : public QObject
{
    Q_OBJECT

private:
    // A new object for each call, so one test can change it without touching another. The fixed
    // time and the filled-in keys keep the result the same on any day and any machine.
    static CheckOptions options()
    {
        CheckOptions options;
        options.nowMs = NOW_MS;
        options.settings.flickrApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
        options.settings.pixelfedAccessToken = QStringLiteral("demo-pixelfed-token");
        return options;
    }

private Q_SLOTS:
    void sampleHasNoError()
    {
        const CheckReport report = FolderCheck::run(SAMPLE, options());
        QVERIFY2(report.errors() == 0, qPrintable(report.text()));
        // The sample's three buttons a row are 432 wide: they overlap only on a 320-wide
        // screen, and the home page at that size is marked.
        QCOMPARE(report.warnings(), 2);
        // Both of the sample's warnings belong to this page and size, so there is none left for
        // anything else.
        QCOMPARE(report.onPage(QStringLiteral("home"), QSize(320, 480)).size(), 2);
        QVERIFY(report.onPage(QStringLiteral("home"), QSize(480, 800)).isEmpty());
    }

    void plantedMistake_data()
    {
        QTest::addColumn<Plant>("plant");
        QTest::addColumn<Expected>("expected");
        // addRow() takes a printf format, so the name is passed as an argument and not as the
        // format itself.
        for (const Case &c : cases())
            QTest::addRow("%s", c.name) << c.plant << c.expected;
    }

    void plantedMistake()
    {
        QFETCH(Plant, plant);
        QFETCH(Expected, expected);
        QTemporaryDir dir;
        copyTree(SAMPLE, dir.path());
        // The error count of the untouched copy is taken first, so the test holds even if the
        // sample has errors of its own. Warnings are not counted, as one mistake may bring more
        // than one of them.
        const int baseErrors = FolderCheck::run(dir.path(), options()).errors();
        CheckOptions planted = options();
        plant(dir.path(), planted);
        const CheckReport report = FolderCheck::run(dir.path(), planted);
        QVERIFY2(has(report, expected), qPrintable(report.text()));
        // The mistake is found once, and nothing else is taken for an error.
        QCOMPARE(report.errors(),
                 baseErrors + (expected.severity == CheckReport::Severity::Error ? 1 : 0));
    }

    // Every service name of each kind of list, in every list of that kind, is one the check
    // knows.
    void everyServiceOfItsKindIsKnown()
    {
        QTemporaryDir dir;
        copyTree(SAMPLE, dir.path());
        // An entry gets both an account and a tag, so the same entries fit lists of accounts,
        // albums and tags.
        const auto entries = [](const QStringList &names) {
            QJsonArray list;
            for (const QString &name : names)
                list.append(QJsonObject {{"service", name}, {"account", "isla"}, {"tag", "t"}});
            return list;
        };
        const auto append
            = [&entries](const QString &file, const QString &key, const QStringList &names) {
                  // The new entries are added after the existing ones, so the sample's own stay
                  // under test. The returned function holds a reference to the local helper and is
                  // therefore called at once.
                  return edit(file, [&entries, key, names](QJsonObject &module) {
                      QJsonArray list = module.value(key).toArray();
                      for (const QJsonValue &entry : entries(names))
                          list.append(entry);
                      module.insert(key, list);
                  });
              };
        using namespace ServiceNames;
        const QStringList timelines {TWITTER_SEARCH, MASTODON, BLUESKY};
        const QStringList playlists {YOUTUBE_JSONC, PEERTUBE, YOUTUBE_DATA};
        CheckOptions named = options();
        for (const char *key : {"statusAccounts", "mentionAccounts", "hashtags"})
            append("QXTwitter.json", key, timelines)(dir.path(), named);
        for (const char *key : {"officialVideos", "videoTags"})
            append("QXVideos.json", key, playlists)(dir.path(), named);
        append("QXPhotos.json", "photoAlbums", {FLICKR, PICASA, PIXELFED})(dir.path(), named);
        // There is room for one featured service at a time, so the check runs again for each name.
        // The longer lists were filled before the loop and are covered by each of these runs.
        for (const QString &name : playlists) {
            edit("QXVideos.json", [&name](QJsonObject &videos) {
                videos.insert("featuredVideos",
                              QJsonObject {{"service", name}, {"ids", QJsonArray {"a"}}});
            })(dir.path(), named);
            const CheckReport report = FolderCheck::run(dir.path(), named);
            QVERIFY2(report.errors() == 0, qPrintable(report.text()));
        }
    }

    void everyMistakeAtOnce()
    {
        QTemporaryDir dir;
        copyTree(SAMPLE, dir.path());
        CheckOptions planted = options();
        const QList<Case> all = cases();
        // All cases share one folder and one set of options and are planted in table order, so a
        // later case may undo an earlier one. QXSites.json would be cut off when the link case
        // comes to edit it, and QXAlbum[5064].trackIDs is written again by the case that follows.
        // Those two are left out here and in the loop below; a new case that touches the same
        // place needs the same care.
        for (const Case &c : all) {
            // Each case plants into the sample as it stands; the larger module would hide
            // the others' findings in the same file.
            if (qstrcmp(c.name, "module not JSON") != 0
                && qstrcmp(c.name, "track in no album") != 0)
                c.plant(dir.path(), planted);
        }
        const CheckReport report = FolderCheck::run(dir.path(), planted);
        for (const Case &c : all) {
            if (qstrcmp(c.name, "module not JSON") != 0
                && qstrcmp(c.name, "track in no album") != 0)
                QVERIFY2(has(report, c.expected), c.name);
        }
    }

    void toolReportsAndExits()
    {
        if (QStringLiteral(VELMORA_PUBLISH_TOOL).isEmpty())
            QSKIP("the publishing tool is not built");
        // Warnings alone leave the exit code at 0; the folder with an error below gives 1.
        const Tool sample = runTool({QStringLiteral("--check"), SAMPLE, QStringLiteral("--format"),
                                     QStringLiteral("json")});
        QCOMPARE(sample.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(sample.out).object();
        QCOMPARE(json.value("errors").toInt(), 0);
        // A lower bound, because the tool is not given the time and keys of options() and may find
        // more than the two home page warnings.
        QVERIFY(json.value("findings").toArray().size() >= 2);

        QTemporaryDir dir;
        copyTree(SAMPLE, dir.path());
        QFile::remove(dir.path() + "/lyrics/37690.html");
        const Tool broken = runTool({QStringLiteral("--check"), dir.path()});
        QCOMPARE(broken.code, 1);
        // Without --format the tool prints plain lines made of file, key, severity and message.
        QVERIFY2(broken.out.contains("QXTracks.json: QXTrack[37690].lyricsURL: error: "),
                 broken.out.constData());
        // The summary is the last line, and its singular and plural follow the counts.
        QVERIFY(broken.out.endsWith("1 error, 3 warnings\n"));
    }
};

// QImage works without a GUI application, so the lighter main function is enough.
QTEST_GUILESS_MAIN(TestContentCheck)
#include "tst_contentcheck.moc"
