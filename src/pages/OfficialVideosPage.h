#pragma once

#include "pages/abstract/ScrollablePage.h"

class ChannelPlaylist;
class EmptyPagePlaceholder;

// The uploads of the official channel. Without a channel, or when its playlist fails, the page
// says "No Videos".
class OfficialVideosPage : public ScrollablePage
{
    Q_OBJECT

public:
    OfficialVideosPage(Model *model, Controller *controller, const QString &pageName,
                       quint32 index = 0);

    void load(const QVariant &params) override;

    [[nodiscard]] ChannelPlaylist *playlist() const { return m_playlist; }
    [[nodiscard]] bool showsPlaceholder() const;

private:
    void showVideos();
    void showPlaceholder();

    ChannelPlaylist *m_playlist = nullptr;
    EmptyPagePlaceholder *m_placeholder = nullptr;
};
