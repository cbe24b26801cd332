/*
 * Starts one early load of the stored shows feed and gives it away at most once. start() builds
 * the item with loader() and sets it reading; take() compares its file and name with what the
 * caller is about to load.
 */
#include "model/shows/ShowsFeedAhead.h"

#include "model/LocalContent.h"
#include "model/shows/ShowsFeed.h"
#include "platform/LoaderItem.h"

ShowsFeedAhead::ShowsFeedAhead() = default;

ShowsFeedAhead::~ShowsFeedAhead() = default;

void ShowsFeedAhead::start(const QVariantMap &shows, const LocalContent &content)
{
    if (m_started)
        return;
    // Set before the path is known, so a first call without a feed name or local file uses up the
    // only try.
    m_started = true;
    const QString name = shows.value(QStringLiteral("showsFeedPath")).toString();
    const QString file = name.isEmpty() ? QString() : content.localURL(name);
    if (file.isEmpty())
        return;
    m_item = loader(QUrl::fromLocalFile(file), name);
    m_item->prefetch();
}

std::unique_ptr<LoaderItem> ShowsFeedAhead::take(const QUrl &file, const QString &name)
{
    // Moved out before the comparison, so a mismatch destroys the item on return and a later call
    // gets null.
    std::unique_ptr<LoaderItem> item = std::move(m_item);
    if (!item || item->url() != file || item->name() != name)
        return nullptr;
    return item;
}

std::unique_ptr<LoaderItem> ShowsFeedAhead::loader(const QUrl &file, const QString &name)
{
    auto item = std::make_unique<LoaderItem>(LoaderItem::Kind::Text, file, name);
    item->setDecoder(
        [](const QByteArray &text) { return QVariant::fromValue(ShowsFeed::decode(text)); });
    return item;
}
