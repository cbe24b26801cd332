/*
 * Follows a Twitter search answer from raw bytes to painted rows. searchAnswer() makes the bytes;
 * one benchmark only parses them as JSON, the next turns them into records and then a Timeline's
 * tweets, and the last puts those tweets on a page as rows and scrolls it. Only the scrolling
 * needs the loaded model from store(), whose loading runs an event loop, so the application object
 * must exist before its first call.
 */
#include "BenchStore.h"
#include "ScrollFrames.h"
#include "controller/Controller.h"
#include "model/FeedLoader.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "model/services/twitter/TwitterSearchService.h"
#include "model/twitter/Timeline.h"
#include "model/twitter/Tweet.h"
#include "pages/abstract/ScrollablePage.h"
#include "platform/Stage.h"
#include "ui/list/TwitterItem.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// A search answer as the service writes it, with every field a result carries.
QByteArray searchAnswer(int results)
{
    QByteArray body = "{\"completed_in\":0.027,\"max_id\":9223372036854775000,\"page\":1,"
                      "\"query\":\"from%3Aa%20OR%20from%3Ab\",\"results\":[";
    for (int i = 0; i < results; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The comma goes before each result but the first, so the array stays valid JSON even with
        // no results. The row number is appended to the id as text: row 5 gets 900719925474095 and
        // row 93 gets 9007199254740993, the first that a double cannot hold exactly.
        body += (i ? "," : "")
            + QByteArray("{\"created_at\":\"Wed, 23 Dec 2026 10:00:00 +0000\",\"from_user\":\"user")
            + n + "\",\"from_user_id\":" + n + ",\"from_user_id_str\":\"" + n
            + "\",\"from_user_name\":\"User " + n + "\",\"geo\":null,\"id\":90071992547409" + n
            + ",\"id_str\":\"90071992547409" + n
            + "\",\"iso_language_code\":\"en\",\"metadata\":{\"result_type\":\"recent\"},"
              "\"profile_image_url\":\"http://127.0.0.1:9/u.png\",\"source\":\"&lt;a "
              "href=&quot;http://127.0.0.1/&quot;&gt;web&lt;/a&gt;\",\"text\":\"Tour night "
            + n
            + ", loading in at the Boathouse. Soundcheck sounds like the sea tonight "
              "\\u2014 doors at 7 #Tour\",\"to_user\":null,\"to_user_id\":null}";
    }
    return body + "]}";
}

std::unique_ptr<Model> makeStore(const QTemporaryDir &install, const QTemporaryDir &storage)
{
    BenchStore::writeAssets(
        install.path(),
        {{"QXPackage.json", R"J({"moduleTimeStamps":{"QXApp":1}})J"},
         {"QXApp.json", R"J({"backgroundColor":"(0,0,0,1)","tableSeparatorColor":"(60,60,60,1)",
        "tableTitleTextColor":"(255,255,255,1)","tableSubTextColor":"(200,200,200,1)",
        "tableLargeFontSize":16,"tableMediumFontSize":13,"tableSmallFontSize":11})J"}});
    return BenchStore::loaded(BenchStore::settingsFor(install.path(), storage.path()));
}

Model *store()
{
    // Built on the first call and shared by later ones. Statics are destroyed in reverse order, so
    // the model goes before the folders it was loaded from.
    static QTemporaryDir install;
    static QTemporaryDir storage;
    static std::unique_ptr<Model> model = makeStore(install, storage);
    return model.get();
}

} // namespace

// The reference: Qt's own parse of the same answer.
static void BM_SearchAnswerFromJson(benchmark::State &state)
{
    // Made outside the loop, so only the parse is timed.
    const QByteArray body = searchAnswer(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_SearchAnswerFromJson)->Arg(1000)->Unit(benchmark::kMillisecond);

// From the answer's bytes to the timeline's tweets.
static void BM_SearchAnswerToTweets(benchmark::State &state)
{
    const QByteArray body = searchAnswer(int(state.range(0)));
    FeedLoader feeds(nullptr, nullptr, 0);
    for (auto _ : state) {
        // A new timeline each time, so no iteration starts with the posts of the one before;
        // making and destroying it is part of the time.
        Timeline timeline(QStringLiteral("from:a OR from:b"), nullptr, &feeds);
        // An answer that yields no records value becomes an empty list, which would show up as an
        // implausibly fast run.
        timeline.setPosts(
            TwitterSearchService::records(body, QString()).value_or(QList<PostRecord>()));
        benchmark::DoNotOptimize(timeline.tweets().size());
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_SearchAnswerToTweets)->Arg(1000)->Unit(benchmark::kMillisecond);

// One frame of a tweet list moving under the finger, painted as the window paints.
static void BM_TweetScrollFrame(benchmark::State &state)
{
    const int rows = int(state.range(0));
    Model *model = store();
    FeedLoader feeds(nullptr, nullptr, 0);
    Timeline timeline(QStringLiteral("from:a"), nullptr, &feeds);
    timeline.setPosts(
        TwitterSearchService::records(searchAnswer(rows), QString()).value_or(QList<PostRecord>()));
    // Declared after timeline, so the stage is destroyed first, while the timeline its rows were
    // built from still exists.
    Stage stage(QSize(480, 800));
    auto *page
        = new ScrollablePage(model, Controller::instance(), QStringLiteral("twitterDetails"));
    stage.root()->addChild(page);
    page->setVisible(true);
    for (Tweet *tweet : timeline.tweets())
        page->addToList(new TwitterItem(tweet, model, Controller::instance()));
    // With at least 400 pixels of content the 40 steps are 10 pixels each: the list runs from 0 to
    // -390, then jumps back to 0. The cap gives long lists the same movement whatever their row
    // count, so 20 and 1000 rows can be compared.
    const qreal travel = qMin(page->contentHeight(), qreal(400));
    ScrollFrames::paint(state, stage, page->scrollArea(), travel);
}
BENCHMARK(BM_TweetScrollFrame)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return ScrollFrames::runOffscreen(argc, argv);
}
