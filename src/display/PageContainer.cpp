/*
 * Answers GOTO events by working out which page is meant, creating it if need be, moving it in and
 * reporting the change on the bus. Pages live in a table of entries, each with a name, an index
 * and a factory; build fills an entry the first time its page is needed, or a timer does so in
 * idle time. onGoto ties the steps together and keeps m_currentPage and m_history in step.
 * Requests for link pages leave the application instead, and a step back is also announced with
 * the tab it belongs to.
 */
#include "display/PageContainer.h"

#include "display/PagePreparation.h"

#include "controller/Controller.h"
#include "events/GoBackEvent.h"
#include "events/PageChangeEvent.h"
#include "model/Model.h"
#include "model/PageMetadata.h"
#include "model/PageTypes.h"
#include "pages/BioPage.h"
#include "pages/FanVideosPage.h"
#include "pages/HomePage.h"
#include "pages/MorePage.h"
#include "pages/MusicPage.h"
#include "pages/OfficialVideosPage.h"
#include "pages/PhotoAlbumPage.h"
#include "pages/PhotoPreviewPage.h"
#include "pages/PhotosPage.h"
#include "pages/ShowDetailsPage.h"
#include "pages/ShowsPage.h"
#include "pages/SitesPage.h"
#include "pages/SongDetailPage.h"
#include "pages/SongLyricsPage.h"
#include "pages/TaggedVideosPage.h"
#include "pages/TwitterDetailsPage.h"
#include "pages/TwitterPage.h"
#include "pages/VideoDetailsPage.h"
#include "pages/VideosPage.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcContainer, "velmora.container", QtInfoMsg)

namespace {

QVariantList photoAlbums(const Model *model)
{
    return model->photos().value(QStringLiteral("photoAlbums")).toList();
}

// Ignores the player so that all factories share one signature and fit into one table; the
// specialisation below hands it to the page that takes it.
template<typename Page>
BasePage *create(Model *model, Controller *controller, const QString &name, quint32 index,
                 PlayerController *)
{
    return new Page(model, controller, name, index);
}

template<>
BasePage *create<SongDetailPage>(Model *model, Controller *controller, const QString &name,
                                 quint32 index, PlayerController *player)
{
    return new SongDetailPage(model, controller, name, index, player);
}

} // namespace

PageContainer::PageContainer(Model *model, Controller *controller, PlayerController *player,
                             View *parent)
    : View(parent), m_model(model), m_controller(controller), m_player(player)
{
    // In the order they are stacked.
    const std::pair<const QString &, Factory> table[] = {
        {PageTypes::HOME, &create<HomePage>},
        {PageTypes::MORE, &create<MorePage>},
        {PageTypes::PHOTOS, &create<PhotosPage>},
        {PageTypes::PHOTO_PREVIEW, &create<PhotoPreviewPage>},
        {PageTypes::MUSIC, &create<MusicPage>},
        {PageTypes::SONG_DETAILS, &create<SongDetailPage>},
        {PageTypes::SONG_LYRICS, &create<SongLyricsPage>},
        {PageTypes::SITES, &create<SitesPage>},
        {PageTypes::SHOWS, &create<ShowsPage>},
        {PageTypes::SHOW_DETAILS, &create<ShowDetailsPage>},
        {PageTypes::VIDEOS, &create<VideosPage>},
        {PageTypes::OFFICIAL_VIDEOS, &create<OfficialVideosPage>},
        {PageTypes::FAN_VIDEOS, &create<FanVideosPage>},
        {PageTypes::TAGGED_VIDEOS, &create<TaggedVideosPage>},
        {PageTypes::VIDEO_DETAILS, &create<VideoDetailsPage>},
        {PageTypes::TWITTER, &create<TwitterPage>},
        {PageTypes::TWITTER_DETAILS, &create<TwitterDetailsPage>},
        {PageTypes::BIOGRAPHY, &create<BioPage>},
    };
    for (const auto &[name, factory] : table)
        m_entries.append({name, 0, factory});
    // One entry per album, told apart by index alone. The count is read once here, so an index at
    // or past it finds no page later.
    const qsizetype albums = photoAlbums(m_model).size();
    for (qsizetype i = 0; i < albums; ++i)
        m_entries.append({PageTypes::PHOTO_ALBUM, quint32(i), &create<PhotoAlbumPage>});
    // A zero interval fires once the waiting events have been handled, so input gets its turn
    // between two pages.
    m_idleBuild.setInterval(0);
    connect(&m_idleBuild, &QTimer::timeout, this, &PageContainer::buildNext);

    // Home is built and announced before the listener below exists, because onGoto reads the depth
    // of m_currentPage without a null check.
    m_currentPage = page(PageTypes::HOME);
    m_currentPage->setVisible(true);
    PageChangeEvent change(m_currentPage, nullptr, m_history);
    m_controller->dispatchEvent(change);

    m_controller->listen<GotoEvent>(GotoEvent::GOTO, this, [this](GotoEvent &e) { onGoto(e); });
}

