#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Model;
class YouTubeVideo;

// A list of videos from the data API, through the feed cache; every usable item becomes a video
// in the store's registry. Each playlist is loaded once.
class BaseYouTubePlaylist : public QObject
{
    Q_OBJECT

public:
    static inline const QString METADATA_LOADED = QStringLiteral("metadataLoaded");
    static inline const QString METADATA_ERROR = QStringLiteral("metadataError");

    [[nodiscard]] QString type() const { return m_type; }
    [[nodiscard]] QString id() const { return m_id; }
    [[nodiscard]] const QList<std::shared_ptr<YouTubeVideo>> &videos() const { return m_videos; }
    // The request; empty for the base, which is never loaded by itself.
    [[nodiscard]] virtual QString generateURL() const;
    [[nodiscard]] QString cacheKey() const;

    // Fills videos() and announces metadataLoaded(), or announces metadataError(); within the
    // call when the answer is in the feed cache.
    void load();

Q_SIGNALS:
    void metadataLoaded();
    // The request failed or the service answered with an error; nothing was stored.
    void metadataError();

protected:
    BaseYouTubePlaylist(Model *model, QString type, QString id, QObject *parent = nullptr);
    [[nodiscard]] Model *model() const { return m_model; }

private:
    void generateVideos(const QByteArray &body);

    Model *m_model = nullptr;
    QString m_type;
    QString m_id;
    QList<std::shared_ptr<YouTubeVideo>> m_videos;
};
