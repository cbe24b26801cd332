#pragma once

#include "pages/abstract/ScrollablePage.h"

#include <QList>

class MusicItem;

// The playable tracks, one row each; a row opens the song page on its track.
class MusicPage : public ScrollablePage
{
    Q_OBJECT

public:
    // The side of the square artwork of a row, for the current screen.
    [[nodiscard]] static qreal THUMB_SIZE();

    MusicPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    [[nodiscard]] const QList<MusicItem *> &items() const { return m_items; }

private:
    void markPlaying(int trackID);

    QList<MusicItem *> m_items;
};
