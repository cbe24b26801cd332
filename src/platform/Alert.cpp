/*
 * Keeps one process-wide queue of alerts, the first of which is the one on screen, and builds the
 * view that draws it. open() joins an entry already queued or appends one, and present() puts the
 * first entry's view on a stage and makes it modal. A close request from the view or the stage
 * leads to finish(), which takes the view down, runs the entry's callbacks and calls present() for
 * the next. The queue has no lock, so all of this belongs on the GUI thread.
 */
#include "platform/Alert.h"

#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcAlert, "velmora.alert", QtInfoMsg)

namespace {

struct Entry
{
    QString title;
    QString text;
    // One element per open() call that met this entry; an element can be an empty function, so it
    // is tested before it is called.
    QList<std::function<void()>> onClosed;
};

struct Queue
{
    Alert::Look look;
    QList<Entry> entries; // the first shows while view is set
    QPointer<AlertView> view;
    QPointer<Stage> stage;
    bool showing = false; // the first entry has a view, or had one on a stage now gone
};

Queue &queue()
{
    static Queue q;
    return q;
}

// The stage alerts show on: the active window's, else the newest one that shows alerts.
Stage *alertStage()
{
    // The active window is asked of QApplication, so with no application object, or one without
    // widgets, there is no stage.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (auto *active = qobject_cast<Stage *>(QApplication::activeWindow());
        active && active->showsAlerts())
        return active;
    const QList<Stage *> stages = Stage::all();
    for (auto it = stages.crbegin(); it != stages.crend(); ++it) {
        if ((*it)->showsAlerts())
            return *it;
    }
    return nullptr;
}

void present();

// The entry, the view and the modal state are all cleared before the callbacks run, so a callback
// may open an alert itself, even one with the same texts. That one is then shown at once, and the
// present() at the end finds a view and does nothing.
void finish()
{
    Queue &q = queue();
    if (q.entries.isEmpty())
        return;
    q.showing = false;
    const Entry done = q.entries.takeFirst();
    if (AlertView *view = q.view) {
        q.view = nullptr;
        if (View *parent = view->parentView())
            parent->removeChild(view);
        // Deletion waits for the event loop because this can run inside a signal the view itself
        // is sending.
        view->deleteLater();
    }
    if (Stage *stage = q.stage)
        stage->setModal(nullptr);
    q.stage = nullptr;
    for (const auto &callback : done.onClosed) {
        if (callback)
            callback();
    }
    present();
}

// An alert whose stage went away, with its view, counts as closed.
void dropVanished()
{
    Queue &q = queue();
    // The QPointer turns null when the view is destroyed, while showing stays true; that tells a
    // vanished alert from one not yet presented.
    if (q.showing && !q.view)
        finish();
}

void present()
{
    Queue &q = queue();
    if (q.view || q.entries.isEmpty())
        return;
    Stage *stage = alertStage();
    if (!stage) {
        // The window went away: what waited closes unseen.
        while (!q.entries.isEmpty()) {
            const Entry done = q.entries.takeFirst();
            for (const auto &callback : done.onClosed) {
                // Posted rather than called, so that no callback changes the queue while this loop
                // empties it.
                if (callback)
                    QTimer::singleShot(0, QCoreApplication::instance(), callback);
            }
        }
        return;
    }
    const Entry &entry = q.entries.first();
    auto *view = new AlertView(entry.title, entry.text, q.look, stage->screenSize());
    QObject::connect(view, &AlertView::closeRequested, view, [view] {
        // A closed view lives on until its deferred deletion; without this test, a late signal
        // from it would close the alert that came next.
        if (queue().view == view)
            finish();
    });
    QObject::connect(stage, &Stage::dismissRequested, view, [view] {
        if (queue().view == view)
            finish();
    });
    // Recorded before the view reaches the stage, so that a call coming back here meanwhile sees
    // the alert as shown and builds no second view.
    q.view = view;
    q.showing = true;
    q.stage = stage;
    stage->overlay()->addChild(view);
    stage->setModal(view);
    if (QAccessible::isActive()) {
        view->notifyAccessible(QAccessible::ObjectShow);
        view->notifyAccessible(QAccessible::Alert);
    }
    stage->setFocusView(view->button());
}

} // namespace

// Read when a view is built: an alert on screen keeps its look, while those waiting take the new
// one.
void Alert::setLook(const Look &look)
{
    queue().look = look;
}

Alert::Look Alert::look()
{
    return queue().look;
}

bool Alert::canShow()
{
    return alertStage() != nullptr;
}

bool Alert::show(const QString &title, const QString &text)
{
    return open(title, text, {});
}

