/*
 * Answers the bus events that ask for a photo or a video. A photo becomes a page change followed
 * by a second event carrying the same album and photo. A video becomes an outside link, to its own
 * watch address or, when that is empty, to one built from the configured host.
 */
#include "controller/WindowController.h"

#include "controller/Controller.h"
#include "events/PhotoWindowEvent.h"
#include "events/VideoWindowEvent.h"
#include "model/PageTypes.h"
#include "model/youtube/YouTubeVideo.h"

#include <QUrl>

WindowController::WindowController(Controller *controller, QString youtubeVideoHost,
                                   QObject *parent)
    : QObject(parent), m_controller(controller), m_videoHost(std::move(youtubeVideoHost))
{
    m_controller->listen<PhotoWindowEvent>(
        PhotoWindowEvent::SHOW, this, [this](PhotoWindowEvent &request) {
            // The page first, then the photo: the preview page listens for the second event.
            m_controller->gotoPage(PageTypes::PHOTO_PREVIEW);
            PhotoWindowEvent show(PhotoWindowEvent::SHOW_PAGE, request.album, request.photo);
            m_controller->dispatchEvent(show);
        });
    m_controller->listen<VideoWindowEvent>(
        VideoWindowEvent::SHOW, this, [this](VideoWindowEvent &request) {
            if (!request.video)
                return;
            const QString watch = request.video->watchUrl();
            m_controller->link(watch.isEmpty() ? videoPageUrl(m_videoHost, request.video->id())
                                               : watch);
        });
}

QString WindowController::videoPageUrl(const QString &host, const QString &videoId)
{
    const bool tls = host.startsWith(QLatin1String("https://"));
    const QString bareHost = tls ? host.mid(8) : host;
    return (tls ? QLatin1String("https://") : QLatin1String("http://")) + bareHost
        + QLatin1String("/v/") + QString::fromUtf8(QUrl::toPercentEncoding(videoId))
        + QLatin1String("?version=3&fs=1");
}
