#pragma once

#include "pages/abstract/BasePage.h"

#include <QHash>

class VideoDetailsPageItem;

// One video's picture, title and figures; the picture opens the video in the browser.
class VideoDetailsPage : public BasePage
{
    Q_OBJECT

public:
    VideoDetailsPage(Model *model, Controller *controller, const QString &pageName,
                     quint32 index = 0);

    // params: the video id.
    void inject(const QVariant &params) override;

    [[nodiscard]] VideoDetailsPageItem *currentItem() const { return m_current; }

private:
    QHash<QString, VideoDetailsPageItem *> m_items;
    VideoDetailsPageItem *m_current = nullptr;
};
