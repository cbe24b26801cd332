// The true floor of the application's start: a window of the phone's size in a program that
// links and initialises the libraries the application cannot start without (a network access
// manager with one request through it, an SQLite file opened, one SVG rendered, a font query, a
// session bus connection), then lets one 16 ms animation step pass before the frame that counts,
// as the application's bars fade in over at least one. Nothing of ours. Prints, like the other
// children, "main <ns>" on entry and "shown <ns>" once that frame is flushed (CLOCK_MONOTONIC),
// then "hwm <kB>", its own peak resident memory.

#include "ShownWindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPaintEvent>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace {

const char kSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<circle cx="32" cy="32" r="28" fill="#c04040" stroke="#202020" stroke-width="3"/></svg>)";

// The work every start of the application does before its first frame, in the libraries alone.
void initialiseLibraries(QNetworkAccessManager &network)
{
    network.get(QNetworkRequest(QUrl(QStringLiteral("data:,floor"))));

    const QString folder = QDir::tempPath() + QStringLiteral("/velmora-floor");
    QDir().mkpath(folder);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(folder + QStringLiteral("/floor.db"));
    if (db.open()) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (k TEXT PRIMARY KEY, v BLOB)"));
    }

    QSvgRenderer svg(QByteArray::fromRawData(kSvg, sizeof kSvg - 1));
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    svg.render(&painter);

    const QFontMetrics metrics(QFont(QStringLiteral("Open Sans"), 14));
    (void)metrics.horizontalAdvance(QStringLiteral("Home"));

    (void)QDBusConnection::sessionBus().isConnected();
}

class Window : public ShownWindow
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x20, 0x20, 0x20, m_alpha));
        if (m_alpha > 0)
            frameComplete();
    }
    void showEvent(QShowEvent *) override
    {
        if (m_fade)
            return;
        // One animation step: the first frame that counts is the one after it.
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(0);
        m_fade->setEndValue(255);
        m_fade->setDuration(16);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_alpha = value.toInt();
            update();
        });
        m_fade->start();
    }

private:
    QVariantAnimation *m_fade = nullptr;
    int m_alpha = 0;
};

} // namespace

int main(int argc, char **argv)
{
    ChildReport::moment("main");
    QApplication app(argc, argv);
    QNetworkAccessManager network;
    initialiseLibraries(network);
    Window window;
    return runUntilShown(app, window);
}
