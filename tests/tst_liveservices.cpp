/*
 * Checks what the service objects ask for and what they make of the answers. Most tests need no
 * network: requests and hand-written replies go straight into read(), whose step is either
 * records, further requests or a failure, and small helpers turn that step into one line of text
 * for the tables. The last test joins the parts: a FeedLoader runs the services against a local
 * demo backend and keeps the answers through DBProxy, then another loader must deliver the same
 * with the backend stopped. The stages of that test build on each other and must keep their order.
 */
#include "DemoBackend.h"
#include "TestSupport.h"

#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/services/HtmlText.h"
#include "model/services/ServiceUrl.h"
#include "model/services/bluesky/BlueskyService.h"
#include "model/services/mastodon/MastodonService.h"
#include "model/services/peertube/PeerTubeService.h"
#include "model/services/pixelfed/PixelfedService.h"
#include "model/services/youtubedata/YouTubeDataService.h"

#include <QtTest>

namespace {

using Reply = FeedReply;

// A reply that arrived in full with status 200, whatever its body says. Error texts sent with this
// status must therefore be recognised by read() from the body alone.
Reply ok(const QByteArray &body)
{
    return {body, 200, false};
}

// What a step read to, as text a table compares: "posts: id|author|text;..." , "next: URL" or
// "failure: N".
template<class Record>
QString outcome(const FeedStep<Record> &step, std::function<QString(const Record &)> row)
{
    // Posts and videos both get the prefix "records: ". An empty list still gives that prefix with
    // nothing after it, so a feed without entries can be told from a failed one.
    if (const auto *records = std::get_if<QList<Record>>(&step)) {
        QStringList rows;
        for (const Record &record : *records)
            rows << row(record);
        return QStringLiteral("records: ") + rows.join(u';');
    }
    // Shows the first follow-up request and no others. toEncoded() keeps the percent-encoding, so
    // the tables compare the URL as it goes over the wire. With an empty list, value(0) yields a
    // default request and the URL is blank instead of an out-of-range access.
    if (const auto *next = std::get_if<QList<FeedRequest>>(&step))
        return QStringLiteral("next: ") + QString::fromUtf8(next->value(0).url.toEncoded());
    // What remains is a failure, written as the number of its enum value. std::get would throw if
    // the step held something else.
    return QStringLiteral("failure: %1").arg(int(std::get<FeedFailure>(step)));
}

// Links are left out of this text; the Bluesky test compares them in a column of their own.
QString postRow(const PostRecord &post)
{
    return post.id + u'|' + post.author + u'|' + post.text + u'|' + post.url;
}

QString videoRow(const VideoRecord &video)
{
    return video.id + u'|' + video.title + u'|' + video.uploaded + u'|' + video.thumbnailUrl + u'|'
        + video.watchUrl;
}

// Has to produce the same wording as the last line of outcome(), because the tables compare the
// two as plain strings.
QString failure(FeedFailure f)
{
    return QStringLiteral("failure: %1").arg(int(f));
}

// Builds one Mastodon status. The id and content are pasted in as raw JSON, so the caller brings
// the quotes: "\"11\"" makes a text id, "11" a number. That is how the rows with wrong types are
// made. The extra part must start with its own comma. The author and URL are fixed, which is why
// the expected records end alike.
QByteArray status(const QByteArray &id, const QByteArray &content, const QByteArray &extra = {})
{
    return "{\"id\":" + id + ",\"created_at\":\"2026-12-30T10:00:00.000Z\",\"content\":" + content
        + ",\"url\":\"https://m.example/@a/1\",\"account\":{\"acct\":\"a\",\"display_name\":"
          "\"Ann\",\"avatar_static\":\"https://m.example/a.png\"}"
        + extra + "}";
}

} // namespace

// Qt Test keeps column values by metatype. The macro has to stand at global scope, outside the
// unnamed namespace, and names the type behind the Reply alias.
Q_DECLARE_METATYPE(FeedReply)

