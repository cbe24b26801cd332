/*
 * Drives a Controller through its public calls and checks what reaches its listeners and its URL
 * opener. init() runs before every test and data row, replaces the controller and attaches two
 * recorders: m_dispatched for page requests and m_opened for URLs. A test then requests pages,
 * plays music, follows links or dispatches events, and compares the recorders, the history or a
 * list of its own. No event loop is run, so the checks rely on delivery being complete when a call
 * returns.
 */
#include "controller/Controller.h"
#include "controller/WindowController.h"
#include "events/LogEvent.h"
#include "events/MusicEvent.h"
#include "events/PhotoWindowEvent.h"
#include "events/TransitionEvent.h"
#include "events/VideoWindowEvent.h"
#include "model/PageTypes.h"
#include "model/services/youtube/YouTubeJsonCService.h"
#include "model/youtube/YouTubeVideo.h"

#include <QtTest>

#include <functional>

namespace {

// Whether a listener of this kind may be registered under a name of this kind.
template<typename Name, typename Listener>
concept Registrable = requires(EventDispatcher &bus, const Name &name, Listener listener)
{
    // Both calls have to compile for the concept to hold. Because name and listener have template
    // parameter types, a rejected call makes the concept false instead of stopping the build, so a
    // test can assert the refusal.
    bus.listen(name, &bus, listener);
    bus.listenOnce(name, &bus, listener);
};

} // namespace

// A slot ending in _data fills the table for its namesake, which then runs once per row. Many
// listeners capture locals by reference but belong to this object, so they outlive their test
// function; init() discards that bus before the next test dispatches anything.
class TestController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Controller> m_controller;
    QStringList m_dispatched; // "page/id/isBack" of every GOTO
    QList<QUrl> m_opened;

