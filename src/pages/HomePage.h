#pragma once

#include "pages/abstract/BasePage.h"

#include <QList>

// The page the application opens on: up to two rows of image buttons, one per content area,
// placed by the home module's layout style once their pictures have loaded.
class HomePage : public BasePage
{
    Q_OBJECT

public:
    // The screen width the makers' button pictures are drawn for: the one the app opens on.
    static constexpr qreal DRAWN_FOR_WIDTH = 480;

    HomePage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    // After the arrangement: the first row's entries followed by the second's.
    [[nodiscard]] const QList<View *> &buttons() const { return m_buttons; }
    [[nodiscard]] bool isArranged() const { return m_arranged; }

private:
    void generateButtons(const QVariantList &rows);
    void addEntries(const QVariantList &entries, QList<View *> &row);
    void arrangeButtons();
    // Scales the buttons with the screen's width, and down until the rows or the column fit the
    // page.
    void fitButtons();
    // One sizing pass in row order, starting from size: each spacer takes the size of the last
    // button before it. Returns the size of the last button, or size when there is none.
    [[nodiscard]] QSizeF setButtonSizes(QSizeF size);
    // bh: the height of the buttons the rows are laid out for.
    void placeRows(const QString &style, qreal bh);
    void placeColumn(qreal left);

    QList<QList<View *>> m_rows;
    QList<View *> m_buttons;
    bool m_arranged = false;
};