class TestLiveServices : public QObject
{
    Q_OBJECT

public:
    static void initMain() { TestSupport::prepareOffscreen(); }

private Q_SLOTS:
    // Post text as rows show it: line breaks kept, links kept with their targets, nothing of
    // scripts, styles, pictures or trackers left to load or run.
    void htmlText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("links");
        // A break gives one newline and a new paragraph two. The end of the last paragraph adds
        // nothing.
        QTest::addRow("paragraphs and breaks") << "<p>one<br>two</p><p>three</p>"
                                               << "one\ntwo\n\nthree"
                                               << "";
        QTest::addRow("link") << "<p>see <a href=\"https://x.example/t?a=1&amp;b=2\">"
                                 "<span class=\"invisible\">https://</span>x.example</a> now</p>"
                              << "see https://x.example now"
                              << "4+17 https://x.example/t?a=1&b=2";
        // For script, style and iframe the content goes along with the tag, so neither "alert(1)"
        // nor the "x" inside the iframe turns up as text.
        QTest::addRow("script, style and image dropped")
            << "<p>hi<script>alert(1)</script><style>p{}</style><img src=\"https://t.example/"
               "px.gif\"><iframe src=\"https://t.example/\">x</iframe></p>"
            << "hi"
            << "";
        // Named, decimal and hexadecimal entities are decoded. An unknown name and the character
        // number 0 stay as they were written, so no null character enters the text.
        QTest::addRow("entities") << "a &amp; b &lt;c&gt; &#233; &#x1F600; &bogus; &#0;"
                                  << "a & b <c> é 😀 &bogus; &#0;"
                                  << "";
        // The label survives as plain text while the link is dropped on account of its scheme.
        QTest::addRow("javascript link is text") << "<a href=\"javascript:alert(1)\">tap</a>"
                                                 << "tap"
                                                 << "";
        // The comment vanishes, and so does the "<i" that the input ends on before any closing
        // bracket.
        QTest::addRow("unclosed tag and comment") << "a<!-- hidden --><b>b</b><i"
                                                  << "ab"
                                                  << "";
        // The break at the end is trimmed away, which would leave the link covering no characters,
        // so none is reported.
        QTest::addRow("link of line breaks only") << "x<a href=\"https://x.example\"><br></a>"
                                                  << "x"
                                                  << "";
    }
    void htmlText()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QString, links);
        const HtmlText::Text read = HtmlText::read(html);
        QCOMPARE(read.text, text);
        QStringList found;
        // Start and length are positions in the text as read, not in the HTML.
        for (const PostLink &link : read.links)
            found << QStringLiteral("%1+%2 %3").arg(link.start).arg(link.length).arg(link.url);
        QCOMPARE(found.join(u';'), links);
    }

    // Every request as the services' documentation writes it, byte for byte, with the bearer
    // token it carries after a blank.
    void requests_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        const QString m = QStringLiteral("https://m.example");
        // The services are built and asked while the table is being filled, so the url column
        // already holds the finished result and the test function merely compares two strings.
        const auto text = [](const FeedRequest &request) {
            const QString url = QString::fromUtf8(request.url.toEncoded());
            return request.bearerToken.isEmpty() ? url : url + u' ' + request.bearerToken;
        };
        // A service that refuses to ask returns an empty list. value(0) then gives a default
        // request and the text is empty, so "" in the expected column means that nothing would be
        // sent.
        const auto first
            = [text](const auto &service) { return text(service.requests().value(0)); };
        QTest::addRow("mastodon lookup")
            << first(MastodonService(m, MastodonService::Kind::Account,
                                     QStringLiteral("a@b.example")))
            << "https://m.example/api/v1/accounts/lookup?acct=a%40b.example";
        // The leading # is taken off the tag, and the blank becomes %20, not a plus sign.
        QTest::addRow("mastodon tag") << first(
            MastodonService(m, MastodonService::Kind::Hashtag, QStringLiteral("#live show")))
                                      << "https://m.example/api/v1/timelines/tag/live%20show";
        QTest::addRow("bluesky author")
            << first(BlueskyService(QStringLiteral("https://public.api.bsky.app"),
                                    BlueskyService::Kind::Author, QStringLiteral("a.bsky.social")))
            << "https://public.api.bsky.app/xrpc/app.bsky.feed.getAuthorFeed?actor=a.bsky.social"
               "&filter=posts_no_replies";
        // The channel name is a single path segment, so its @ is encoded there as well.
        QTest::addRow("peertube channel") << first(
            PeerTubeService(m, PeerTubeService::Kind::Channel, QStringLiteral("c@p.example")))
                                          << "https://m.example/api/v1/video-channels/"
                                             "c%40p.example/videos?sort=-publishedAt&count=30";
        QTest::addRow("peertube tag")
            << first(PeerTubeService(m, PeerTubeService::Kind::Tag, QStringLiteral("live show")))
            << "https://m.example/api/v1/videos?tagsOneOf=live%20show&sort=-publishedAt&count=30";
        const QString g = QStringLiteral("https://www.googleapis.com");
        const QString w = QStringLiteral("https://www.youtube.com");
        // The & inside the key has to become %26, or it would end the parameter and start another.
        // The comma that joins the ids is encoded as %2C.
        QTest::addRow("youtube videos")
            << first(YouTubeDataService(g, QStringLiteral("K&1"), w,
                                        YouTubeDataService::Kind::Videos,
                                        {QStringLiteral("a1"), QStringLiteral("b-2")}))
            << "https://www.googleapis.com/youtube/v3/videos?part=snippet%2Cstatistics&id=a1%2Cb-2"
               "&key=K%261";
        // A handle given without @ gets one, sent as %40. The loopback row below passes "@b" and
        // still gets a single %40, so the sign is not doubled.
        QTest::addRow("youtube channel") << first(YouTubeDataService(
            g, QStringLiteral("K"), w, YouTubeDataService::Kind::Channel, {QStringLiteral("band")}))
                                         << "https://www.googleapis.com/youtube/v3/"
                                            "channels?part=contentDetails&forHandle=%40band"
                                            "&key=K";
        QTest::addRow("youtube tag")
            << first(YouTubeDataService(g, QStringLiteral("K"), w, YouTubeDataService::Kind::Tag,
                                        {QStringLiteral("live show")}))
            << "https://www.googleapis.com/youtube/v3/search?part=snippet&type=video&order=date"
               "&q=live%20show&maxResults=30&key=K";
        QTest::addRow("youtube key to loopback over http")
            << first(YouTubeDataService(QStringLiteral("http://127.0.0.1:8080"),
                                        QStringLiteral("K"), w, YouTubeDataService::Kind::Channel,
                                        {QStringLiteral("@b")}))
            << "http://127.0.0.1:8080/youtube/v3/channels?part=contentDetails&forHandle=%40b&key=K";
        // The key is part of the URL, so over plain http anyone on the way could read it. The
        // service then asks nothing at all instead of asking without the key.
        QTest::addRow("youtube key never over plain http elsewhere") << first(
            YouTubeDataService(QStringLiteral("http://www.googleapis.com"), QStringLiteral("K"), w,
                               YouTubeDataService::Kind::Channel, {QStringLiteral("@b")}))
                                                                     << "";
        QTest::addRow("youtube without a key") << first(YouTubeDataService(
            g, QString(), w, YouTubeDataService::Kind::Tag, {QStringLiteral("t")}))
                                               << "";
        QTest::addRow("pixelfed lookup")
            << first(PixelfedService(m, QStringLiteral("a@b.example"), QStringLiteral("T0k")))
            << "https://m.example/api/v1/accounts/lookup?acct=a%40b."
               "example T0k";
        // Reaches the second step by handing read() a lookup request with its answer. The id has
        // 20 digits and is larger than an unsigned 64-bit integer can hold (about 1.8e19), so it
        // must pass through as text. std::get throws here if the step is not a list of further
        // requests.
        QTest::addRow("pixelfed statuses")
            << text(std::get<QList<FeedRequest>>(
                        PixelfedService(m, QStringLiteral("a"), QStringLiteral("T0k"))
                            .read({{QUrl(), QStringLiteral("photos_pixelfed_m.example_lookup_a")}},
                                  {ok("{\"id\":\"72345678901234567890\"}")}))
                        .value(0))
            << "https://m.example/api/v1/accounts/72345678901234567890/statuses?only_media=true"
               "&exclude_replies=true T0k";
        QTest::addRow("pixelfed token to loopback over http")
            << first(PixelfedService(QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("a"),
                                     QStringLiteral("T0k")))
            << "http://127.0.0.1:8080/api/v1/accounts/lookup?acct=a T0k";
        // The bearer token follows the same rule as the key above: loopback may be http, other
        // hosts may not.
        QTest::addRow("pixelfed token never over plain http elsewhere") << first(PixelfedService(
            QStringLiteral("http://pixelfed.example"), QStringLiteral("a"), QStringLiteral("T0k")))
                                                                        << "";
        QTest::addRow("pixelfed without a token")
            << first(PixelfedService(m, QStringLiteral("a"), QString())) << "";
        // No request is made for this kind, even though host and tag are both given.
        QTest::addRow("bluesky hashtag asks nothing")
            << first(BlueskyService(m, BlueskyService::Kind::Hashtag, QStringLiteral("x"))) << "";
    }
    void requests()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(url, expected);
    }

    void hostsAreUrls_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("key");
        // The third column says whether a key or token may be sent to the base in the second.
        QTest::addRow("bare host is https") << "mastodon.social"
                                            << "https://mastodon.social" << true;
        // The trailing slash goes, so that paths starting with a slash can be appended without
        // doubling it.
        QTest::addRow("scheme kept") << "http://127.0.0.1:9/"
                                     << "http://127.0.0.1:9" << true;
        QTest::addRow("localhost") << "http://localhost:9"
                                   << "http://localhost:9" << true;
        QTest::addRow("plain http elsewhere") << "http://10.0.0.1"
                                              << "http://10.0.0.1" << false;
        QTest::addRow("loopback look-alike") << "http://127.0.0.1.example"
                                             << "http://127.0.0.1.example" << false;
    }
    void hostsAreUrls()
    {
        QFETCH(QString, host);
        QFETCH(QString, base);
        QFETCH(bool, key);
        // The scheme passed here applies to hosts that come without one; a scheme already present
        // is kept.
        QCOMPARE(ServiceUrl::base(host, QStringLiteral("https")), base);
        // Asked about the base and not the raw host, since a bare host has no scheme to judge.
        QCOMPARE(ServiceUrl::mayCarryKey(base), key);
    }

    void mastodon_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("read");
        QTest::addRow("good") << ok("[" + status("\"11\"", "\"<p>hi<br>there</p>\"") + "]")
                              << "records: 11|Ann|hi\nthere|https://m.example/@a/1";
        // The outer status has id 12 and no content. The record carries id and text of the inner
        // one, 7 and "orig".
        QTest::addRow("boost shows the boosted post") << ok(
            "[" + status("\"12\"", "\"\"", ",\"reblog\":" + status("\"7\"", "\"<p>orig</p>\""))
            + "]") << "records: 7|Ann|orig|https://m.example/@a/1";
        // An account or tag without posts is a valid answer and not a failure. The next two rows
        // hold the other side: an object where a list is due, and a body that is not JSON.
        QTest::addRow("empty") << ok("[]") << "records: ";
        QTest::addRow("error answer")
            << ok("{\"error\":\"Record not found\"}") << failure(FeedFailure::Unreadable);
        QTest::addRow("not json") << ok("<html>") << failure(FeedFailure::Unreadable);
        // Five entries, of which one is kept: a numeric id, a numeric content, a bare number and a
        // bare string are each skipped without spoiling the rest of the list.
        QTest::addRow("wrong types are skipped")
            << ok("[" + status("11", "\"<p>x</p>\"") + "," + status("\"12\"", "5") + ",7,\"s\","
                  + status("\"13\"", "\"<p>kept</p>\"") + "]")
            << "records: 13|Ann|kept|https://m.example/@a/1";
        // Thirty digits fit no built-in integer type, so any conversion on the way would change
        // the id.
        QTest::addRow("huge id stays text")
            << ok("[" + status("\"123456789012345678901234567890\"", "\"<p>x</p>\"") + "]")
            << "records: 123456789012345678901234567890|Ann|x|https://m.example/@a/1";
        // Escaped twice: the HTML's quotes sit inside a JSON string, which sits inside a C++
        // literal, so \\\" reaches the JSON parser as \" and the HTML reader as a plain quote.
        QTest::addRow("scripts, images and trackers stay inert")
            << ok("["
                  + status("\"1\"",
                           "\"<p>a<script src=\\\"https://t.example/x.js\\\"></script>"
                           "<img src=\\\"https://t.example/p.gif\\\">b</p>\"")
                  + "]")
            << "records: 1|Ann|ab|https://m.example/@a/1";
        // Without a body the status decides. 401, 403 and 422 count as refused, 429 and 503 as
        // busy, and a default reply with no status from a server as unreachable.
        QTest::addRow("401") << Reply {std::nullopt, 401, false} << failure(FeedFailure::Refused);
        QTest::addRow("403") << Reply {std::nullopt, 403, false} << failure(FeedFailure::Refused);
        QTest::addRow("422") << Reply {std::nullopt, 422, false} << failure(FeedFailure::Refused);
        QTest::addRow("429") << Reply {std::nullopt, 429, false} << failure(FeedFailure::Busy);
        QTest::addRow("503") << Reply {std::nullopt, 503, false} << failure(FeedFailure::Busy);
        QTest::addRow("no answer") << Reply {} << failure(FeedFailure::Unreachable);
    }
    void mastodon()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, read);
        const MastodonService service(QStringLiteral("https://m.example"),
                                      MastodonService::Kind::Hashtag, QStringLiteral("x"));
        // A hashtag's first answer already holds the posts, so a single reply brings the service
        // to its records. An account would need the lookup first.
        QCOMPARE(outcome<PostRecord>(service.read(service.requests(), {reply}), postRow), read);
    }

    // The lookup names the account whose statuses come next; an id that is not text is none.
    void mastodonLookup_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("read");
        QTest::addRow("good") << QByteArray("{\"id\":\"109384756102938475\",\"acct\":\"a\"}")
                              << "next: https://m.example/api/v1/accounts/109384756102938475/"
                                 "statuses?exclude_replies=true";
        // The digits are the same as in the row above; the missing quotes alone make it
        // unreadable. Mastodon sends ids as strings, and a double holds whole numbers exactly just
        // up to 2^53, about 9.0e15, far below this one.
        QTest::addRow("id as number")
            << QByteArray("{\"id\":109384756102938475}") << failure(FeedFailure::Unreadable);
        QTest::addRow("error") << QByteArray("{\"error\":\"Record not found\"}")
                               << failure(FeedFailure::Unreadable);
    }
    void mastodonLookup()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, read);
        // The account kind makes the first request a lookup, so read() is expected to answer with
        // the statuses request and not with records.
        const MastodonService service(QStringLiteral("https://m.example"),
                                      MastodonService::Kind::Account, QStringLiteral("a"));
        QCOMPARE(outcome<PostRecord>(service.read(service.requests(), {ok(body)}), postRow), read);
    }

    void bluesky_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("links");
        const QByteArray author
            = "\"author\":{\"handle\":\"a.bsky.social\",\"displayName\":\"Ann\"}";
        // The key becomes the last part of the post's URI, which the expected web address repeats
        // after the handle. The record is raw JSON. The extra part starts with its own comma and
        // lands beside "post", not inside it, which is where a feed entry carries "reply".
        const auto item = [&author](const QByteArray &key, const QByteArray &record,
                                    const QByteArray &extra = {}) -> QByteArray {
            return "{\"post\":{\"uri\":\"at://did:plc:x/app.bsky.feed.post/" + key + "\"," + author
                + ",\"record\":" + record + "}" + extra + "}";
        };
        // Facets count UTF-8 bytes while the record counts characters. "é" takes 2 bytes and " go
        // " 4, so the link starts at byte 6 but at character 5. It ends at byte 23, and 23 - 6 =
        // 17 ASCII bytes are 17 characters: 5+17.
        QTest::addRow("good, link by UTF-8 bytes")
            << "{\"feed\":["
                + item("3k1",
                       "{\"text\":\"é go https://x.example\",\"createdAt\":\"2026-12-30T10:"
                       "00:00.123456Z\",\"facets\":[{\"index\":{\"byteStart\":6,"
                       "\"byteEnd\":23},\"features\":[{\"$type\":\"app.bsky.richtext."
                       "facet#link\",\"uri\":\"https://x.example\"}]}]}")
                + "]}"
            << "records: at://did:plc:x/app.bsky.feed.post/3k1|Ann|é go https://x.example|"
               "https://bsky.app/profile/a.bsky.social/post/3k1"
            << "5+17 https://x.example";
        QTest::addRow("reply left out")
            << "{\"feed\":[" + item("3k2", "{\"text\":\"r\"}", ",\"reply\":{}") + "]}"
            << "records: "
            << "";
        // A bare literal would be stored as a QString and clash with the column's type, hence the
        // explicit QByteArray. Rows that join pieces from item() do not need it.
        QTest::addRow("empty") << QByteArray("{\"feed\":[]}") << "records: "
                               << "";
        QTest::addRow("error") << QByteArray(
            "{\"error\":\"InvalidRequest\",\"message\":\"Profile not found\"}")
                               << failure(FeedFailure::Unreadable) << "";
        // Text that is a number, an entry that is no object and a post that is an array are passed
        // over, leaving an empty list and not a failure.
        QTest::addRow("wrong types")
            << "{\"feed\":[" + item("3k3", "{\"text\":5}") + ",1,{\"post\":[]}]}"
            << "records: "
            << "";
        // Both offsets lie far outside what an integer holds, and converting such a double is
        // undefined in C++. They have to be limited to the text first: -1e300 becomes 0 and 1e300
        // the end of "tap", giving 0+3.
        QTest::addRow("offsets past any integer")
            << "{\"feed\":["
                + item("3k5",
                       "{\"text\":\"tap\",\"facets\":[{\"index\":{\"byteStart\":-1e300,"
                       "\"byteEnd\":1e300},\"features\":[{\"$type\":\"app.bsky.richtext."
                       "facet#link\",\"uri\":\"https://x.example\"}]}]}")
                + "]}"
            << "records: at://did:plc:x/app.bsky.feed.post/3k5|Ann|tap|"
               "https://bsky.app/profile/a.bsky.social/post/3k5"
            << "0+3 https://x.example";
        // The facet's range is valid, so the scheme of its target is what rules the link out. The
        // post itself is kept.
        QTest::addRow("javascript facet is no link")
            << "{\"feed\":["
                + item("3k4",
                       "{\"text\":\"tap\",\"facets\":[{\"index\":{\"byteStart\":0,"
                       "\"byteEnd\":3},\"features\":[{\"$type\":\"app.bsky.richtext."
                       "facet#link\",\"uri\":\"javascript:alert(1)\"}]}]}")
                + "]}"
            << "records: at://did:plc:x/app.bsky.feed.post/3k4|Ann|tap|"
               "https://bsky.app/profile/a.bsky.social/post/3k4"
            << "";
    }
    void bluesky()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, read);
        QFETCH(QString, links);
        const BlueskyService service(QStringLiteral("https://b.example"),
                                     BlueskyService::Kind::Author, QStringLiteral("a"));
        const FeedStep<PostRecord> step = service.read(service.requests(), {ok(body)});
        QCOMPARE(outcome<PostRecord>(step, postRow), read);
        QStringList found;
        // A failure leaves the list of links empty, which is why those rows expect "" in the last
        // column.
        if (const auto *posts = std::get_if<QList<PostRecord>>(&step)) {
            for (const PostRecord &post : *posts) {
                for (const PostLink &link : post.links)
                    found << QStringLiteral("%1+%2 %3")
                                 .arg(link.start)
                                 .arg(link.length)
                                 .arg(link.url);
            }
        }
        QCOMPARE(found.join(u';'), links);
    }

    void peertube_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("read");
        // The record's id is built from the uuid with the prefix "peertube:", and the numeric id 9
        // is not used. A thumbnail path that begins with a slash is put on the instance's own
        // address.
        QTest::addRow("good")
            << QByteArray("{\"total\":1,\"data\":[{\"id\":9,\"uuid\":\"u-1\",\"name\":\"Live\","
                          "\"publishedAt\":\"2026-12-30T10:00:00.000Z\",\"thumbnailPath\":"
                          "\"/static/t.jpg\",\"views\":3,\"channel\":{\"displayName\":\"C\"}}]}")
            << "records: peertube:u-1|Live|2026-12-30T10:00:00.000Z|https://p.example/static/t.jpg|"
               "https://p.example/videos/watch/u-1";
        QTest::addRow("empty") << QByteArray("{\"total\":0,\"data\":[]}") << "records: ";
        QTest::addRow("error") << QByteArray(
            "{\"type\":\"about:blank\",\"status\":404,\"detail\":\"not found\"}")
                               << failure(FeedFailure::Unreadable);
        // The second entry has a valid uuid but a number for its picture, and is left out too: a
        // video without a usable thumbnail gives no record.
        QTest::addRow("wrong types")
            << QByteArray("{\"data\":[{\"uuid\":5,\"thumbnailPath\":\"/t.jpg\"},{\"uuid\":\"u\","
                          "\"thumbnailPath\":7},3]}")
            << "records: ";
        // A full https address is taken as it is, even from another host. The file: address
        // disqualifies its whole entry, so just "a" comes out.
        QTest::addRow("picture on another host kept, other schemes not")
            << QByteArray(
                   "{\"data\":[{\"uuid\":\"a\",\"thumbnailPath\":\"https://c.example/t.jpg\"},"
                   "{\"uuid\":\"b\",\"thumbnailPath\":\"file:///etc/passwd\"}]}")
            << "records: peertube:a|||https://c.example/t.jpg|https://p.example/videos/watch/a";
        // 90 is too narrow, and of 280 and 600 the smaller one wins, which spares loading a larger
        // picture than needed. The entry of 200 drops out for its scheme before widths matter. The
        // list is in no particular order, so the choice cannot rest on position.
        QTest::addRow("sizes listed, path null: narrowest wide enough")
            << QByteArray("{\"data\":[{\"uuid\":\"a\",\"thumbnailPath\":null,\"thumbnails\":["
                          "{\"fileUrl\":\"https://s.example/w600.jpg\",\"width\":600},"
                          "{\"fileUrl\":\"https://s.example/w90.jpg\",\"width\":90},"
                          "{\"fileUrl\":\"https://s.example/w280.jpg\",\"width\":280},"
                          "{\"fileUrl\":\"javascript:x\",\"width\":200}]}]}")
            << "records: peertube:a|||https://s.example/w280.jpg|https://p.example/videos/watch/a";
        // No listed size is wide enough, so 90 is taken over 60. The list also goes before
        // thumbnailPath: "/old.jpg" is not used although it is present.
        QTest::addRow("only small sizes: the widest, paths on the instance")
            << QByteArray("{\"data\":[{\"uuid\":\"a\",\"thumbnailPath\":\"/old.jpg\","
                          "\"thumbnails\":[{\"fileUrl\":\"/w60.jpg\",\"width\":60},"
                          "{\"fileUrl\":\"/w90.jpg\",\"width\":90}]}]}")
            << "records: peertube:a|||https://p.example/w90.jpg|https://p.example/videos/watch/a";
    }
    void peertube()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, read);
        const PeerTubeService service(QStringLiteral("https://p.example"),
                                      PeerTubeService::Kind::Tag, QStringLiteral("t"));
        QCOMPARE(outcome<VideoRecord>(service.read(service.requests(), {ok(body)}), videoRow),
                 read);
    }

    void youtubeData_data()
    {
        // The kind travels as an int, so the enum needs no metatype of its own; the test function
        // casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("read");
        const int videos = int(YouTubeDataService::Kind::Videos);
        const int channel = int(YouTubeDataService::Kind::Channel);
        const int tag = int(YouTubeDataService::Kind::Tag);
        // The snippet's own brace is left open: three are opened and two closed. A row therefore
        // continues with "}}", the first closing the snippet and the second the item. Keep this in
        // mind when adding rows.
        const QByteArray snippet
            = "\"snippet\":{\"title\":\"T\",\"publishedAt\":\"2026-12-30T10:00:"
              "00Z\",\"thumbnails\":{\"default\":{\"url\":\"https://i/t.jpg\"}}";
        QTest::addRow("videos")
            << videos << "{\"items\":[{\"id\":\"v1\"," + snippet + "}}]}"
            << "records: v1|T|2026-12-30T10:00:00Z|https://i/t.jpg|https://w.example/watch?v=v1";
        // Search results wrap the id in an object with "videoId", where the videos answer has
        // plain text. Both must lead to the same form of record.
        QTest::addRow("search item")
            << tag << "{\"items\":[{\"id\":{\"videoId\":\"v2\"}," + snippet + "}}]}"
            << "records: v2|T|2026-12-30T10:00:00Z|https://i/t.jpg|https://w.example/watch?v=v2";
        // A channel takes two steps. This answer names the playlist of uploads, and the playlist's
        // items are asked for next, again with the key.
        QTest::addRow("channel names its uploads")
            << channel
            << QByteArray("{\"items\":[{\"contentDetails\":{\"relatedPlaylists\":{\"uploads\":"
                          "\"UU1\"}}}]}")
            << "next: https://g.example/youtube/v3/playlistItems?part=snippet&playlistId=UU1"
               "&maxResults=30&key=K";
        // An empty list means different things by kind: for a channel there is no playlist to go
        // on with, so it is a failure, while the empty search in the next row is a valid result
        // without records.
        QTest::addRow("unknown handle")
            << channel << QByteArray("{\"items\":[]}") << failure(FeedFailure::Unreadable);
        QTest::addRow("empty") << tag << QByteArray("{\"items\":[]}") << "records: ";
        QTest::addRow("error")
            << videos << QByteArray("{\"error\":{\"code\":400,\"message\":\"API key not valid\"}}")
            << failure(FeedFailure::Unreadable);
        // The first item has a number as id, the second no snippet. Neither gives a record.
        QTest::addRow("wrong types")
            << videos << "{\"items\":[{\"id\":5," + snippet + "}},{\"id\":\"x\"}]}"
            << "records: ";
    }
    void youtubeData()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, read);
        const YouTubeDataService service(QStringLiteral("https://g.example"), QStringLiteral("K"),
                                         QStringLiteral("https://w.example"),
                                         YouTubeDataService::Kind(kind), {QStringLiteral("x")});
        QCOMPARE(outcome<VideoRecord>(service.read(service.requests(), {ok(body)}), videoRow),
                 read);
    }

    void pixelfed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("read");
        // Description and preview address are distinct from the photo's address, so a mix-up of
        // the three would show in the result.
        const QByteArray image = "{\"type\":\"image\",\"url\":\"https://p.example/1.jpg\","
                                 "\"preview_url\":\"https://p.example/1s.jpg\",\"description\":"
                                 "\"Pier\"}";
        // The video attachment is neither listed nor counted, so the count is 1. The title comes
        // from the account's display name.
        QTest::addRow("good")
            << "[{\"id\":\"734000000000000000101\",\"account\":{\"display_name\":\"Isla\"},"
               "\"media_attachments\":["
                + image + ",{\"type\":\"video\",\"url\":\"https://p.example/v.mp4\"}]}]"
            << "Isla 1: https://p.example/1s.jpg https://p.example/1.jpg Pier";
        // An empty answer is still an album, with a blank title and 0 photos, hence " 0:". The
        // error in the next row gives no album at all and reads "none".
        QTest::addRow("empty") << QByteArray("[]") << " 0:";
        QTest::addRow("error") << QByteArray("{\"error\":\"Record not found\"}") << "none";
        // The first two images fall away for a numeric address and for the file: scheme. The third
        // keeps its photo, and since its preview has an unusable scheme, the photo's own address
        // stands in for it. The blank at the end is the empty description.
        QTest::addRow("wrong types and schemes")
            << QByteArray("[5,{\"media_attachments\":[{\"type\":\"image\",\"url\":7},"
                          "{\"type\":\"image\",\"url\":\"file:///etc/passwd\"},"
                          "{\"type\":\"image\",\"url\":\"https://p.example/2.jpg\","
                          "\"preview_url\":\"javascript:x\"}]}]")
            << " 1: https://p.example/2.jpg https://p.example/2.jpg ";
    }
    void pixelfed()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, read);
        // Takes the body directly, without the lookup and statuses steps that requests_data
        // covers.
        const std::optional<AlbumRecord> album = PixelfedService::album(body);
        QString found = QStringLiteral("none");
        if (album) {
            found = album->title + u' ' + QString::number(album->count) + u':';
            for (const PhotoRecord &photo : album->photos)
                found
                    += u' ' + photo.thumbnailUrl + u' ' + photo.photoUrl + u' ' + photo.description;
        }
        QCOMPARE(found, read);
    }

    // The demo backend's nginx: requests as it received them, then a second start the same day
    // from the feed cache alone.
    void demoBackendThenCache()
    {
        QTemporaryDir state;
        DemoBackend backend(state.path() + QStringLiteral("/backend"),
                            QStringLiteral(VELMORA_SOURCE_DIR "/server/www"));
        QVERIFY2(backend.start(), qPrintable(backend.error()));
        // Only host and port are kept from the content server's address; the services add their
        // own API paths. The scheme is http, so the services with a key or token ask nothing
        // unless the host is loopback.
        const QString base = QStringLiteral("http://") + QUrl(backend.contentServer()).authority();
        // Declared before the DBProxy that works in it, and so removed after the proxy is gone.
        // Both outlive all three loaders, which is how the cache passes from one to the next.
        QTemporaryDir storage;
        DBProxy db(storage.path());
        // Runs one service to its end and gives the number of records, or -1 for a failure or a
        // timeout. The record type is read off the service, so one lambda serves posts, videos and
        // albums alike.
        const auto run = [&](FeedLoader &feeds, const auto &service) {
            using Record = typename std::decay_t<decltype(*service)>::RecordType;
            std::optional<FeedLoader::Outcome<Record>> result;
            // Declared after result and therefore destroyed before it. The callback writes to
            // result by reference, and an answer could still arrive once the wait below has given
            // up.
            QObject context;
            feeds.run<Record>(service, &context,
                              [&result](FeedLoader::Outcome<Record> o) { result = std::move(o); });
            (void)QTest::qWaitFor([&result] { return result.has_value(); }, 5000);
            // The outcome of the wait is ignored above because an empty result already says it
            // timed out. An empty list would give 0, distinct from -1.
            return result && std::holds_alternative<QList<Record>>(*result)
                ? int(std::get<QList<Record>>(*result).size())
                : -1;
        };
        const auto mastodon = std::make_shared<MastodonService>(
            base, MastodonService::Kind::Account, QStringLiteral("islaverrin"));
        const auto tag = std::make_shared<MastodonService>(base, MastodonService::Kind::Hashtag,
                                                           QStringLiteral("IslaVerrin"));
        const auto bluesky = std::make_shared<BlueskyService>(
            base, BlueskyService::Kind::Author, QStringLiteral("islaverrin.bsky.social"));
        const auto channel = std::make_shared<PeerTubeService>(
            base, PeerTubeService::Kind::Channel, QStringLiteral("islaverrin_channel"));
        const auto peertubeTag = std::make_shared<PeerTubeService>(base, PeerTubeService::Kind::Tag,
                                                                   QStringLiteral("lanternseason"));
        const auto uploads = std::make_shared<YouTubeDataService>(
            base, QStringLiteral("demo-key"), base, YouTubeDataService::Kind::Channel,
            QStringList {QStringLiteral("islaverrinmusic")});
        const auto search = std::make_shared<YouTubeDataService>(
            base, QStringLiteral("demo-key"), base, YouTubeDataService::Kind::Tag,
            QStringList {QStringLiteral("islaverrin live")});
        const auto featured = std::make_shared<YouTubeDataService>(
            base, QStringLiteral("demo-key"), base, YouTubeDataService::Kind::Videos,
            QStringList {QStringLiteral("LnT9sEa2Xqb"), QStringLiteral("cPm6mOn1p4h")});
        // Each service with the records the demo answers give it.
        const auto pixelfed = std::make_shared<PixelfedService>(
            base, QStringLiteral("islaverrinphotos"), QStringLiteral("demo-pixelfed-token"));
        // A braced list is evaluated from left to right, and run() waits for each service, so the
        // services go one after another in exactly the order of the counts below.
        const auto runAll = [&](FeedLoader &feeds) {
            return QList<int> {run(feeds, mastodon), run(feeds, tag),         run(feeds, bluesky),
                               run(feeds, channel),  run(feeds, peertubeTag), run(feeds, uploads),
                               run(feeds, search),   run(feeds, featured),    run(feeds, pixelfed)};
        };
        const QList<int> counts {3, 1, 2, 2, 2, 2, 2, 2, 1};
        {
            FeedLoader feeds(&db, nullptr, 5000);
            QCOMPARE(runAll(feeds), counts);
            // Six services need one request each. The Mastodon account, the YouTube channel and
            // the Pixelfed account need two, so 6 + 3 x 2 = 12.
            QCOMPARE(feeds.requestsSent(), 12);
        }
        // Once a run's records are out, every answer of it is in the cache, the first step's too.
        for (const FeedRequest &lookup : mastodon->requests() + pixelfed->requests())
            QVERIFY2(!db.get(lookup.cacheKey).isNull(), qPrintable(lookup.cacheKey));
        QFile log(state.path() + QStringLiteral("/backend/access.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray received = log.readAll();
        // The twelve requests counted above, each with the status it was answered with. Their
        // order in the log is not checked.
        for (const QByteArray &line :
             {QByteArray("GET /api/v1/accounts/lookup?acct=islaverrin HTTP/1.1\" 200"),
              QByteArray("GET /api/v1/accounts/109384756102938475/statuses?exclude_replies=true "
                         "HTTP/1.1\" 200"),
              QByteArray("GET /api/v1/timelines/tag/IslaVerrin HTTP/1.1\" 200"),
              QByteArray("GET /xrpc/app.bsky.feed.getAuthorFeed?actor=islaverrin.bsky.social"
                         "&filter=posts_no_replies HTTP/1.1\" 200"),
              QByteArray("GET /api/v1/video-channels/islaverrin_channel/videos?sort=-publishedAt"
                         "&count=30 HTTP/1.1\" 200"),
              QByteArray("GET /api/v1/videos?tagsOneOf=lanternseason&sort=-publishedAt&count=30 "
                         "HTTP/1.1\" 200"),
              QByteArray("GET /youtube/v3/channels?part=contentDetails&forHandle=%40islaverrinmusic"
                         "&key=demo-key HTTP/1.1\" 200"),
              QByteArray("GET /youtube/v3/playlistItems?part=snippet&playlistId="
                         "UUislaverrinmusic4712&maxResults=30&key=demo-key HTTP/1.1\" 200"),
              QByteArray("GET /youtube/v3/search?part=snippet&type=video&order=date&q=islaverrin"
                         "%20live&maxResults=30&key=demo-key HTTP/1.1\" 200"),
              QByteArray("GET /youtube/v3/videos?part=snippet%2Cstatistics&id=LnT9sEa2Xqb%2C"
                         "cPm6mOn1p4h&key=demo-key HTTP/1.1\" 200"),
              QByteArray("GET /api/v1/accounts/lookup?acct=islaverrinphotos HTTP/1.1\" 200"),
              QByteArray("GET /api/v1/accounts/7234567890123456789012/statuses?only_media=true"
                         "&exclude_replies=true HTTP/1.1\" 200")})
            QVERIFY2(received.contains(QByteArray("\"" + line)), line.constData());

        // A refusing instance: the page's empty placeholder, and nothing kept for the day.
        {
            FeedLoader feeds(&db, nullptr, 5000);
            const auto closed = std::make_shared<MastodonService>(
                base, MastodonService::Kind::Hashtag, QStringLiteral("closed"));
            QCOMPARE(run(feeds, closed), -1);
            // Had the refusal been stored, later runs would repeat it from the cache and not ask
            // again.
            QVERIFY(db.get(closed->requests().first().cacheKey).isNull());
        }

        // Stopped before the next loader starts, so whatever that one delivers must have been
        // stored earlier.
        backend.stop();
        FeedLoader again(&db, nullptr, 5000);
        QCOMPARE(runAll(again), counts);
        // Zero covers the follow-up steps too: the ids for the second requests are read from
        // cached lookups. Equal counts alone would not show that no request was tried.
        QCOMPARE(again.requestsSent(), 0);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the output of moc is included at the end,
// where the full class is known.
QTEST_MAIN(TestLiveServices)
#include "tst_liveservices.moc"
