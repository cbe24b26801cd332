/*
 * Lists the tweets of the timeline named by the "type" entry of the page parameters. A change of
 * type in inject leads to load, which empties the list and starts the timeline; its completed
 * signal leads to onCompleted, which fills the list or shows the placeholder. m_current and
 * m_filled decide whether a completion still counts.
 */
#include "pages/TwitterDetailsPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "model/twitter/Timeline.h"
#include "model/twitter/TimelineCollection.h"
#include "model/twitter/Tweet.h"
#include "ui/list/TwitterItem.h"
#include "utils/LibBitmap.h"

namespace {
QString typeOf(const QVariant &params)
{
    return params.toMap().value(QStringLiteral("type")).toString();
}
} // namespace

TwitterDetailsPage::TwitterDetailsPage(Model *model, Controller *controller,
                                       const QString &pageName, quint32 index)
    : ScrollablePage(model, controller, pageName, index),
      m_placeholder(
          new EmptyPagePlaceholder(model, new LibBitmap(QStringLiteral("QXTwitterLargeIcon.png")),
                                   texts().text(QStringLiteral("No Tweets"))))
{
    setRemote(true);
    m_placeholder->setVisible(false);
    addChild(m_placeholder);
}

bool TwitterDetailsPage::showsPlaceholder() const
{
    return m_placeholder->visible();
}

void TwitterDetailsPage::inject(const QVariant &params)
{
    if (typeOf(params) != m_currentType) {
        setLoaded(false);
        // A load for another type still runs: this one replaces it at once, so the page ends up
        // with the type asked for last.
        if (isLoading())
            load(params);
    }
    ScrollablePage::inject(params);
}

void TwitterDetailsPage::load(const QVariant &params)
{
    m_currentType = typeOf(params);
    clearList();
    setLoaded(false);
    // Reset together with m_current before the timeline starts, so a completion that comes during
    // the load call is accepted.
    m_filled = false;
    Timeline *timeline = timelineFor(m_currentType);
    m_current = timeline;
    // The collection can hand out a timeline this page already listens to; a second connection
    // would call onCompleted twice per completion.
    if (!m_subscribed.contains(timeline)) {
        m_subscribed.insert(timeline);
        connect(timeline, &Timeline::completed, this, [this, timeline] { onCompleted(timeline); });
    }
    timeline->load();
}

Timeline *TwitterDetailsPage::timelineFor(const QString &type) const
{
    return model()->timelines()->timeline(type);
}

void TwitterDetailsPage::onCompleted(Timeline *timeline)
{
    // Drops completions of a timeline no longer shown, and repeated ones, which would list the
    // tweets twice.
    if (timeline != m_current || m_filled)
        return;
    m_filled = true;
    for (Tweet *tweet : timeline->tweets())
        addToList(new TwitterItem(tweet, model(), controller()));
    if (timeline->tweets().isEmpty())
        addChild(m_placeholder); // on top
    m_placeholder->setVisible(timeline->tweets().isEmpty());
    // An empty timeline without a failure is a valid result and is not loaded again for that.
    if (timeline->tweets().isEmpty() && timeline->failure() && mayPass(*timeline->failure()))
        loadAgainOnNextVisit();
    loaded();
}
