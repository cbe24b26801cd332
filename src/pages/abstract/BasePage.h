#pragma once

#include "display/PageLoadingScreen.h"
#include "model/PageMetadata.h"
#include "model/TextTable.h"
#include "platform/View.h"

#include <QPointer>
#include <QVariant>

class Controller;
class Model;
class Shape;
class TextField;

// The base of every page: the page area, the background from the modules, name, title and
// depth, the slide or fade that brings a page in or out (navigation is locked meanwhile), and
// the shared loading screen over pages whose data comes from the network.
class BasePage : public View
{
    Q_OBJECT

public:
    BasePage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);
    ~BasePage() override;

    // Page metrics of the current screen, the size ResizeUtil holds now.
    [[nodiscard]] static qreal currentWidth();
    // The screen less the tab bar, the title bar and the status bar allowance.
    [[nodiscard]] static qreal currentHeight();
    static constexpr qreal OWIDTH = 320;
    static constexpr qreal OHEIGHT = 367;
    static constexpr qreal MARGIN_TOP = 49;
    static constexpr qreal MARGIN_BOT = 49;
    static constexpr int TRANSITION_LEFT = 1;
    static constexpr int TRANSITION_RIGHT = -1;
    static constexpr int TRANSITION_FADE = 0;
    // Seconds a page takes to slide or fade in or out.
    static constexpr double TRANSITION_TIME = 0.6;
    static constexpr double LOADING_FADE_TIME = 0.5;

    [[nodiscard]] static qreal getStatusBarHeight();
    // Pictures drawn for the OWIDTH x OHEIGHT design page are scaled by this.
    [[nodiscard]] static qreal designScale();

    [[nodiscard]] QString pageName() const { return m_metadata.name; }
    [[nodiscard]] QString title() const { return m_metadata.title; }
    // A page is a pane named by its title.
    [[nodiscard]] QString accessibleName() const override { return title(); }
    [[nodiscard]] int depth() const { return m_metadata.level; }
    [[nodiscard]] quint32 pageID() const { return m_index; }
    [[nodiscard]] const PageMetadata &metadata() const { return m_metadata; }
    [[nodiscard]] Model *model() const { return m_model; }
    // Where the page and its rows send navigation, links and transitions.
    [[nodiscard]] Controller *controller() const { return m_controller; }
    // The maker's words for the texts the page writes by itself.
    [[nodiscard]] TextTable texts() const;
    // A transparent WIDTH x HEIGHT rectangle to lay things out against; made on first request.
    View *activeArea();

    // The parameters of the request that shows the page, before show().
    virtual void inject(const QVariant &params);
    virtual void show(int dir);
    virtual void hide(int dir);
    // Fetches the page's data; remote pages override it and call loaded() when done.
    virtual void load(const QVariant &params);
    void loaded();

    [[nodiscard]] bool isRemote() const { return m_remote; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] bool isLoading() const { return m_loading; }

    // The one loading screen all pages share; made when the first page is built.
    [[nodiscard]] static PageLoadingScreen *loadingScreen() { return s_loadingScreen; }

Q_SIGNALS:
    // The page's data is there (loaded() was called).
    void dataLoaded();

protected:
    void setRemote(bool remote) { m_remote = remote; }
    // Pages that reset their feed (new parameters) start over as not loaded.
    void setLoaded(bool loaded) { m_loaded = loaded; }
    // The load went without something a service could not give for now (no answer, or busy):
    // the next visit loads the page again rather than show what it has for the rest of the run.
    void loadAgainOnNextVisit() { m_loadAgain = true; }
    // Pages titled by their data; the title bar reads the title at the next page change.
    void setTitle(const QString &title) { m_metadata.title = title; }
    [[nodiscard]] View *backgroundLayer() const { return m_background; }

private:
    PageLoadingScreen *sharedLoadingScreen();
    void buildBackground();
    void placeBackgroundImage(View *image);
    // While the page moves its texts are drawn from pictures of themselves, made in device
    // pixels the first time each is drawn: text at partial opacity, as in a fade, goes glyph by
    // glyph down the raster engine's slow per-pixel path every frame. Once the page rests they
    // draw themselves again, where the pictures' rounded placement could show.
    void drawTextsFromPictures(bool moving);

    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    quint32 m_index = 0;
    PageMetadata m_metadata;
    View *m_background = nullptr;
    View *m_activeArea = nullptr;
    bool m_remote = false;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_loadAgain = false;
    QList<QPointer<TextField>> m_textsFromPictures;

    static inline QPointer<PageLoadingScreen> s_loadingScreen;
};
