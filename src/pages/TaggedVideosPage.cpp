/*
 * Shows the videos of one tag at a time, building each tag's rows once from its playlist. A visit
 * enters through inject: a tag already in m_rows is shown at once, another goes through load,
 * which creates a TagPlaylist whose signals come back to onLoaded or onError. The rows live as
 * long as the page and move between the visible list and the hidden m_keptRows view. m_currentTag
 * names the tag asked for last, and an answer for another tag does not touch the display.
 */
#include "pages/TaggedVideosPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "model/youtube/TagPlaylist.h"
#include "ui/list/VideoItem.h"
#include "utils/LibBitmap.h"

TaggedVideosPage::TaggedVideosPage(Model *model, Controller *controller, const QString &pageName,
                                   quint32 index)
    : ScrollablePage(model, controller, pageName, index),
      m_keptRows(new View),
      m_placeholder(new EmptyPagePlaceholder(model,
                                             new LibBitmap(QStringLiteral("QXVideosLargeIcon.png")),
                                             texts().text(QStringLiteral("No Videos"))))
{
    setRemote(true);
    m_keptRows->setVisible(false);
    addChildAt(m_keptRows, 0);
    m_placeholder->setVisible(false);
    addChild(m_placeholder);
}

bool TaggedVideosPage::showsPlaceholder() const
{
    return m_placeholder->visible();
}

void TaggedVideosPage::inject(const QVariant &params)
{
    const QString tag = params.toString();
    // Tests for the key, not for rows: a playlist that loaded without videos is stored as an empty
    // list and shows the placeholder without another request.
    if (m_rows.contains(tag)) {
        m_currentTag = tag;
        showRows(tag);
        setLoaded(true);
    } else {
        setLoaded(false);
        // A load for another tag still runs: this one starts at once, so the page ends up with
        // the tag asked for last.
        if (isLoading() && tag != m_currentTag)
            load(params);
    }
    ScrollablePage::inject(params);
}

void TaggedVideosPage::load(const QVariant &params)
{
    m_currentTag = params.toString();
    const QVariantList tags = model()->videos().value(QStringLiteral("videoTags")).toList();
    auto *playlist = new TagPlaylist(model()->playlistServices(),
                                     TagPlaylist::entryFor(tags, m_currentTag), this);
    connect(playlist, &TagPlaylist::metadataLoaded, this, [this, playlist] { onLoaded(playlist); });
    connect(playlist, &TagPlaylist::metadataError, this, [this, playlist] { onError(playlist); });
    playlist->load();
}

void TaggedVideosPage::onLoaded(TagPlaylist *playlist)
{
    QList<VideoItem *> rows;
    for (const auto &video : playlist->videos()) {
        auto *row = new VideoItem(video, model(), controller());
        // Gives the row a parent at once; it stays here unless its tag is still the current one.
        m_keptRows->addChild(row);
        rows.append(row);
    }
    m_rows.insert(playlist->id(), rows);
    // Deletion waits for the event loop, so the id can still be read below.
    playlist->deleteLater();
    if (playlist->id() != m_currentTag)
        return;
    showRows(m_currentTag);
    loaded();
}

void TaggedVideosPage::onError(TagPlaylist *playlist)
{
    playlist->deleteLater();
    if (playlist->id() != m_currentTag)
        return;
    // Nothing goes into m_rows here, so the next visit to this tag finds no entry and loads again.
    clearRows();
    addChild(m_placeholder);
    m_placeholder->setVisible(true);
    loaded();
}

void TaggedVideosPage::clearRows()
{
    for (View *child : scrollArea()->children()) {
        if (auto *row = qobject_cast<VideoItem *>(child))
            m_keptRows->addChild(row);
    }
    // The rows must have left the scroll area by now, or clearing would take them along.
    clearList();
}

void TaggedVideosPage::showRows(const QString &tag)
{
    clearRows();
    const QList<VideoItem *> rows = m_rows.value(tag);
    m_placeholder->setVisible(rows.isEmpty());
    if (rows.isEmpty()) {
        addChild(m_placeholder);
        return;
    }
    for (VideoItem *row : rows)
        addToList(row);
}
