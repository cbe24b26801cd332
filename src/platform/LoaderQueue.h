#pragma once

#include "platform/LoaderItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QNetworkAccessManager;

// Named load items run with a limit on parallel loads. A failed item is skipped; the queue
// completes when every item has ended, loaded or failed. Within one run, a local file that
// several items load alike, none with a decoder, is read (and decoded) once and its outcome
// given to each of them.
class LoaderQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr int CONNECTIONS_PER_MANAGER = 6;

    // Without a network manager the queue makes its own: one per six connections of its limit.
    LoaderQueue(QString name, int maxConnections, QNetworkAccessManager *network = nullptr,
                QObject *parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] int maxConnections() const { return m_maxConnections; }

    // The queue takes ownership. An item appended while the queue runs is loaded in turn.
    void append(LoaderItem *item);
    // The first item of that name, or nullptr.
    [[nodiscard]] LoaderItem *getLoader(const QString &name) const;
    [[nodiscard]] QList<LoaderItem *> items() const { return m_items; }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }
    [[nodiscard]] bool isRunning() const { return m_running; }

    // A failed item is loaded once more, on a connection of its own, before it counts as
    // failed: one broken answer can fail the other requests that shared its connection. One
    // that ran out of its time is not: a stalled server stalls a fresh connection too.
    void setRetryOnFreshConnection(bool retry) { m_retry = retry; }
    // The item's first load failed and it was loaded again.
    [[nodiscard]] bool wasRetried(LoaderItem *item) const { return m_retried.contains(item); }

    // The limits of every picture load appended from now on (pictures from outside services):
    // at most maxBytes bytes, and a header declaring at most maxPixels pixels.
    void setPictureLimits(qint64 maxBytes, qint64 maxPixels)
    {
        m_pictureBytes = maxBytes;
        m_picturePixels = maxPixels;
    }

    // Loads every item not loaded yet; completed() follows from the event loop, also for an
    // empty queue.
    void start();
    // Stops every running load and drops the pending ones, silently.
    void cancel();
    // Takes an ended item out of the queue, so that a long-lived queue does not keep every
    // answer it ever loaded; the caller owns the item from then on. Call it from a handler
    // connected after append().
    void release(LoaderItem *item);

Q_SIGNALS:
    void itemCompleted(LoaderItem *item);
    void itemFailed(LoaderItem *item);
    void completed();

private:
    void pump();
    void onItemEnded(LoaderItem *item, bool loaded);
    void finishIfDone();
    QNetworkAccessManager *network();
    [[nodiscard]] static QString sharingKey(const LoaderItem *item);

    QString m_name;
    int m_maxConnections = 1;
    QNetworkAccessManager *m_network = nullptr;
    QList<QNetworkAccessManager *> m_ownNetworks;
    QHash<QNetworkAccessManager *, int> m_inFlight;
    QHash<LoaderItem *, QNetworkAccessManager *> m_managerOf;
    QNetworkAccessManager *m_retryNetwork = nullptr;
    QSet<LoaderItem *> m_retried;
    QList<LoaderItem *> m_items;
    QHash<QString, LoaderItem *> m_byName;
    QHash<QString, LoaderItem *> m_fileLoads; // this run's first load of each local file
    qsizetype m_next = 0;
    int m_active = 0;
    bool m_running = false;
    bool m_retry = false;
    qint64 m_pictureBytes = 0;
    qint64 m_picturePixels = PictureDecode::DEFAULT_MAX_PIXELS;
};
