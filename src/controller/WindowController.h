#pragma once

#include "events/EventDispatcher.h"

#include <QString>

class Controller;

// Turns requests to open a photo or a video into navigation or an outside link.
class WindowController
{
public:
    WindowController(Controller *controller, QString youtubeVideoHost);
    ~WindowController();

    WindowController(const WindowController &) = delete;
    WindowController &operator=(const WindowController &) = delete;

    // "http://" + host + "/v/" + id + "?version=3&fs=1"; a leading "https://" on the host keeps
    // TLS.
    [[nodiscard]] static QString videoPageUrl(const QString &host, const QString &videoId);

private:
    Controller *m_controller;
    QString m_videoHost;
    EventDispatcher::ListenerId m_photoListener = 0;
    EventDispatcher::ListenerId m_videoListener = 0;
};
