#pragma once

#include "events/EventDispatcher.h"
#include "events/GotoEvent.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

class MusicEvent;

// The process-wide event bus and keeper of the navigation history.
class Controller : public EventDispatcher
{
public:
    using UrlOpener = std::function<bool(const QUrl &)>;
    using GotoRequest = std::shared_ptr<GotoEvent>;

    Controller();

    // The process-wide bus the application shell runs on, created on first use. Everything below
    // the shell is handed its controller instead.
    [[nodiscard]] static Controller *instance();

    void gotoPage(const QString &page, quint32 id = 0, const QVariant &params = {});
    bool back();
    // Takes back the request just dispatched: the history, the current request and the current
    // page name are again what they were before it.
    void withdrawRequest();
    // Points the request being shown at another page, so that its history entry records the page
    // really shown. The page name asked for stays current: asking for it again is no new request.
    void redirectCurrentRequest(const QString &page, quint32 id);

    // The request being shown.
    [[nodiscard]] const GotoEvent &currentRequest() const { return *m_currentRequest; }
    // The requests before it, most recent first.
    [[nodiscard]] const QList<GotoRequest> &history() const { return m_history; }

    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }
    [[nodiscard]] bool isLocked() const { return m_locked; }
    // Locks navigation and announces "PAGE_START"; nothing while it is locked already.
    void startPageTransition();
    // Unlocks it and announces "PAGE_END".
    void endPageTransition();

    void playMusic();
    void pauseMusic();
    void nextTrack();
    void previousTrack();
    // Announced by the song page, with the track it plays or paused.
    void audioPlay(int trackID = 0);
    void audioPause(int trackID = 0);

    void link(const QString &url);
    // Hands a file the application wrote into its storage (a calendar entry) to the system's
    // handler. Refused, with false, unless it is a regular file inside storageRoot once links
    // are resolved: link() itself never opens file: URLs.
    bool openStorageFile(const QString &path, const QString &storageRoot);
    void log(const QString &text);

    // Opens URLs in the system browser; replaced by tests.
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    [[nodiscard]] static bool isOpenableUrl(const QUrl &url);

private:
    void dispatchMusic(const EventType<MusicEvent> &type, int trackID = 0);

    QList<GotoRequest> m_history;
    GotoRequest m_currentRequest;
    QString m_currentPage;
    bool m_locked = false;
    UrlOpener m_opener;
};
