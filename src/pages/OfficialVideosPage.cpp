/*
 * Shows the videos of the first "officialVideos" entry as rows. load() starts a ChannelPlaylist,
 * whose signals lead to showVideos() or showPlaceholder(); both end in loaded(). A missing entry,
 * an empty label or an answer without videos leads to the placeholder too.
 */
#include "pages/OfficialVideosPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "model/youtube/ChannelPlaylist.h"
#include "ui/list/VideoItem.h"
#include "utils/LibBitmap.h"

OfficialVideosPage::OfficialVideosPage(Model *model, Controller *controller,
                                       const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    setRemote(true);
}

bool OfficialVideosPage::showsPlaceholder() const
{
    return m_placeholder && m_placeholder->visible();
}

void OfficialVideosPage::load(const QVariant &)
{
    const QVariantList users = model()->videos().value(QStringLiteral("officialVideos")).toList();
    if (users.isEmpty() || ChannelPlaylist::label(users.first()).isEmpty()) {
        showPlaceholder();
        return;
    }
    // Loading again replaces the earlier playlist; deleteLater() puts off its end until control is
    // back in the event loop.
    if (m_playlist)
        m_playlist->deleteLater();
    m_playlist = new ChannelPlaylist(model()->playlistServices(), users.first(), this);
    connect(m_playlist, &ChannelPlaylist::metadataLoaded, this, &OfficialVideosPage::showVideos);
    connect(m_playlist, &ChannelPlaylist::metadataError, this,
            &OfficialVideosPage::showPlaceholder);
    m_playlist->load();
}

void OfficialVideosPage::showVideos()
{
    if (m_playlist->videos().isEmpty()) {
        showPlaceholder();
        return;
    }
    if (m_placeholder)
        m_placeholder->setVisible(false);
    for (const auto &video : m_playlist->videos())
        addToList(new VideoItem(video, model(), controller()));
    loaded();
}

void OfficialVideosPage::showPlaceholder()
{
    // Only a failure that mayPass() accepts asks for another load; with no playlist or no failure
    // nothing is asked.
    if (m_playlist && m_playlist->failure() && mayPass(*m_playlist->failure()))
        loadAgainOnNextVisit();
    // Made once and kept, as a later load may hide it and show it again.
    if (!m_placeholder)
        m_placeholder = new EmptyPagePlaceholder(
            model(), new LibBitmap(QStringLiteral("QXVideosLargeIcon.png")),
            texts().text(QStringLiteral("No Videos")));
    addChild(m_placeholder);
    m_placeholder->setVisible(true);
    loaded();
}