qsizetype PageContainer::find(const QString &name, quint32 index) const
{
    // Only album entries differ by index. All others are stored with 0, so a request for song
    // details with id 7 would find nothing if the id were kept.
    if (name != PageTypes::PHOTO_ALBUM)
        index = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == name && m_entries.at(i).index == index)
            return i;
    }
    return -1;
}

BasePage *PageContainer::build(Entry &entry)
{
    if (entry.page)
        return entry.page;
    entry.page = entry.factory(m_model, m_controller, entry.name, entry.index, m_player);
    // Stacked where the table puts it, among the pages built so far.
    int below = 0;
    // Counts the built pages ahead of this one: with home and photos built, the More page gets
    // position 1, between them. The entry is recognised by its address, so it must be the element
    // of m_entries itself and not a copy.
    for (const Entry &other : std::as_const(m_entries)) {
        if (&other == &entry)
            break;
        if (other.page)
            ++below;
    }
    addChildAt(entry.page, below);
    return entry.page;
}

BasePage *PageContainer::page(const QString &name, quint32 index)
{
    const qsizetype at = find(name, index);
    return at < 0 ? nullptr : build(m_entries[at]);
}

bool PageContainer::isBuilt(const QString &name, quint32 index) const
{
    const qsizetype at = find(name, index);
    return at >= 0 && m_entries.at(at).page;
}

QList<BasePage *> PageContainer::pages()
{
    buildAll();
    QList<BasePage *> all;
    for (const Entry &entry : std::as_const(m_entries))
        all.append(entry.page);
    return all;
}

QList<BasePage *> PageContainer::albumPages()
{
    QList<BasePage *> albums;
    for (Entry &entry : m_entries) {
        if (entry.name == PageTypes::PHOTO_ALBUM)
            albums.append(build(entry));
    }
    return albums;
}

void PageContainer::buildAll()
{
    for (Entry &entry : m_entries)
        build(entry);
}

void PageContainer::buildInIdleTime()
{
    m_idleBuild.start();
}

void PageContainer::buildNext()
{
    // One page per timer round. Only a round that finds no gap in the table stops the timer, so
    // allPagesBuilt comes one round after the last page was built.
    for (Entry &entry : m_entries) {
        if (!entry.page) {
            build(entry);
            return;
        }
    }
    m_idleBuild.stop();
    Q_EMIT allPagesBuilt();
}

// False means that the request was dealt with outside the application and no page is to open. On
// true, name and index hold the page to show, which is album 0 in place of the photos page when
// there is exactly one album.
bool PageContainer::redirect(const GotoEvent &request, QString *name, quint32 *index)
{
    *name = request.page;
    *index = request.id;
    if (request.page == PageTypes::PHOTOS && photoAlbums(m_model).size() == 1) {
        // The controller's request is redirected too, so its history records the album.
        *name = PageTypes::PHOTO_ALBUM;
        *index = 0;
        m_controller->redirectCurrentRequest(*name, *index);
        return true;
    }
    if (request.page == PageTypes::BROWSER) {
        openLinkPage(m_model->browser());
        return false;
    }
    if (request.page == PageTypes::STORE) {
        openLinkPage(m_model->store());
        return false;
    }
    return true;
}

void PageContainer::openLinkPage(const QVariantMap &module)
{
    m_controller->link(module.value(QStringLiteral("link")).toString());
    m_controller->withdrawRequest();
}

