#pragma once

#include "check/CheckReport.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QVariant>

class Model;
class Stage;
class TabBarButton;
class Velmora;

// Runs the whole start-up on an offscreen screen, then asks for each page in turn as a user
// would and writes the whole window to DIR/<page name>.png once the page is in and its data is
// there.
class PreviewRunner : public QObject
{
    Q_OBJECT

public:
    // One request: a page through the controller, or a photo through the photo window event.
    struct Step
    {
        QString page;
        quint32 id = 0;
        QVariant params {};
        bool photoWindow = false;
    };

    // Pause between a page's readiness and its picture, for the frame that shows it.
    static constexpr int SETTLE_MS = 50;
    static constexpr int POLL_MS = 20;
    // Written beside the pictures: what the layout of each page gets wrong, as a check report.
    static inline const QString LAYOUT_REPORT = QStringLiteral("layout.json");
    // Beside the pictures: per page, the controls on the screen and their faults.
    static inline const QString CONTROLS = QStringLiteral("controls.json");

    // startupTimeout: milliseconds "contentLoaded" may take; 0 derives it from the settings'
    // transfer timeouts.
    PreviewRunner(Velmora *shell, Stage *stage, QString dir, int startupTimeout = 0,
                  QObject *parent = nullptr);

    // Selects the offscreen platform with a screen of that logical size and device pixel ratio;
    // call before the application object is made.
    static bool prepareOffscreen(QSize screen, qreal pixelRatio, QString *error);

    // The requests after the home page: every tab page (the link pages aside), the More page,
    // then one of each detail page whose data the modules hold.
    [[nodiscard]] static QList<Step> plan(const Model *model);

    void start();
    [[nodiscard]] QStringList written() const { return m_written; }
    // Texts cut off or drawn over each other on the pages written so far.
    [[nodiscard]] const CheckReport &layoutProblems() const { return m_layout; }

Q_SIGNALS:
    // A page's picture was written; the page is still on the screen.
    void captured(const QString &page);
    void finished(int exitCode);

private:
    void onReady();
    void nextStep();
    [[nodiscard]] TabBarButton *tabFor(const Step &step) const;
    // The More tab, when the step's page is one of its entries and More is not shown.
    [[nodiscard]] TabBarButton *moreTabBefore(const Step &step) const;
    void poll();
    void capture();
    bool writeControls();
    void fail(const QString &message);
    // What the layout of the page on the screen gets wrong.
    [[nodiscard]] QList<CheckReport::Finding> layoutProblems(const QString &page) const;
    [[nodiscard]] int startupTimeoutMs() const;
    [[nodiscard]] int stepTimeoutMs() const;

    Velmora *m_shell = nullptr;
    Stage *m_stage = nullptr;
    QString m_dir;
    int m_startupTimeoutMs = 0;
    QList<Step> m_steps;
    QStringList m_written;
    CheckReport m_layout;
    QJsonObject m_controls;
    QTimer m_startupTimer;
    QTimer m_pollTimer;
    QElapsedTimer m_stepClock;
    bool m_transitionStarted = false;
    bool m_transitionEnded = false;
    bool m_done = false;
};
