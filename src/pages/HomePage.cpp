/*
 * Builds the home buttons and places them. The constructor turns the module's "buttons" rows into
 * views at once, with spacers for blank entries, and leaves arrangeButtons() to run when the
 * content has loaded. Arranging has a fixed order: scale the buttons, size the spacers after them,
 * place a column or rows by layout style, then hand the entries from m_rows to m_buttons. That
 * last step empties m_rows, which the sizing and placing methods read.
 */
#include "pages/HomePage.h"

#include "model/Model.h"
#include "platform/Shape.h"
#include "ui/HomeButton.h"
#include "utils/AlignUtil.h"

#include <algorithm>

namespace {
const QString SPLIT = QStringLiteral("QXHomeLayoutStyleTopAndBottomSplit");
const QString BOTTOM = QStringLiteral("QXHomeLayoutStyleBottom");
const QString CENTER_HORIZONTAL = QStringLiteral("QXHomeLayoutStyleCenterHorizontal");
const QString TOP = QStringLiteral("QXHomeLayoutStyleTop");
const QString LEFT = QStringLiteral("QXHomeLayoutStyleLeft");
const QString RIGHT = QStringLiteral("QXHomeLayoutStyleRight");
const QString CENTER_VERTICAL = QStringLiteral("QXHomeLayoutStyleCenterVertical");

// Invisible, but it keeps a button-sized place in its row or column.
void sizeSpacer(Shape *spacer, QSizeF size)
{
    // Cleared first, because the same spacer is drawn again in later sizing passes.
    spacer->clear();
    spacer->drawRect(QRectF(QPointF(0, 0), size), Shape::color(0x000000, 0));
}

bool isBlank(const QVariant &entry)
{
    return entry.isNull() || entry.toString().isEmpty();
}
} // namespace

HomePage::HomePage(Model *model, Controller *controller, const QString &pageName, quint32 index)
    : BasePage(model, controller, pageName, index)
{
    generateButtons(model ? model->home().value(QStringLiteral("buttons")).toList()
                          : QVariantList());
    // Without a model there are no buttons and no callback, so arrangeButtons() can rely on
    // model().
    if (model)
        model->whenContentLoaded(this, [this] { arrangeButtons(); });
}

void HomePage::generateButtons(const QVariantList &rows)
{
    for (const QVariant &row : rows) {
        QList<View *> entries;
        addEntries(row.toList(), entries);
        m_rows << entries;
    }
}

void HomePage::addEntries(const QVariantList &entries, QList<View *> &row)
{
    for (const QVariant &entry : entries) {
        // A nested list is flattened into the same row: [a, [b, c]] gives a, b, c.
        if (entry.typeId() == QMetaType::QVariantList) {
            addEntries(entry.toList(), row);
            continue;
        }
        View *view = nullptr;
        if (isBlank(entry)) {
            auto *spacer = new Shape;
            sizeSpacer(spacer, HomeButton::DEFAULT_SIZE);
            view = spacer;
        } else {
            view = new HomeButton(entry.toString(), model(), controller());
        }
        addChild(view);
        row << view;
    }
}

void HomePage::arrangeButtons()
{
    m_arranged = true;

    // Has to come before the measuring below, whose result places the column or the rows.
    fitButtons();
    // Twice, so that spacers before the first button also take a button's size.
    const QSizeF size = setButtonSizes(setButtonSizes(HomeButton::DEFAULT_SIZE));

    // On a page 480 wide with buttons 100 wide, a right column starts at 380 and a centred one at
    // 190.
    const QString style = model()->home().value(QStringLiteral("layoutStyle")).toString();
    if (style == LEFT)
        placeColumn(0);
    else if (style == RIGHT)
        placeColumn(currentWidth() - size.width());
    else if (style == CENTER_VERTICAL)
        placeColumn(currentWidth() / 2 - size.width() / 2);
    else
        placeRows(style, size.height());

    // A missing row reads as an empty list, so a module with one row or none needs no case of its
    // own.
    QList<View *> flat = m_rows.value(0);
    flat << m_rows.value(1);
    m_buttons = flat;
    m_rows.clear();
}

