#pragma once

#include "ui/list/BaseListItem.h"

#include <QVariant>

class TextField;

// A row with one title that opens a page, or else an outside link.
class TextItem : public BaseListItem
{
    Q_OBJECT

public:
    // Pixels, not scaled.
    static constexpr qreal MARGIN_LEFT = 16;

    // Opens pages and links through the controller.
    TextItem(Model *model, Controller *controller, const QString &title, const QString &page = {},
             quint32 index = 0, const QVariant &params = {}, View *parent = nullptr);

    QString externalLink;

    [[nodiscard]] TextField *titleField() const { return m_titleField; }

protected:
    TextItem(Model *model, Controller *controller, const QString &title, const QString &page,
             quint32 index, const QVariant &params, bool disclosure, View *parent);

    void draw() override;
    void click() override;

private:
    QString m_title;
    QString m_page;
    quint32 m_index = 0;
    QVariant m_params;
    TextField *m_titleField = nullptr;
};
