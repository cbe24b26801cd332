#pragma once

#include "platform/View.h"

class Controller;
class Model;
class Shape;
class TextField;

// One row of the More page: a flattened icon and the page's title; a completed press opens the
// page. There is no scroll threshold: a drag that stays on the row still opens it.
class MoreItem : public View
{
    Q_OBJECT

public:
    static constexpr quint32 ICON_COLOR = 0xAAAAAA;
    static constexpr qreal ICON_SIDE = 30; // pixels, not scaled

    MoreItem(const QString &pageType, Model *model, Controller *controller, View *parent = nullptr);
    ~MoreItem() override;

    [[nodiscard]] static qreal currentRowHeight();
    // The built-in icon of a page type that may stand in the list; empty for any other.
    [[nodiscard]] static QString builtInIcon(const QString &pageType);

    [[nodiscard]] QString pageType() const { return m_pageType; }
    [[nodiscard]] Shape *highlight() const { return m_highlight; }
    [[nodiscard]] View *iconHolder() const { return m_iconHolder; }
    [[nodiscard]] TextField *titleField() const { return m_titleField; }

private:
    void prepareIcon(const QVariantMap &module);
    void drawRow();
    void press();
    void cancel();
    void release();

    QString m_pageType;
    QString m_title;
    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    View *m_icon = nullptr;
    QImage m_iconImage;
    Shape *m_highlight = nullptr;
    View *m_iconHolder = nullptr;
    TextField *m_titleField = nullptr;
    bool m_armed = false;
};
