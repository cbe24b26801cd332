/*
 * Fills the page in the constructor from the videos module's "videoTags": a subheading and a row
 * per tag, or a placeholder alone when the list is empty.
 */
#include "pages/FanVideosPage.h"

#include "display/EmptyPagePlaceholder.h"
#include "model/Model.h"
#include "model/PageTypes.h"
#include "model/youtube/TagPlaylist.h"
#include "ui/list/Subheading.h"
#include "ui/list/TextItem.h"
#include "utils/LibBitmap.h"

FanVideosPage::FanVideosPage(Model *model, Controller *controller, const QString &pageName,
                             quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
    const QVariantList tags = model->videos().value(QStringLiteral("videoTags")).toList();
    if (tags.isEmpty()) {
        m_placeholder = new EmptyPagePlaceholder(
            model, new LibBitmap(QStringLiteral("QXVideosLargeIcon.png")),
            texts().text(QStringLiteral("No Videos")));
        addChild(m_placeholder);
        return;
    }
    addToList(new Subheading(texts().text(QStringLiteral("Tagged By Fans"))));
    for (const QVariant &tag : tags) {
        const QString label = TagPlaylist::label(tag);
        // The label is passed twice and the row does not get the tag entry itself;
        // TagPlaylist::entryFor() can find the entry again from such a label.
        addToList(new TextItem(model, controller, label, PageTypes::TAGGED_VIDEOS, 0, label));
    }
}
