/*
 * Carries navigation, music, transition and log events between parts that do not know each other,
 * and keeps the requests that back() returns to. gotoPage() moves the current request to the front
 * of the history and dispatches a new one; back() takes the front one out and dispatches it again.
 * Both do nothing while a page transition holds the lock. The music methods only announce events
 * and keep no state of their own.
 */
#include "controller/Controller.h"

#include "events/LogEvent.h"
#include "events/MusicEvent.h"
#include "events/TransitionEvent.h"
#include "model/PageTypes.h"
#include "platform/Links.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
std::unique_ptr<Controller> &instanceSlot()
{
    // A static inside the function is built on first use, so it does not depend on the order in
    // which other files' statics are initialised.
    static std::unique_ptr<Controller> controller;
    return controller;
}
} // namespace

Controller::Controller()
    : m_currentRequest(std::make_shared<GotoEvent>(PageTypes::HOME)),
      m_currentPage(PageTypes::HOME),
      m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

Controller *Controller::instance()
{
    auto &slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<Controller>();
    return slot.get();
}

void Controller::gotoPage(const QString &page, quint32 id, const QVariant &params)
{
    if (m_locked)
        return;
    // With an empty history the home page set by the constructor is already current, even if
    // redirectCurrentRequest() made it show another page.
    if (m_history.isEmpty() && page == PageTypes::HOME)
        return;
    if (page == m_currentPage) {
        // The song page moving to another track while shown: remember the track, show nothing new.
        if (page == PageTypes::SONG_DETAILS)
            m_currentRequest = std::make_shared<GotoEvent>(page, id, params);
        return;
    }
    m_currentPage = page;
    m_history.prepend(m_currentRequest);
    m_currentRequest = std::make_shared<GotoEvent>(page, id, params);
    // This copy keeps the event alive during the dispatch: a listener may call back() or
    // withdrawRequest(), which replace m_currentRequest.
    const GotoRequest request = m_currentRequest;
    dispatchEvent(*request);
}

bool Controller::back()
{
    if (m_locked || m_history.isEmpty())
        return false;
    m_currentRequest = m_history.takeFirst();
    // The name comes from the stored request, so a redirected request leads back to the page it
    // was redirected to.
    m_currentPage = m_currentRequest->page;
    m_currentRequest->isBack = true;
    const GotoRequest request = m_currentRequest;
    dispatchEvent(*request);
    return true;
}

void Controller::redirectCurrentRequest(const QString &page, quint32 id)
{
    // The shared event is changed in place, and gotoPage() later moves this same object into the
    // history.
    m_currentRequest->page = page;
    m_currentRequest->id = id;
}

void Controller::withdrawRequest()
{
    if (m_history.isEmpty())
        return;
    // Undoes the prepend in gotoPage(): with home in the history and shows current, home is
    // current again and the history is empty. No event is dispatched.
    m_currentRequest = m_history.takeFirst();
    m_currentPage = m_currentRequest->page;
}

void Controller::startPageTransition()
{
    // A transition that started waiting for its pages before they move starts once.
    if (m_locked)
        return;
    // Locking comes first, so a listener that asks for a page during PAGE_START is already
    // refused.
    lock();
    TransitionEvent event(TransitionEvent::PAGE_START);
    dispatchEvent(event);
}

void Controller::endPageTransition()
{
    // Unlocking comes first, so listeners of PAGE_END can navigate at once.
    unlock();
    TransitionEvent event(TransitionEvent::PAGE_END);
    dispatchEvent(event);
}

void Controller::dispatchMusic(const EventType<MusicEvent> &type, int trackID)
{
    MusicEvent event(type, MusicEvent::DEFAULT_VOLUME, trackID);
    dispatchEvent(event);
}

void Controller::playMusic()
{
    dispatchMusic(MusicEvent::PLAY_TRACK);
}

void Controller::pauseMusic()
{
    dispatchMusic(MusicEvent::PAUSE_TRACK);
}

void Controller::nextTrack()
{
    dispatchMusic(MusicEvent::NEXT_TRACK);
}

void Controller::previousTrack()
{
    dispatchMusic(MusicEvent::PREVIOUS_TRACK);
}

void Controller::audioPlay(int trackID)
{
    dispatchMusic(MusicEvent::AUDIO_PLAY, trackID);
}

void Controller::audioPause(int trackID)
{
    dispatchMusic(MusicEvent::AUDIO_PAUSE, trackID);
}

bool Controller::isOpenableUrl(const QUrl &url)
{
    return Links::isOpenable(url);
}

void Controller::link(const QString &url)
{
    // Strict mode makes a malformed address invalid instead of repairing it.
    const QUrl target(url.trimmed(), QUrl::StrictMode);
    if (!isOpenableUrl(target) || !m_opener)
        return;
    try {
        m_opener(target);
    } catch (...) {
        // A failing browser is nothing the user can act on.
    }
}

bool Controller::openStorageFile(const QString &path, const QString &storageRoot)
{
    // Canonical paths have links and ".." resolved and are empty for something that does not
    // exist. The added slash matters in the comparison: with the root "/data/store", the file
    // "/data/store2/a.ics" must not match.
    const QString root = QFileInfo(storageRoot).canonicalFilePath();
    const QFileInfo file(path);
    const QString target = file.canonicalFilePath();
    if (root.isEmpty() || target.isEmpty() || !QFileInfo(target).isFile()
        || !target.startsWith(root + u'/') || !m_opener)
        return false;
    try {
        return m_opener(QUrl::fromLocalFile(target));
    } catch (...) {
        return false;
    }
}

void Controller::log(const QString &text)
{
    LogEvent event(text);
    dispatchEvent(event);
}
