#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class BasePage;
class BitmapSource;
class FrameTicker;
class Model;
class View;

// Gets a page ready for its first frames on screen before it comes in: the files it queued
// read, the pictures it shows decoded on workers, then, a few in each frame, each picture's copy
// at the scale it is shown at made and each text's glyphs rasterised, so that none of that lands
// in a frame of the transition. Waits no longer than MAX_FRAMES animation frames: past that the
// page comes in as it is, and what is still missing is done when it is first drawn.
class PagePreparation : public QObject
{
    Q_OBJECT

public:
    static constexpr int MAX_FRAMES = 4;
    // Time in a frame given to preparing the pictures and texts.
    static constexpr qint64 BUDGET_NS = 2'000'000;

    // Whether the page has nothing left to prepare but its pictures' copies: its pictures read
    // and decoded.
    [[nodiscard]] static bool isReady(const View *page);
    // Makes the copies of a ready page's pictures that the time of one frame allows, now: for a
    // page shown before, whose copies went when it was hidden.
    static void makeCopiesNow(const View *page);

    // ready runs once, from the event loop, when the page is prepared or the wait is over; the
    // preparation deletes itself afterwards.
    PagePreparation(Model *model, BasePage *page, std::function<void()> ready,
                    QObject *parent = nullptr);
    ~PagePreparation() override;

private:
    void decodePictures();
    void onFrame();
    void finish();

    QPointer<BasePage> m_page;
    std::function<void()> m_ready;
    FrameTicker *m_ticker = nullptr;
    std::vector<std::shared_ptr<BitmapSource>> m_decoding;
    QList<QPointer<View>> m_toPrepare;
    bool m_read = false;
    int m_frames = 0;
};