void HomePage::fitButtons()
{
    // The button size the layout would use, and how many entries share a row or the column.
    const QSizeF natural = setButtonSizes(setButtonSizes(HomeButton::DEFAULT_SIZE));
    // A width or height of zero would be divided by below.
    if (natural.isEmpty())
        return;
    const QString style = model()->home().value(QStringLiteral("layoutStyle")).toString();
    const bool column = style == LEFT || style == RIGHT || style == CENTER_VERTICAL;
    // Spacers count as well, since they take up a place like a button.
    const qsizetype across = std::max(m_rows.value(0).size(), m_rows.value(1).size());
    const qsizetype down = m_rows.value(0).size() + m_rows.value(1).size();
    const qreal w = currentWidth();
    const qreal h = currentHeight();
    // The buttons follow the screen's width as their places do, from the screen their pictures
    // are drawn for; and the rows or the column fit the page, keeping the pictures' shape.
    qreal scale = w / DRAWN_FOR_WIDTH;
    if (column) {
        // The tightest limit wins. Page 480 by 600, natural size 200 by 150, five entries: 1, 2.4
        // and 600 / 750 = 0.8 give 0.8.
        scale = std::min({scale, w / natural.width(), h / (qreal(down) * natural.height())});
    } else {
        // The longer row decides the width, and room for two rows is kept even if one is empty.
        // Page 960 by 600, three entries of 200 by 150 across: 2, 1.6 and 2 give 1.6.
        scale
            = std::min({scale, w / (qreal(across) * natural.width()), h / (2 * natural.height())});
    }
    for (const QList<View *> &row : std::as_const(m_rows)) {
        for (View *entry : row) {
            // Spacers are left out here; the next setButtonSizes() pass redraws them.
            if (auto *button = qobject_cast<HomeButton *>(entry)) {
                button->setScaleX(scale);
                button->setScaleY(scale);
            }
        }
    }
}

QSizeF HomePage::setButtonSizes(QSizeF size)
{
    // The size carries over from one row to the next. For spacer, button of 100 by 80, spacer, a
    // pass starting from 50 by 50 makes the first spacer 50 by 50 and the second 100 by 80; a pass
    // starting from that result makes both 100 by 80.
    for (const QList<View *> &row : std::as_const(m_rows)) {
        for (View *entry : row) {
            if (auto *button = qobject_cast<HomeButton *>(entry))
                size = QSizeF(button->width(), button->height());
            else if (auto *spacer = qobject_cast<Shape *>(entry))
                sizeSpacer(spacer, size);
        }
    }
    return size;
}

void HomePage::placeRows(const QString &style, qreal bh)
{
    // With h = 600 and bh = 150 the tops are 0 and 450 for split, 300 and 450 for bottom, 0 and
    // 150 for top, 152 and 298 for centred.
    const qreal h = currentHeight();
    qreal first = 0;
    qreal second = 0;
    if (style == SPLIT) {
        first = 0;
        second = h - bh;
    } else if (style == BOTTOM) {
        first = h - 2 * bh;
        second = h - bh;
    } else if (style == TOP) {
        first = 0;
        second = bh;
    } else {
        // Centred, and where an unknown style ends up: the rows overlap by 4 at the middle.
        first = h / 2 - bh + 2;
        second = h / 2 - 2;
    }
    const qreal tops[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const QList<View *> row = m_rows.value(i);
        AlignUtil::distributeHorizontal(row, activeArea());
        for (View *entry : row)
            entry->setY(tops[i]);
    }
}

void HomePage::placeColumn(qreal left)
{
    // Both rows form one column, the second row's entries following the first's.
    QList<View *> column = m_rows.value(0);
    column << m_rows.value(1);
    AlignUtil::distributeVertical(column, activeArea());
    for (View *entry : std::as_const(column))
        entry->setX(left);
}