bool Alert::open(const QString &title, const QString &text, std::function<void()> onClosed)
{
    qCInfo(lcAlert).noquote() << title << ":" << text;
    // Must come before the search for duplicates, or the new alert could join an entry whose view
    // is already gone.
    dropVanished();
    Queue &q = queue();
    for (Entry &entry : q.entries) {
        if (entry.title == title && entry.text == text) {
            entry.onClosed << std::move(onClosed);
            return true;
        }
    }
    if (!canShow()) {
        // Posted, so the caller has its false before onClosed runs.
        if (onClosed)
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(onClosed));
        return false;
    }
    q.entries.append({title, text, {std::move(onClosed)}});
    present();
    return true;
}

AlertView *Alert::current()
{
    // This can run the callbacks of a vanished alert and bring up the next one, which is then the
    // one returned.
    dropVanished();
    return queue().view;
}

int Alert::waiting()
{
    dropVanished();
    const Queue &q = queue();
    // The shown alert is still in the list: three entries with a view up make two waiting.
    return int(q.entries.size()) - (q.view ? 1 : 0);
}

bool Alert::closeCurrent()
{
    if (!queue().view)
        return false;
    finish();
    return true;
}

AlertView::AlertView(const QString &title, const QString &text, const Alert::Look &look,
                     QSizeF screen)
    : m_title(title), m_text(text)
{
    setAccessibleRole(QAccessible::AlertMessage);
    setAccessibleName(title.isEmpty() ? text : title);
    setAccessibleDescription(text);

    // The dimmed screen takes every touch outside the panel: a tap on it closes the alert.
    m_dim = new Shape(this);
    m_dim->drawRect(QRectF(QPointF(0, 0), screen), Shape::color(0x000000, look.dimAlpha));
    m_dim->setTouchTarget(true);
    connect(m_dim, &View::tap, this, &AlertView::closeRequested);

    // With the default look, a screen 320 wide gives min(270, 288) = 270 and an inner width of
    // 238; one 240 wide gives 208 and 176.
    const qreal width = qMin(look.width, screen.width() - 2 * look.padding);
    const qreal inner = width - 2 * look.padding;
    m_panel = new View(this);
    // Touches on the panel stay there: only the button and the dimmed screen close it.
    m_panel->setTouchTarget(true);
    // Created before the texts and the button so that it lies beneath them, but drawn last, once
    // the panel's height is known.
    auto *face = new Shape(m_panel);

    const auto makeField = [&](const QString &content, qreal size, bool bold) {
        auto *field = new TextField(m_panel);
        QFont font(look.font);
        // QFont takes only pixel sizes above zero, hence the floor of 1.
        font.setPixelSize(qMax(1, qRound(size)));
        font.setBold(bold);
        field->setFont(font);
        field->setColor(look.textColor);
        field->setMultiline(true);
        field->setFieldWidth(inner);
        field->setAlignment(Qt::AlignHCenter);
        field->setText(content);
        return field;
    };
    // Runs down the panel and ends as its height. With padding 16, a title 20 high and a text 30
    // high, the title sits at 16, the text at 44 and a 40 high button at 90, for a panel 146 high.
    qreal y = look.padding;
    if (!title.isEmpty()) {
        m_titleField = makeField(title, look.titleSize, true);
        m_titleField->setAccessibleRole(QAccessible::Heading);
        m_titleField->setPos(look.padding, y);
        y += m_titleField->height() + look.padding / 2;
    }
    m_textField = makeField(text, look.bodySize, false);
    m_textField->setPos(look.padding, y);
    y += m_textField->height() + look.padding;

    m_button = new View(m_panel);
    m_button->setAccessibleRole(QAccessible::Button);
    m_button->setAccessibleName(look.buttonLabel);
    m_button->setTouchTarget(true);
    m_button->setMouseChildren(false);
    auto *buttonFace = new Shape(m_button);
    buttonFace->drawRoundRect(QRectF(0, 0, inner, look.buttonHeight), look.cornerRadius,
                              look.cornerRadius, Shape::color(look.buttonColor));
    auto *label = new TextField(m_button);
    QFont labelFont(look.font);
    labelFont.setPixelSize(qMax(1, qRound(look.bodySize)));
    labelFont.setBold(true);
    label->setFont(labelFont);
    label->setColor(look.buttonTextColor);
    label->setText(look.buttonLabel);
    label->setPos((inner - label->width()) / 2, (look.buttonHeight - label->height()) / 2);
    m_button->setPos(look.padding, y);
    connect(m_button, &View::tap, this, &AlertView::closeRequested);
    y += look.buttonHeight + look.padding;

    face->drawRoundRect(QRectF(0, 0, width, y), look.cornerRadius, look.cornerRadius,
                        Shape::color(look.panelColor));
    m_panel->setPos((screen.width() - width) / 2, (screen.height() - y) / 2);
}
