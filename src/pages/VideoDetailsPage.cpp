/*
 * Shows one video at a time, creating its item on the first visit and keeping it in m_items by
 * video id, so later visits only switch visibility.
 */
#include "pages/VideoDetailsPage.h"

#include "display/VideoDetailsPageItem.h"
#include "model/Model.h"

VideoDetailsPage::VideoDetailsPage(Model *model, Controller *controller, const QString &pageName,
                                   quint32 index)
    : BasePage(model, controller, pageName, index)
{
}

void VideoDetailsPage::inject(const QVariant &params)
{
    const QString id = params.toString();
    if (m_current)
        m_current->setVisible(false);
    m_current = m_items.value(id);
    if (!m_current) {
        const auto video = model()->getVideo(id);
        // An unknown id leaves m_current null and the page without an item; nothing is stored, so
        // a later visit asks again.
        if (!video)
            return;
        m_current = new VideoDetailsPageItem(video, model(), controller());
        m_items.insert(id, m_current);
        addChild(m_current);
    }
    m_current->setVisible(true);
}
