#pragma once

#include <QObject>
#include <QString>

class Controller;

// Turns requests to open a photo or a video into navigation or an outside link.
class WindowController : public QObject
{
    Q_OBJECT

public:
    WindowController(Controller *controller, QString youtubeVideoHost, QObject *parent = nullptr);

    // "http://" + host + "/v/" + id + "?version=3&fs=1"; a leading "https://" on the host keeps
    // TLS.
    [[nodiscard]] static QString videoPageUrl(const QString &host, const QString &videoId);

private:
    Controller *m_controller = nullptr;
    QString m_videoHost;
};
