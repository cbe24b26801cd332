#pragma once

#include "model/twitter/TimelineCollection.h"
#include "pages/abstract/ScrollablePage.h"

#include <QPointer>
#include <QSet>

class EmptyPagePlaceholder;
class Timeline;

// The tweets of one timeline; a tweet opens its web page in the browser.
class TwitterDetailsPage : public ScrollablePage
{
    Q_OBJECT

public:
    static inline const QString STATUS = TimelineCollection::STATUS;
    static inline const QString MENTIONS = TimelineCollection::MENTIONS;

    TwitterDetailsPage(Model *model, Controller *controller, const QString &pageName,
                       quint32 index = 0);

    void inject(const QVariant &params) override;
    void load(const QVariant &params) override;

    [[nodiscard]] QString currentType() const { return m_currentType; }
    [[nodiscard]] EmptyPagePlaceholder *placeholder() const { return m_placeholder; }
    [[nodiscard]] bool showsPlaceholder() const;

private:
    [[nodiscard]] Timeline *timelineFor(const QString &type) const;
    void onCompleted(Timeline *timeline);

    QString m_currentType;
    // The timeline whose tweets the list is for; completions of any other are not shown.
    QPointer<Timeline> m_current;
    bool m_filled = false;
    QSet<const Timeline *> m_subscribed;
    EmptyPagePlaceholder *m_placeholder = nullptr;
};
