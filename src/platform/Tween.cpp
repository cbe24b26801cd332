#include "platform/Tween.h"

#include "platform/View.h"

#include <QLoggingCategory>
#include <QMetaProperty>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

Q_LOGGING_CATEGORY(lcTween, "velmora.tween", QtInfoMsg)

namespace {

// One tween: an optional delay (a value animated to itself, so a test animation driver drives
// it as well) followed by the property animations running together.
class TweenGroup : public QSequentialAnimationGroup
{
public:
    TweenGroup(View *view, std::function<void()> onComplete)
        : QSequentialAnimationGroup(view), m_onComplete(std::move(onComplete))
    {
    }

    QParallelAnimationGroup *properties = nullptr;

    // Takes the given properties away from this tween; true when it has none left.
    bool release(const QSet<QByteArray> &names)
    {
        for (int i = properties->animationCount() - 1; i >= 0; --i) {
            auto *a = static_cast<QPropertyAnimation *>(properties->animationAt(i));
            if (names.contains(a->propertyName()))
                delete properties->takeAnimation(i);
        }
        return properties->animationCount() == 0;
    }

    void complete()
    {
        // Detached first: the completion may delete the view or start new tweens of it.
        setParent(nullptr);
        deleteLater();
        if (m_onComplete)
            m_onComplete();
    }

private:
    std::function<void()> m_onComplete;
};

QList<TweenGroup *> tweensOf(View *view)
{
    QList<TweenGroup *> result;
    for (QObject *child : view->QObject::children()) {
        if (auto *group = dynamic_cast<TweenGroup *>(child))
            result.append(group);
    }
    return result;
}

// Takes the properties away from the view's running tweens; those left with none end silently.
void overwrite(View *view, const QSet<QByteArray> &names, const TweenGroup *starting = nullptr)
{
    for (TweenGroup *other : tweensOf(view)) {
        if (other == starting || other->currentAnimation() != other->properties)
            continue;
        if (other->release(names)) {
            other->disconnect();
            other->stop();
            other->deleteLater();
        }
    }
}

} // namespace

namespace Tween {

void to(View *view, double seconds, const QVariantMap &props, double delay,
        std::function<void()> onComplete, QEasingCurve easing)
{
    if (!view)
        return;
    const QMetaObject *meta = view->metaObject();
    QList<QPair<QByteArray, QVariant>> targets;
    for (auto it = props.cbegin(); it != props.cend(); ++it) {
        const QByteArray name = it.key().toLatin1();
        const int index = meta->indexOfProperty(name.constData());
        if (index < 0 || !meta->property(index).isWritable()) {
            qCWarning(lcTween) << "no writable property" << it.key() << "on" << view;
            continue;
        }
        QVariant target = it.value();
        target.convert(meta->property(index).metaType());
        targets.append({name, target});
    }
    QSet<QByteArray> names;
    for (const auto &[name, target] : targets)
        names.insert(name);

    // Nothing to wait for: the values are set at once, as callers reading them next expect.
    if (seconds <= 0 && delay <= 0) {
        overwrite(view, names);
        for (const auto &[name, target] : targets)
            view->setProperty(name.constData(), target);
        if (onComplete)
            onComplete();
        return;
    }

    auto *group = new TweenGroup(view, std::move(onComplete));
    if (delay > 0) {
        auto *wait = new QVariantAnimation(group);
        wait->setStartValue(0.0);
        wait->setEndValue(0.0);
        wait->setDuration(int(delay * 1000));
        group->addAnimation(wait);
    }
    group->properties = new QParallelAnimationGroup(group);
    for (const auto &[name, target] : targets) {
        auto *animation = new QPropertyAnimation(view, name, group->properties);
        animation->setEndValue(target);
        animation->setDuration(qMax(0, int(seconds * 1000)));
        animation->setEasingCurve(easing);
        group->properties->addAnimation(animation);
    }
    group->addAnimation(group->properties);
    QObject::connect(group, &QSequentialAnimationGroup::currentAnimationChanged, group,
                     [view, group, names](QAbstractAnimation *current) {
                         if (current == group->properties)
                             overwrite(view, names, group);
                     });
    QObject::connect(group, &QAbstractAnimation::finished, group, [group] { group->complete(); });
    if (delay <= 0)
        overwrite(view, names, group);
    group->start();
}

void killTweensOf(View *view)
{
    if (!view)
        return;
    for (TweenGroup *group : tweensOf(view)) {
        group->disconnect();
        group->stop();
        group->setParent(nullptr);
        group->deleteLater();
    }
}

bool isTweening(View *view)
{
    return view && !tweensOf(view).isEmpty();
}

} // namespace Tween
