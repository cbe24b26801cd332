#include "PreviewRuns.h"

#include "display/TopTitleBar.h"
#include "platform/Filter.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "utils/ResizeUtil.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <QtMath>

// Every device pixel ratio draws the same picture, only sharper: the whole app's pages at ratio
// 2 and 3 against ratio 1 scaled up, and a drop shadow's place at each ratio.
class TestPixelRatio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pagesMatchScaledUp_data();
    void pagesMatchScaledUp();
    void shadowOffsetIsLogical_data();
    void shadowOffsetIsLogical();

private:
    [[nodiscard]] QString pages(qreal ratio) const { return m_runs->pages(QString::number(ratio)); }

    QTemporaryDir m_work;
    std::unique_ptr<PreviewRuns> m_runs;
};

namespace {

// Two pixels differ when a channel of 0-255 differs by more than this.
constexpr int kChannelLimit = 64;
// A pixel of the dense picture differs from the scaled-up one only when no pixel within one
// logical pixel of it there is alike: an edge drawn sharper at another resolution moves by less.
// Pages may differ so in this share of their pixels at most; a drawing out of place or of
// another size (a shadow drawn twice too far) moves several percent.
constexpr double kShareLimit = 0.001;

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// The share of the pixels of dense that differ from sparse scaled up to its size, beyond the
// antialiasing of edges.
double differingShare(const QImage &dense, const QImage &sparse, int ratio)
{
    const QImage a = dense.convertToFormat(QImage::Format_RGB32);
    const QImage b = sparse.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    const auto alike = [&](int x, int y, QRgb pixel) {
        for (int qy = std::max(0, y - ratio); qy <= std::min(b.height() - 1, y + ratio); ++qy) {
            const auto *line = reinterpret_cast<const QRgb *>(b.constScanLine(qy));
            for (int qx = std::max(0, x - ratio); qx <= std::min(b.width() - 1, x + ratio); ++qx) {
                if (channelDifference(pixel, line[qx]) <= kChannelLimit)
                    return true;
            }
        }
        return false;
    };
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (channelDifference(la[x], lb[x]) > kChannelLimit && !alike(x, y, la[x]))
                ++differing;
        }
    }
    return double(differing) / (qint64(a.width()) * a.height());
}

// The box of the dark pixels of a drawing on white, in logical pixels.
QRectF darkBox(const QImage &image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) >= 160)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    const qreal ratio = image.devicePixelRatio();
    return right < 0 ? QRectF()
                     : QRectF(QPointF(left, top) / ratio, QPointF(right, bottom) / ratio);
}

} // namespace

void TestPixelRatio::initTestCase()
{
    m_runs = std::make_unique<PreviewRuns>(m_work.path());
    QList<std::pair<QString, QStringList>> runs;
    for (const qreal ratio : {1.0, 2.0, 3.0})
        runs.append(
            {QString::number(ratio), {QStringLiteral("--pixel-ratio"), QString::number(ratio)}});
    QVERIFY2(m_runs->run(runs), qPrintable(m_runs->error()));
}

void TestPixelRatio::pagesMatchScaledUp_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("page");
    const QStringList files = QDir(pages(1.0)).entryList({QStringLiteral("*.png")});
    QVERIFY(files.contains(QLatin1String("home.png")));
    for (const qreal ratio : {2.0, 3.0}) {
        for (const QString &file : files) {
            const QString page = QFileInfo(file).baseName();
            QTest::addRow("%s at %g", qPrintable(page), ratio) << ratio << page;
        }
    }
}

void TestPixelRatio::pagesMatchScaledUp()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, page);
    const QImage sparse(QDir(pages(1.0)).filePath(page + QStringLiteral(".png")));
    const QImage dense(QDir(pages(ratio)).filePath(page + QStringLiteral(".png")));
    QCOMPARE(sparse.size(), QSize(480, 800));
    QCOMPARE(dense.size(), QSize(480, 800) * ratio);
    const double share = differingShare(dense, sparse, qRound(ratio));
    qInfo("%s at %g: %.3f %% of pixels differ", qPrintable(page), ratio, share * 100);
    QVERIFY2(share <= kShareLimit, qPrintable(QString::number(share * 100) + QStringLiteral(" %")));
}

void TestPixelRatio::shadowOffsetIsLogical_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

// The title's shadow falls the same logical distance from its text, at the same size, at every
// ratio: the shadowed title reaches one pixel higher than the plain one and no further anywhere.
void TestPixelRatio::shadowOffsetIsLogical()
{
    QFETCH(qreal, ratio);
    Stage stage({200, 80});
    auto *title = new View;
    auto *text = new TextField;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    text->setFont(font);
    text->setText(QStringLiteral("Title"));
    title->addChild(text);
    title->setX(20);
    title->setY(20);
    stage.root()->addChild(title);

    const auto render = [&](bool shadow) {
        title->setFilters(shadow ? QList<Filter> {TopTitleBar::titleShadow()} : QList<Filter> {});
        QImage image((QSizeF(stage.screenSize()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        stage.scene()->render(&painter, QRectF(QPointF(), QSizeF(stage.screenSize())),
                              stage.sceneRect());
        return image;
    };
    const QRectF plain = darkBox(render(false));
    const QRectF shadowed = darkBox(render(true));
    QVERIFY(!plain.isEmpty());
    const Filter shadow = TopTitleBar::titleShadow();
    const qreal dy = shadow.distance * std::sin(qDegreesToRadians(shadow.angle));
    const qreal pixel = 1 / ratio;
    QVERIFY2(std::abs(shadowed.top() - (plain.top() + dy)) <= pixel
                 && std::abs(shadowed.bottom() - plain.bottom()) <= pixel
                 && std::abs(shadowed.left() - plain.left()) <= pixel
                 && std::abs(shadowed.right() - plain.right()) <= pixel,
             qPrintable(QStringLiteral("plain %1,%2 %3x%4, shadowed %5,%6 %7x%8")
                            .arg(plain.x())
                            .arg(plain.y())
                            .arg(plain.width())
                            .arg(plain.height())
                            .arg(shadowed.x())
                            .arg(shadowed.y())
                            .arg(shadowed.width())
                            .arg(shadowed.height())));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ResizeUtil::setScreenSize({480, 800});
    TestPixelRatio test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pixelratio.moc"
