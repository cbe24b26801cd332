// Hostile answers of outside services against a normal one: the longest stall of the UI thread
// (a timer posted every 50 ms), the peak memory above the run's idle start, what the feed
// cache kept, and how long a page waits on a stalled service. The answers are files served by
// a separate process, so that the server's memory and work stay out of the figures.

#include "FlickrAlbumStore.h"
#include "PeakMemory.h"
#include "app/ProcessMemory.h"
#include "controller/Controller.h"
#include "model/DBProxy.h"
#include "model/FeedLoader.h"
#include "model/Model.h"
#include "model/photos/Photo.h"
#include "model/photos/PhotoAlbum.h"
#include "model/services/flickr/FlickrAlbumService.h"
#include "model/services/twitter/TwitterSearchService.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "pages/PhotoPreviewPage.h"
#include "platform/LoaderQueue.h"
#include "platform/PictureNetwork.h"
#include "ui/photos/PhotoThumb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

using PeakMemory::peakResident;
using PeakMemory::resetPeak;

// The longest time the UI thread did not get to a timer due every 50 ms, beyond those 50 ms.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(50);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_worst = qMax(m_worst, double(now - m_last) / 1e6 - 50);
            m_last = now;
        });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    [[nodiscard]] double worstMs() const { return qMax(0.0, m_worst); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_worst = 0;
};

// Files served over HTTP by a separate process.
class FileServer
{
public:
    explicit FileServer(const QString &root)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
        probe.close();
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral("-m"), QStringLiteral("http.server"),
                         QString::number(m_port), QStringLiteral("--bind"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), root});
        m_process.waitForStarted();
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(100))
                break;
            QThread::msleep(50);
        }
    }
    ~FileServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    [[nodiscard]] QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// Accepts and never answers.
class StallServer : public QTcpServer
{
public:
    StallServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                socket->setParent(this);
        });
        listen(QHostAddress::LocalHost);
    }
    [[nodiscard]] QString host() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }
};

QByteArray post(int i, int textLength)
{
    return "{\"created_at\":\"Wed, 23 Dec 2026 10:00:00 +0000\",\"from_user\":\"u"
        + QByteArray::number(i) + "\",\"id\":" + QByteArray::number(1000 + i)
        + ",\"profile_image_url\":\"\",\"text\":\"" + QByteArray(textLength, 'h') + "\"}";
}

// A search answer of the given posts, written to the file without holding it whole.
void writeSearch(const QString &path, int posts, int textLength)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("{\"completed_in\":0.01,\"results\":[");
    for (int i = 0; i < posts; ++i)
        file.write((i ? "," : "") + post(i, textLength));
    file.write("]}");
}

void writeGarbage(const QString &path, qint64 bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QByteArray chunk(int(MiB), '<');
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk);
}

