#include "FlickrAlbumStore.h"
#include "PeakMemory.h"
#include "ScrollFrames.h"
#include "model/Model.h"
#include "model/photos/AlbumCollection.h"
#include "model/photos/Photo.h"
#include "model/photos/PhotoAlbum.h"
#include "model/photos/PhotoMemory.h"
#include "pages/PhotoAlbumPage.h"
#include "pages/PhotoPreviewPage.h"
#include "platform/Stage.h"
#include "ui/photos/PhotoThumb.h"
#include "ui/photos/SquarePicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int VIEWER_PHOTOS = 300;
// Decoded at 32 bits a pixel, one such picture takes 1600 x 1200 x 4 = 7,680,000 bytes, so 300 of
// them held at once would need about 2.1 GiB.
const QSize FULL_SIZE(1600, 1200);

using PeakMemory::peakResident;
using PeakMemory::resetPeak;

// Distinct photos of 1600 x 1200 as JPEG files in the folder, as the album lists them.
QJsonArray writeViewerPhotos(const QString &folder, int count)
{
    QJsonArray photos;
    QImage picture(FULL_SIZE, QImage::Format_RGB32);
    for (int i = 0; i < count; ++i) {
        picture.fill(QColor::fromHsv(i % 360, 120, 200));
        QPainter(&picture).drawText(picture.rect(), Qt::AlignCenter, QString::number(i));
        const QString file = folder + QLatin1Char('/') + QString::number(i) + QLatin1String(".jpg");
        picture.save(file, "JPEG", 85);
        photos.append(
            QJsonObject {{QStringLiteral("url_m"), QUrl::fromLocalFile(file).toString()}});
    }
    return photos;
}

// Shows the photo and returns the milliseconds until it was fitted on the page.
double show(PhotoPreviewPage &viewer, int index)
{
    QElapsedTimer clock;
    clock.start();
    viewer.showPhoto(0, index);
    Photo *photo = viewer.currentPhoto();
    // A photo still in memory skips the wait, as there is no load left to finish. Otherwise quit()
    // only marks the loop to end, so other slots connected directly to the signal still run before
    // the clock is read.
    if (!photo->isLoaded()) {
        QEventLoop loop;
        QObject::connect(photo, &Photo::doneLoading, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return clock.nsecsElapsed() / 1e6;
}

void fillGrid(ScrollablePage &page, int photos)
{
    // 480 is the width of the stage that the grid is drawn on; the two must change together.
    const int size = PhotoThumb::THUMB_SIZE(480);
    const int spacing = PhotoThumb::SPACING(480);
    QImage picture(75, 75, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int i = 0; i < photos; ++i) {
        auto *square = new SquarePicture(size);
        square->showPicture(picture);
        auto *thumb = new PhotoThumb(nullptr, square, 0, quint32(i), size);
        thumb->setPos(PhotoAlbumPage::thumbnailPosition(i, size, spacing));
        page.addChildWithScroll(thumb);
    }
    page.refreshScroller();
}

} // namespace

// One frame of an album grid moving under the finger; compare 1,000 photos with 20.
static void BM_GridScrollFrame(benchmark::State &state)
{
    static FlickrAlbumStore store {QJsonArray()};
    Stage stage(QSize(480, 800));
    auto *page = new ScrollablePage(store.model.get(), Controller::instance(),
                                    QStringLiteral("photoAlbum"));
    stage.root()->addChild(page);
    page->setVisible(true);
    fillGrid(*page, int(state.range(0)));
    const qreal travel = qMin(page->contentHeight(), qreal(400));
    ScrollFrames::paint(state, stage, page->scrollArea(), travel);
}
BENCHMARK(BM_GridScrollFrame)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Paging through 300 photos of 1600 x 1200 and back: the peak memory above the viewer idle
// before the first photo, and the time to show a photo the first time, again while it is
// still in memory, and again after the memory budget dropped it.
static void BM_ViewerPaging(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir pictures;
        FlickrAlbumStore fixture(writeViewerPhotos(pictures.path(), VIEWER_PHOTOS));
        if (!fixture.album() || fixture.album()->count() != VIEWER_PHOTOS) {
            state.SkipWithError("the album did not load its photos");
            return;
        }
        PhotoPreviewPage viewer(fixture.model.get(), Controller::instance(),
                                QStringLiteral("photoPreview"));
        viewer.setVisible(true);
        QCoreApplication::processEvents();
        resetPeak();
        const qint64 idle = peakResident();
        double first = 0;
        for (int i = 0; i < VIEWER_PHOTOS; ++i)
            first += show(viewer, i);
        // The last few are in memory, the first ones were dropped long ago.
        double inMemory = 0;
        for (int i = VIEWER_PHOTOS - 1; i >= VIEWER_PHOTOS - 3; --i)
            inMemory += show(viewer, i);
        double fromDisk = 0;
        for (int i = 0; i < 20; ++i)
            fromDisk += show(viewer, i);
        state.counters["peak_MiB_over_idle"] = double(peakResident() - idle) / (1024 * 1024);
        state.counters["budget_MiB"]
            = double(fixture.model->albumCollection()->memory()->budget()) / (1024 * 1024);
        state.counters["first_show_ms"] = first / VIEWER_PHOTOS;
        state.counters["seen_in_memory_ms"] = inMemory / 3;
        state.counters["seen_from_disk_ms"] = fromDisk / 20;
    }
}
BENCHMARK(BM_ViewerPaging)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The BENCHMARK lines register their cases before main() starts, so only running them is left.
    return ScrollFrames::runOffscreen(argc, argv);
}