private Q_SLOTS:
    void init()
    {
        m_controller = std::make_unique<Controller>();
        m_dispatched.clear();
        m_opened.clear();
        m_controller->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        m_controller->listen<GotoEvent>(GotoEvent::GOTO, this, [this](GotoEvent &g) {
            m_dispatched << QStringLiteral("%1/%2/%3").arg(g.page).arg(g.id).arg(g.isBack);
        });
    }

    void pageNameConversions_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("page");
        QTest::addRow("home") << "QXHome"
                              << "home";
        QTest::addRow("package") << "QXPackage"
                                 << "package";
        QTest::addRow("biography") << "QXBiography"
                                   << "biography";
        QTest::addRow("qx not first") << "AQXbc"
                                      << "abc";
    }
    void pageNameConversions()
    {
        QFETCH(QString, module);
        QFETCH(QString, page);
        QCOMPARE(PageTypes::pageName(module), page);
        // The way back is checked just for names that begin with QX: AQXbc becomes abc, which no
        // longer tells where the QX stood.
        if (module.startsWith(QLatin1String("QX")))
            QCOMPARE(PageTypes::moduleName(page), module);
        QVERIFY(PageTypes::isMainPageType(QStringLiteral("store")));
        QVERIFY(!PageTypes::isMainPageType(QStringLiteral("news")));
    }

    void startIgnoresHomeAndCannotGoBack()
    {
        m_controller->gotoPage(PageTypes::HOME);
        QVERIFY(m_dispatched.isEmpty());
        QVERIFY(!m_controller->back());
        QCOMPARE(m_controller->currentRequest().page, PageTypes::HOME);
    }

    void songDetailsReplacesCurrentRequestWithoutDispatch()
    {
        m_controller->gotoPage(PageTypes::MUSIC);
        // The first song request is dispatched; the second finds songDetails already current and
        // only swaps the parameters, so trackID ends as 2. Three requests thus give two dispatches
        // and two history entries, newest first.
        m_controller->gotoPage(PageTypes::SONG_DETAILS, 0, QVariantMap {{"trackID", 1}});
        m_controller->gotoPage(PageTypes::SONG_DETAILS, 0, QVariantMap {{"trackID", 2}});
        QCOMPARE(m_dispatched, QStringList({"music/0/0", "songDetails/0/0"}));
        QCOMPARE(m_controller->history().size(), 2);
        QCOMPARE(m_controller->history().at(0)->page, PageTypes::MUSIC);
        QCOMPARE(m_controller->history().at(1)->page, PageTypes::HOME);
        QCOMPARE(m_controller->currentRequest().params.toMap().value("trackID").toInt(), 2);
    }

    void samePageTwiceIsOneRequest()
    {
        m_controller->gotoPage(PageTypes::MUSIC);
        m_controller->gotoPage(PageTypes::MUSIC);
        QCOMPARE(m_dispatched.size(), 1);
        QCOMPARE(m_controller->history().size(), 1);
    }

    void lockedControllerIgnoresRequests()
    {
        m_controller->gotoPage(PageTypes::MUSIC);
        QStringList transitions;
        for (const auto &type : {TransitionEvent::PAGE_START, TransitionEvent::PAGE_END})
            m_controller->listen(type, this, [&](Event &e) { transitions << e.type(); });
        // Starting the transition locks the controller. Requests made meanwhile are dropped, not
        // queued: shows does not turn up in m_dispatched even after the unlock.
        m_controller->startPageTransition();
        m_controller->gotoPage(PageTypes::SHOWS);
        QVERIFY(!m_controller->back());
        // Locked for the second time here, yet one endPageTransition() releases it. With a count,
        // the final back() would still be refused.
        m_controller->lock(); // a flag, not a count
        m_controller->endPageTransition();
        QCOMPARE(transitions, QStringList({"PAGE_START", "PAGE_END"}));
        QCOMPARE(m_dispatched.size(), 1);
        QVERIFY(m_controller->back());
    }

    void backDispatchesPreviousRequestMarkedBackward()
    {
        // The id 3 belongs to the music request being left; back() restores the initial home
        // request, with id 0 and isBack set, and takes its entry off the history.
        m_controller->gotoPage(PageTypes::MUSIC, 3);
        QVERIFY(m_controller->back());
        QCOMPARE(m_dispatched.last(), QStringLiteral("home/0/1"));
        QVERIFY(m_controller->history().isEmpty());
        QVERIFY(!m_controller->back());
        // Home is current again, so music can be requested once more.
        m_controller->gotoPage(PageTypes::MUSIC);
        QCOMPARE(m_dispatched.last(), QStringLiteral("music/0/0"));
    }

    void withdrawnLinkPageCanBeRequestedAgain()
    {
        int storeRequests = 0;
        // The withdrawal happens inside the dispatch of the very request it cancels, so gotoPage()
        // must not leave the store current once the listeners return.
        m_controller->listen<GotoEvent>(GotoEvent::GOTO, this, [&](GotoEvent &e) {
            if (e.page == PageTypes::STORE) {
                ++storeRequests;
                m_controller->withdrawRequest();
            }
        });
        m_controller->gotoPage(PageTypes::MUSIC);
        m_controller->gotoPage(PageTypes::STORE);
        // Had the store stayed current, this would be dropped as a repeat and the count would stop
        // at 1.
        m_controller->gotoPage(PageTypes::STORE);
        QCOMPARE(storeRequests, 2);
        QCOMPARE(m_controller->history().size(), 1);
        QCOMPARE(m_controller->currentRequest().page, PageTypes::MUSIC);
    }

    void dispatchOrderRules()
    {
        const EventType<Event> type(QStringLiteral("x"));
        QStringList calls;
        Event event(type);
        // The first listener's owner goes while it runs, and it adds another listener.
        auto *self = new QObject;
        // The closure deletes its own owner and then goes on using its captures, so the dispatcher
        // has to keep a running callable alive after its registration is gone. The listener added
        // from inside has to wait for the next dispatch.
        m_controller->listen(type, self, [&](Event &) {
            calls << "first";
            delete self;
            m_controller->listen(type, this, [&](Event &) { calls << "late"; });
        });
        m_controller->listen(type, this, [&](Event &) { calls << "second"; });
        m_controller->dispatchEvent(event);
        QCOMPARE(calls, QStringList({"first", "second"}));
        calls.clear();
        m_controller->dispatchEvent(event);
        QCOMPARE(calls, QStringList({"second", "late"}));
    }

    void removingALaterListenerSkipsIt()
    {
        const EventType<Event> type(QStringLiteral("y"));
        QStringList calls;
        auto second = std::make_unique<QObject>();
        m_controller->listen(type, this, [&](Event &) {
            calls << "first";
            // The owner of a listener that has not had its turn dies here. Working through a plain
            // copy of the list would still call it, so registration has to be checked turn by
            // turn.
            second.reset();
        });
        m_controller->listen(type, second.get(), [&](Event &) { calls << "second"; });
        Event event(type);
        m_controller->dispatchEvent(event);
        QCOMPARE(calls, QStringList({"first"}));
    }

    // A name belongs to its event class: a listener of another class does not compile, nor does
    // an event made under another class's name; a listener of a base class still hears it.
    void namesBelongToTheirEventClass()
    {
        using MusicListener = std::function<void(MusicEvent &)>;
        using LogListener = std::function<void(LogEvent &)>;
        using AnyListener = std::function<void(Event &)>;
        // The two positive checks give the refusals below their meaning: without them, a concept
        // that failed for an unrelated reason would pass every negated line.
        static_assert(Registrable<EventType<MusicEvent>, MusicListener>);
        static_assert(Registrable<EventType<MusicEvent>, AnyListener>);
        static_assert(!Registrable<EventType<MusicEvent>, LogListener>);
        // A name typed for Event may carry any event, which a MusicEvent listener could not take.
        static_assert(!Registrable<EventType<Event>, MusicListener>);
        static_assert(!Registrable<QString, AnyListener>);
        static_assert(!std::is_constructible_v<Event, EventType<MusicEvent>>);
        static_assert(!std::is_constructible_v<MusicEvent, EventType<LogEvent>>);
        static_assert(!std::is_constructible_v<MusicEvent, QString>);

        int heard = 0;
        // A failing QCOMPARE returns from the lambda only, before heard is raised, so the check
        // after the call fails too.
        m_controller->listen(MusicEvent::AUDIO_PLAY, this, [&](Event &e) {
            QCOMPARE(e.type(), QStringLiteral("AUDIO_PLAY"));
            ++heard;
        });
        m_controller->audioPlay(3);
        QCOMPARE(heard, 1);
    }

    void musicEventsCarryDefaultVolume()
    {
        QStringList types;
        double volume = 0;
        for (const auto &type : {MusicEvent::PLAY_TRACK, MusicEvent::PAUSE_TRACK,
                                 MusicEvent::AUDIO_PLAY, MusicEvent::AUDIO_PAUSE}) {
            // One shared list covers the order of the four events and that each came once; volume
            // ends as the value carried by the last, AUDIO_PAUSE.
            m_controller->listen<MusicEvent>(type, this, [&](MusicEvent &e) {
                types << e.type();
                volume = e.volumeVal;
            });
        }
        m_controller->playMusic();
        m_controller->pauseMusic();
        m_controller->audioPlay();
        m_controller->audioPause();
        QCOMPARE(types, QStringList({"PLAY_TRACK", "PAUSE_TRACK", "AUDIO_PLAY", "AUDIO_PAUSE"}));
        QCOMPARE(volume, 0.5);
    }

    void linkOpensOnlySafeAbsoluteUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::addRow("http") << "http://example.com/a"
                              << "http://example.com/a";
        QTest::addRow("https") << "https://example.com/"
                               << "https://example.com/";
        QTest::addRow("scheme in capitals") << "HTTPS://example.com/"
                                            << "https://example.com/";
        QTest::addRow("blanks around") << "  http://example.com/b \n"
                                       << "http://example.com/b";
        // mailto and tel have no host, so the demand for one in the last rows cannot apply to
        // every scheme.
        QTest::addRow("mailto") << "mailto:fan@example.com"
                                << "mailto:fan@example.com";
        QTest::addRow("tel") << "tel:+15550100"
                             << "tel:+15550100";
        QTest::addRow("market") << "market://details?id=app"
                                << "market://details?id=app";
        QTest::addRow("itms") << "itms://itunes.example.com/album"
                              << "itms://itunes.example.com/album";
        QTest::addRow("itms-apps") << "itms-apps://itunes.example.com/app"
                                   << "itms-apps://itunes.example.com/app";
        QTest::addRow("empty") << ""
                               << "";
        QTest::addRow("file") << "file:///etc/passwd"
                              << "";
        QTest::addRow("file in capitals") << "FILE:///etc/passwd"
                                          << "";
        QTest::addRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::addRow("data") << "data:text/html,hi"
                              << "";
        QTest::addRow("bare path") << "/tmp/x"
                                   << "";
        QTest::addRow("malformed") << "http://exa mple.com/%zz"
                                   << "";
        // With a single slash QUrl takes /etc/passwd as the path and leaves the host empty. The
        // scheme is an accepted one, so the missing host has to stop this row and the three after
        // it.
        QTest::addRow("http without a host, one slash") << "http:/etc/passwd"
                                                        << "";
        QTest::addRow("http without a host, three slashes") << "http:///x"
                                                            << "";
        QTest::addRow("http, nothing after") << "http://"
                                             << "";
        QTest::addRow("https without a host") << "HTTPS:///x"
                                              << "";
    }
    void linkOpensOnlySafeAbsoluteUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, opened);
        m_controller->link(url);
        QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>({QUrl(opened)}));
    }

    void linkSwallowsOpenerFailure()
    {
        // Nothing is compared afterwards: an exception escaping from link() would itself fail the
        // test.
        m_controller->setUrlOpener([](const QUrl &) -> bool { throw std::runtime_error("none"); });
        m_controller->link(QStringLiteral("http://example.com"));
    }

    void photoWindowRequestsPageThenPhoto()
    {
        WindowController windows(m_controller.get(), QStringLiteral("videos.example"));
        QStringList order;
        m_controller->listen(GotoEvent::GOTO, this, [&](Event &) { order << "goto"; });
        m_controller->listen<PhotoWindowEvent>(
            PhotoWindowEvent::SHOW_PAGE, this, [&](PhotoWindowEvent &p) {
                order << QStringLiteral("photo %1/%2").arg(p.album).arg(p.photo);
            });
        PhotoWindowEvent show(PhotoWindowEvent::SHOW, 1, 4);
        m_controller->dispatchEvent(show);
        m_controller->dispatchEvent(show); // already on the preview: only the photo changes
        QCOMPARE(order, QStringList({"goto", "photo 1/4", "photo 1/4"}));
    }

    void videoWindowOpensVideoPage()
    {
        // The host setting may carry a port, which has to come through unchanged; the record's id
        // becomes the last path segment.
        WindowController windows(m_controller.get(), QStringLiteral("videos.example:8081"));
        VideoWindowEvent show(std::make_shared<YouTubeVideo>(
            YouTubeJsonCService::record(QVariantMap {{"id", "abc_12"}})));
        m_controller->dispatchEvent(show);
        QCOMPARE(m_opened,
                 QList<QUrl>(
                     {QUrl(QStringLiteral("http://videos.example:8081/v/abc_12?version=3&fs=1"))}));
    }

    void ownedListenersGoWithTheirOwner()
    {
        QStringList calls;
        auto owner = std::make_unique<QObject>();
        m_controller->listen<MusicEvent>(MusicEvent::AUDIO_PLAY, owner.get(),
                                         [&](MusicEvent &e) { calls << e.type(); });
        m_controller->listenOnce(MusicEvent::AUDIO_PLAY, owner.get(),
                                 [&](Event &) { calls << QStringLiteral("once"); });
        m_controller->audioPlay();
        m_controller->audioPlay();
        QCOMPARE(calls, QStringList({"AUDIO_PLAY", "once", "AUDIO_PLAY"}));

        // Deleting the owner has to unregister the listener, not merely silence it, or
        // hasEventListener() would still report the name.
        owner.reset();
        m_controller->audioPlay();
        QCOMPARE(calls.size(), 3);
        QVERIFY(!m_controller->hasEventListener(MusicEvent::AUDIO_PLAY));
    }

    void busMayOwnItsOwnListeners()
    {
        int calls = 0;
        m_controller->listen(MusicEvent::AUDIO_PLAY, m_controller.get(), [&](Event &) { ++calls; });
        m_controller->audioPlay();
        QCOMPARE(calls, 1);
        // This reset has to finish without a crash. ~QObject runs after the derived part is gone,
        // so cleaning up listeners at that moment must not reach into dispatcher members that no
        // longer exist.
        m_controller.reset();
    }

    void ownerMayDieDuringDispatchAndOutliveTheBus()
    {
        QStringList calls;
        auto *first = new QObject;
        QObject second;
        m_controller->listen(MusicEvent::AUDIO_PAUSE, first, [&](Event &) {
            calls << QStringLiteral("first");
            // The listener has to go with its owner: if the second audioPause() called it again,
            // it would delete the same object twice.
            delete first;
        });
        m_controller->listen(MusicEvent::AUDIO_PAUSE, &second,
                             [&](Event &) { calls << QStringLiteral("second"); });
        m_controller->audioPause();
        m_controller->audioPause();
        QCOMPARE(calls, QStringList({"first", "second", "second"}));
        // second is destroyed at the end of the function, after the bus, so its destructor must
        // find no link back to it.
        m_controller.reset();
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
