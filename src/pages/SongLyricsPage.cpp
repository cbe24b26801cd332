/*
 * Reads the lyrics of all tracks into memory, one file after another, and shows those of the track
 * asked for. buildTable lists the files once the content is loaded; readNext and onRead then call
 * each other until the list ends. Requests arrive through onGoto or inject and meet in select,
 * which shows a finished entry or leaves its id in m_waitingTrack for onRead to pick up.
 */
#include "pages/SongLyricsPage.h"

#include "controller/Controller.h"
#include "display/Style.h"
#include "events/GotoEvent.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "platform/LoaderItem.h"
#include "platform/TextField.h"
#include "utils/ColorUtils.h"

SongLyricsPage::SongLyricsPage(Model *model, Controller *controller, const QString &pageName,
                               quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    if (!model || !controller)
        return;
    controller->listen<GotoEvent>(GotoEvent::GOTO, this, [this](GotoEvent &e) { onGoto(e); });
    model->whenContentLoaded(this, [this] { buildTable(); });
}

// Matching without the opening bracket catches both tags: "<strong>" becomes "<b>" and "</strong>"
// becomes "</b>".
QString SongLyricsPage::prepare(QString html)
{
    return html.replace(QStringLiteral("strong>"), QStringLiteral("b>"));
}

void SongLyricsPage::buildTable()
{
    // The table is built once; a second run would list every track again.
    if (m_prepared)
        return;
    m_prepared = true;
    const QVariantList tracks = model()->tracks().value(QStringLiteral("trackArray")).toList();
    for (const QVariant &trackValue : tracks) {
        const QVariantMap track = trackValue.toMap();
        const QVariant url = track.value(QStringLiteral("lyricsURL"));
        // A track without lyrics gets no entry, so a later select for it finds nothing and leaves
        // the page as it is.
        if (url.typeId() != QMetaType::QString || url.toString().isEmpty())
            continue;
        QString contentUrl = url.toString();
        // Only the first run of four slashes is shortened: "a////b" becomes "a///b".
        const qsizetype slashes = contentUrl.indexOf(QStringLiteral("////"));
        if (slashes >= 0)
            contentUrl.replace(slashes, 4, QStringLiteral("///"));
        Lyrics entry;
        entry.trackID = track.value(QStringLiteral("id")).toString().toInt();
        entry.link = model()->localURL(contentUrl);
        m_allLyrics << entry;
    }
    readNext();
}

void SongLyricsPage::readNext()
{
    if (m_loadIndex >= m_allLyrics.size())
        return;
    const Lyrics &entry = m_allLyrics.at(m_loadIndex);
    auto *item
        = new LoaderItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(entry.link), entry.link, this);
    connect(item, &LoaderItem::completed, this, [this](LoaderItem *read) { onRead(read, true); });
    connect(item, &LoaderItem::failed, this, [this](LoaderItem *read) { onRead(read, false); });
    // Set before the load starts, so that onRead recognises the answer however soon it comes. For
    // an empty link the failure is queued, which lets this method return first.
    m_reading = item;
    // A link that names nothing in storage fails like an unreadable file.
    if (entry.link.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, item] { onRead(item, false); }, Qt::QueuedConnection);
    else
        item->load(nullptr);
}

void SongLyricsPage::onRead(LoaderItem *item, bool loaded)
{
    // Only the read in progress counts; a second signal from an item already dealt with is
    // dropped.
    if (item != m_reading)
        return;
    Lyrics &entry = m_allLyrics[m_loadIndex];
    entry.display = loaded ? prepare(item->text()) : texts().text(UNAVAILABLE);
    // A failed read is ready too, with the notice as its text, and is not tried again.
    entry.ready = true;
    // Deleted later because this runs inside the item's own signal.
    item->deleteLater();
    m_reading = nullptr;
    ++m_loadIndex;
    if (entry.trackID == m_waitingTrack)
        showEntry(entry);
    readNext();
}

void SongLyricsPage::onGoto(const GotoEvent &event)
{
    if (event.page == PageTypes::SONG_LYRICS)
        select(event.params);
}

void SongLyricsPage::inject(const QVariant &params)
{
    ScrollablePage::inject(params);
    // Built for this very request, the page did not hear it go out.
    bool ok = false;
    const int id = params.toMap().value(QStringLiteral("trackID")).toInt(&ok);
    if (ok && id != m_shownTrack && id != m_waitingTrack)
        select(params);
}

void SongLyricsPage::select(const QVariant &params)
{
    bool ok = false;
    const int id = params.toMap().value(QStringLiteral("trackID")).toInt(&ok);
    if (!ok)
        return;
    // Before the table exists only the id is kept, and a newer request replaces it.
    if (!m_prepared) {
        m_waitingTrack = id;
        return;
    }
    for (const Lyrics &entry : std::as_const(m_allLyrics)) {
        if (entry.trackID != id)
            continue;
        if (entry.ready) {
            m_waitingTrack = -1;
            showEntry(entry);
        } else {
            // Not read yet: an empty page until it is.
            m_waitingTrack = id;
            // Clearing the list takes the shown text with it, so the pointer and the track id are
            // reset too.
            clearList();
            m_shown = nullptr;
            m_shownTrack = 0;
        }
        return;
    }
}

void SongLyricsPage::showEntry(const Lyrics &entry)
{
    m_waitingTrack = -1;
    const QVariantMap app = model()->app();
    // On a page 320 wide the text is 312 wide and, set at 2, ends at 314.
    QVariantMap options {
        {QStringLiteral("html"), true},
        {QStringLiteral("color"),
         ColorUtils::fromModuleColor(app.value(QStringLiteral("textColor")).toString())},
        {QStringLiteral("width"), currentWidth() - 8}};
    clearList();
    m_shown = Style(model()).field(entry.display, Style::FIELD_BODY, &options);
    m_shown->setX(2);
    m_shownTrack = entry.trackID;
    addToList(m_shown);
}