template<class Record>
std::optional<FeedLoader::Outcome<Record>> runAndWait(FeedLoader *feeds,
                                                      FeedServicePtr<Record> service)
{
    std::optional<FeedLoader::Outcome<Record>> outcome;
    QObject context;
    QEventLoop loop;
    feeds->run<Record>(service, &context, [&](FeedLoader::Outcome<Record> o) {
        outcome = std::move(o);
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    if (!outcome)
        loop.exec();
    return outcome;
}

// One run of a service against a feed cache in storage, as a page's request would: what it
// gave, the longest stall of the UI thread and the peak memory above the idle start.
template<class Record>
struct Measured
{
    std::optional<FeedLoader::Outcome<Record>> outcome;
    double stallMs = 0;
    double peakMiB = 0;
    qint64 ms = 0;
    [[nodiscard]] qsizetype records() const
    {
        const auto *list = outcome ? std::get_if<QList<Record>>(&*outcome) : nullptr;
        return list ? list->size() : 0;
    }
};

template<class Record>
Measured<Record> measure(const QString &storage, FeedServicePtr<Record> service)
{
    DBProxy db(storage);
    (void)db.isOpen();
    FeedLoader feeds(&db, nullptr, 60000);
    QCoreApplication::processEvents();
    resetPeak();
    const qint64 idle = peakResident();
    QElapsedTimer clock;
    clock.start();
    StallWatch watch;
    Measured<Record> measured;
    measured.outcome = runAndWait<Record>(&feeds, std::move(service));
    measured.stallMs = watch.worstMs();
    measured.peakMiB = double(peakResident() - idle) / MiB;
    measured.ms = clock.elapsed();
    return measured;
}

// The bytes kept in the feed cache under these keys.
double storedKiB(const QString &storage, const QStringList &keys)
{
    DBProxy db(storage);
    qint64 bytes = 0;
    for (const QString &key : keys)
        bytes += db.get(key).toUtf8().size();
    return double(bytes) / 1024;
}

// One search answer from the file server: stall, peak over idle, records, whether stored.
void searchAnswer(benchmark::State &state, const std::function<void(const QString &)> &write)
{
    for (auto _ : state) {
        QTemporaryDir root;
        QTemporaryDir storage;
        write(root.filePath(QStringLiteral("search.json")));
        FileServer server(root.path());
        const auto search = [&server] {
            return std::make_shared<TwitterSearchService>(server.host(), QStringLiteral("web"),
                                                          QStringLiteral("#x"));
        };
        const Measured<PostRecord> first = measure<PostRecord>(storage.path(), search());
        state.counters["ui_stall_ms"] = first.stallMs;
        state.counters["peak_MiB_over_idle"] = first.peakMiB;
        state.counters["records"] = double(first.records());
        state.counters["stored_KiB"] = storedKiB(storage.path(), {QStringLiteral("twitter_#x")});
        state.counters["ms"] = double(first.ms);

        // The next start of the same day reads whatever was stored.
        const Measured<PostRecord> next = measure<PostRecord>(storage.path(), search());
        state.counters["next_start_ui_stall_ms"] = next.stallMs;
        state.counters["next_start_peak_MiB"] = next.peakMiB;
    }
}

void BM_SearchNormal(benchmark::State &state)
{
    searchAnswer(state, [](const QString &path) { writeSearch(path, 20, 100); });
}
BENCHMARK(BM_SearchNormal)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchValid200MB(benchmark::State &state)
{
    searchAnswer(state, [](const QString &path) { writeSearch(path, 200'000, 900); });
}
BENCHMARK(BM_SearchValid200MB)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Search110000ShortPosts(benchmark::State &state)
{
    searchAnswer(state, [](const QString &path) { writeSearch(path, 110'000, 180); });
}
BENCHMARK(BM_Search110000ShortPosts)->Iterations(1)->Unit(benchmark::kMillisecond);

// The most a search answer can now be: just under the limit, of short posts.
void BM_SearchAtTheLimit(benchmark::State &state)
{
    searchAnswer(state, [](const QString &path) { writeSearch(path, 32'000, 0); });
}
BENCHMARK(BM_SearchAtTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchNotJson200MB(benchmark::State &state)
{
    searchAnswer(state, [](const QString &path) { writeGarbage(path, 200 * MiB); });
}
BENCHMARK(BM_SearchNotJson200MB)->Iterations(1)->Unit(benchmark::kMillisecond);

// One page's feed requests, eight of them to a service that stalls, and one healthy: how long
// until the page has every answer it will get, with a download timeout of 3 s.
void BM_StalledServicePage(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir root;
        QTemporaryDir storage;
        writeSearch(root.filePath(QStringLiteral("search.json")), 20, 100);
        FileServer healthy(root.path());
        StallServer stalled;
        DBProxy db(storage.path());
        FeedLoader feeds(&db, nullptr, 3000);
        QObject context;
        QEventLoop loop;
        int outstanding = 9;
        QElapsedTimer clock;
        clock.start();
        double healthyMs = 0;
        const auto ended = [&] {
            if (--outstanding == 0)
                loop.quit();
        };
        for (int i = 0; i < 8; ++i)
            feeds.run<VideoRecord>(
                std::make_shared<YouTubeJsonCService>(
                    stalled.host(), YouTubeJsonCService::Kind::Tag, QStringLiteral("t%1").arg(i)),
                &context, [&](FeedLoader::Outcome<VideoRecord>) { ended(); });
        feeds.run<PostRecord>(std::make_shared<TwitterSearchService>(
                                  healthy.host(), QStringLiteral("web"), QStringLiteral("#x")),
                              &context, [&](FeedLoader::Outcome<PostRecord>) {
                                  healthyMs = double(clock.elapsed());
                                  ended();
                              });
        QTimer::singleShot(200000, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["page_complete_s"] = double(clock.elapsed()) / 1000;
        state.counters["healthy_answer_ms"] = healthyMs;
        state.counters["timeout_s"] = 3;
    }
}
BENCHMARK(BM_StalledServicePage)->Iterations(1)->Unit(benchmark::kMillisecond);

// A Flickr album whose two answers are one valid photoset of about 200 MB (the file server
// answers both methods with the same file): stall, peak over idle, photos kept, bytes stored.
void BM_AlbumValid200MB(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir root;
        QTemporaryDir storage;
        QDir(root.path()).mkpath(QStringLiteral("services/rest"));
        {
            QFile file(root.filePath(QStringLiteral("services/rest/index.html")));
            file.open(QIODevice::WriteOnly);
            file.write(R"({"photoset":{"photos":1000000,"title":{"_content":"t"},"photo":[)");
            const QByteArray photo = R"({"url_sq":"http://127.0.0.1:9/)" + QByteArray(80, 's')
                + R"(.jpg","url_m":"http://127.0.0.1:9/)" + QByteArray(80, 'm') + R"(.jpg"})";
            for (qint64 written = 0; written < 200 * MiB; written += photo.size() + 1)
                file.write((written ? "," : "") + photo);
            file.write("]}}");
        }
        FileServer server(root.path());
        const Measured<AlbumRecord> run = measure<AlbumRecord>(
            storage.path(),
            std::make_shared<FlickrAlbumService>(server.host(),
                                                 QStringLiteral("0123456789abcdef0123456789abcdef"),
                                                 QStringLiteral("1")));
        const auto *records
            = run.outcome ? std::get_if<QList<AlbumRecord>>(&*run.outcome) : nullptr;
        state.counters["ui_stall_ms"] = run.stallMs;
        state.counters["peak_MiB_over_idle"] = run.peakMiB;
        state.counters["photos"]
            = records && !records->isEmpty() ? double(records->first().photos.size()) : 0;
        state.counters["stored_KiB"]
            = storedKiB(storage.path(),
                        {FlickrAlbumService::META_KEY + QLatin1String("1"),
                         FlickrAlbumService::LIST_KEY + QLatin1String("1")});
    }
}
BENCHMARK(BM_AlbumValid200MB)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every photo of an album a JPEG of the given side: the grid's thumbnails and ten photos shown
// in the viewer. Peak memory above the idle viewer.
void photos(benchmark::State &state, int side)
{
    for (auto _ : state) {
        QTemporaryDir pictures;
        constexpr int count = 24;
        {
            QImage picture(side, side, QImage::Format_RGB32);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; x += 7)
                    picture.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
            picture.save(pictures.filePath(QStringLiteral("0.jpg")), "JPEG", 85);
        }
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            const QString file = pictures.filePath(QString::number(i) + QLatin1String(".jpg"));
            if (i > 0)
                QFile::copy(pictures.filePath(QStringLiteral("0.jpg")), file);
            const QString url = QUrl::fromLocalFile(file).toString();
            list.append(QJsonObject {{QStringLiteral("url_m"), url},
                                     {QStringLiteral("url_sq"), url},
                                     {QStringLiteral("url_o"), url}});
        }
        const FlickrAlbumStore store(list);
        Model *model = store.model.get();
        PhotoPreviewPage viewer(model, Controller::instance(), QStringLiteral("photoPreview"));
        viewer.setVisible(true);
        QCoreApplication::processEvents();
        resetPeak();
        const qint64 idle = peakResident();
        StallWatch watch;
        PhotoAlbum *album = store.album();
        QList<PhotoThumb *> grid = album
            ? PhotoThumb::grid(album, Controller::instance(), model->pictureNetwork(),
                               PhotoThumb::THUMB_SIZE(480))
            : QList<PhotoThumb *>();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        int shown = 0;
        qint64 shownBytes = 0;
        for (int i = 0; i < 10; ++i) {
            viewer.showPhoto(0, i);
            Photo *photo = viewer.currentPhoto();
            if (photo && !photo->isLoaded()) {
                QEventLoop loop;
                QObject::connect(photo, &Photo::doneLoading, &loop, &QEventLoop::quit);
                QTimer::singleShot(20000, &loop, &QEventLoop::quit);
                loop.exec();
            }
            if (photo && photo->isLoaded()) {
                ++shown;
                shownBytes = qMax(shownBytes, photo->decodedBytes());
            }
        }
        // Without these a run that decoded nothing would pass for a flat peak.
        state.counters["photos_shown"] = shown;
        state.counters["largest_decoded_KiB"] = double(shownBytes) / 1024;
        state.counters["peak_MiB_over_idle"] = double(peakResident() - idle) / MiB;
        state.counters["ui_stall_ms"] = watch.worstMs();
        qDeleteAll(grid);
    }
}

void BM_PhotosNormal800(benchmark::State &state)
{
    photos(state, 800);
}
BENCHMARK(BM_PhotosNormal800)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Photos5500(benchmark::State &state)
{
    photos(state, 5500);
}
BENCHMARK(BM_Photos5500)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // As the application's own allocator is set up.
    ProcessMemory::configure();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