void PageContainer::onGoto(const GotoEvent &request)
{
    QString name;
    quint32 index = 0;
    if (!redirect(request, &name, &index))
        return;
    // Asked before page(), which builds the page and would make every visit look like a repeated
    // one.
    const bool firstVisit = !isBuilt(name, index);
    BasePage *target = page(name, index);
    if (!target) {
        // Page types without a page (discography, news, blog) or an album that does not exist:
        // nothing to show, so the request must not stay in the history either.
        qCDebug(lcContainer) << "no page for" << name << index;
        if (!request.isBack)
            m_controller->withdrawRequest();
        return;
    }

    BasePage *last = m_currentPage;
    // Going from depth 1 to depth 2 gives TRANSITION_LEFT and the way back TRANSITION_RIGHT; pages
    // of equal depth fade.
    const int direction = target->depth() > last->depth() ? BasePage::TRANSITION_LEFT
        : target->depth() < last->depth()                 ? BasePage::TRANSITION_RIGHT
                                                          : BasePage::TRANSITION_FADE;
    // The parameters go in before the page starts to move. A request for the page already shown
    // delivers them too, just without a transition.
    target->inject(request.params);
    if (target != last)
        slide(last, target, direction, firstVisit);

    // The page left last is at the front. Home, music, then a song gives [music, home], and going
    // back to music leaves [home].
    if (request.isBack) {
        if (!m_history.isEmpty())
            m_history.removeFirst();
    } else {
        m_history.prepend(last);
    }
    PageChangeEvent change(target, last, m_history);
    m_controller->dispatchEvent(change);
    m_currentPage = target;

    // Has to follow the assignment above, as announceGoBack reads the page gone back to from
    // m_currentPage.
    if (request.isBack)
        announceGoBack(request);
}

void PageContainer::slide(BasePage *from, BasePage *to, int direction, bool firstVisit)
{
    // Captured by value, since the copy handed to PagePreparation can outlive this call.
    const auto start = [from, to, direction] {
        from->hide(direction);
        to->show(direction);
    };
    // A page built by this very request takes the long way below, whatever isReady would say.
    if (!firstVisit && PagePreparation::isReady(to)) {
        // Its first frame blits what this frame makes, the page not being drawn yet.
        PagePreparation::makeCopiesNow(to);
        start();
        return;
    }
    // Navigation waits from the request on, as it does while the pages move.
    m_controller->startPageTransition();
    new PagePreparation(m_model, to, start, this);
}

// The tab a page belongs to: its own, MORE, or an empty string for a page that is not in the tab
// list. In an overflowing list the entry at position 2 gives its own name and the one at position
// 5 gives MORE.
QString PageContainer::tabFor(const QString &name) const
{
    if (name == PageTypes::HOME || name == PageTypes::MORE)
        return name;
    const QVariantList tabs = m_model->app().value(QStringLiteral("tabBarButtons")).toList();
    const qsizetype at = tabs.indexOf(QVariant(name));
    if (at < 0 || name.isEmpty())
        return {};
    // Entries past the fourth of an overflowing bar live under the More tab.
    const bool ownTab = tabs.size() <= PageMetadata::MAX_TABS_WITHOUT_MORE
        || at < PageMetadata::MAX_TOP_LEVEL_TAB;
    return ownTab ? name : PageTypes::MORE;
}

void PageContainer::announceGoBack(const GotoEvent &request)
{
    const QString current = m_currentPage->pageName();
    const QString tab = tabFor(current);
    if (!tab.isEmpty()) {
        // The page's id is sent only if the page is itself the tab; under MORE it would be the id
        // of a different page, so 0 goes out.
        GoBackEvent event(tab, tab == current ? m_currentPage->pageID() : 0, request.params, true);
        m_controller->dispatchEvent(event);
        return;
    }
    // The page has no tab of its own, so the first request in the controller's history that leads
    // to one decides, with an album counting as the photos page. If none does, no event is sent.
    for (const Controller::GotoRequest &entry : m_controller->history()) {
        const QString walked
            = tabFor(entry->page == PageTypes::PHOTO_ALBUM ? PageTypes::PHOTOS : entry->page);
        if (!walked.isEmpty()) {
            GoBackEvent event(walked, 0, request.params, true);
            m_controller->dispatchEvent(event);
            return;
        }
    }
}
