#pragma once

#include "platform/View.h"

#include <QImage>

class Bitmap;
class Shape;
class TextField;

// One tab of the tab bar: an icon above a label. The icon is used by its alpha alone: flat grey
// in the default look, a blue-to-cyan gradient with a soft highlight behind the tab when lit.
class TabBarButton : public View
{
    Q_OBJECT

public:
    static constexpr quint32 DEFAULT_COLOR = 0x999999;
    static constexpr quint32 LABEL_LIT_COLOR = 0xFFFFFF;

    // The tab fills a box of that size, its share of the bar.
    TabBarButton(qreal width, qreal height, View *parent = nullptr);

    // The icon's side, the same across and down.
    [[nodiscard]] static qreal iconSide();
    // The lit look's fill over a square of that side, before the icon clips it.
    [[nodiscard]] static QImage litFill(int side);

    // Takes the icon picture (any size; scaled to the icon square) and the label, and makes the
    // tab react to touches.
    void initButton(const QImage &icon, const QString &label = {});

    void setActive();
    void removeActive();
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isLit() const;

    [[nodiscard]] QString btnLabel() const { return m_label; }
    [[nodiscard]] TextField *labelField() const { return m_btnLabel; }
    [[nodiscard]] Bitmap *btnDefault() const { return m_btnDefault; }
    [[nodiscard]] Bitmap *btnActive() const { return m_btnActive; }
    [[nodiscard]] Shape *glow() const { return m_glow; }
    [[nodiscard]] qreal iconWidth() const { return m_iconWidth; }
    [[nodiscard]] qreal iconHeight() const { return m_iconHeight; }

private:
    void showLit(bool lit);
    void layout();

    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_iconWidth = 0;
    qreal m_iconHeight = 0;
    QString m_label;
    bool m_active = false;
    Shape *m_glow = nullptr;
    Bitmap *m_btnDefault = nullptr;
    Bitmap *m_btnActive = nullptr;
    TextField *m_btnLabel = nullptr;
};
