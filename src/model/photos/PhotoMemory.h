#pragma once

#include <QList>
#include <QObject>

class Photo;

// Keeps decoded full-size photos in memory within a budget, which counts every byte a photo
// holds (its pixels, and its encoded bytes while it loads; see Photo::heldBytes()). The photos used
// least recently go first; a photo that is on a page stays. A dropped photo is decoded again from
// the disk cache of pictures when it is shown next.
class PhotoMemory : public QObject
{
    Q_OBJECT

public:
    // Four photos of 1600 x 1200, or seventeen of the 800 x 600 the albums show at most: the photo
    // on screen and its neighbours both ways, on a phone that gives an application a few dozen
    // megabytes.
    static constexpr qint64 DEFAULT_BUDGET = 32LL * 1024 * 1024;

    explicit PhotoMemory(qint64 budget = DEFAULT_BUDGET, QObject *parent = nullptr);

    [[nodiscard]] qint64 budget() const { return m_budget; }
    [[nodiscard]] qint64 bytesHeld() const;

    // The photo was shown or has just been decoded: it is now the most recently used. Photos
    // beyond the budget are dropped.
    void keep(Photo *photo);
    void forget(Photo *photo);

private:
    qint64 m_budget = DEFAULT_BUDGET;
    QList<Photo *> m_recent; // least recently used first
};
