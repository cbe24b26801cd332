/*
 * Collects the texts shown under a view, each with its rectangle on the screen and a part number,
 * and then compares them with the screen's sides and with each other. Callers can join the lists
 * of several trees before asking for problems(), since the part number keeps their texts apart.
 */
#include "app/LayoutProbe.h"

#include "platform/TextField.h"

#include <QTextDocument>

namespace {

// Rounding of fractional layouts: less than this is no cut and no overlap a person sees.
constexpr qreal TOLERANCE = 1.5;

QString excerpt(const QString &text)
{
    constexpr qsizetype LENGTH = 40;
    const QString line = text.simplified();
    // A longer text keeps 39 characters plus the ellipsis, 40 in all.
    return line.size() <= LENGTH ? line : line.left(LENGTH - 1) + QChar(0x2026);
}

void collect(const View *view, const QRectF &area, int part, QList<LayoutProbe::Text> &texts)
{
    // Hides the whole subtree, not just this view.
    if (!view->isVisible() || view->effectiveOpacity() <= 0.01)
        return;
    if (const auto *field = qobject_cast<const TextField *>(view)) {
        const QString text = field->document()->toPlainText();
        const QRectF rect = field->mapRectToScene(
            QRectF(TextField::GUTTER, TextField::GUTTER, field->textWidth(), field->textHeight()));
        // Cut to the area's height only: a text wider than the screen is what a cut-off is.
        const QRectF shown = rect & QRectF(rect.left(), area.top(), rect.width(), area.height());
        // The intersects() test drops a text that lies wholly beside the area, which the cut to
        // the height alone would let through.
        if (!text.trimmed().isEmpty() && !shown.isEmpty() && rect.intersects(area))
            texts.append({text, shown, part});
    }
    for (const QGraphicsItem *item : view->childItems()) {
        if (const auto *child = qobject_cast<const View *>(item->toGraphicsObject()))
            collect(child, area, part, texts);
    }
}

} // namespace

QList<LayoutProbe::Text> LayoutProbe::visibleTexts(const View *view, const QRectF &area, int part)
{
    QList<Text> texts;
    collect(view, area, part, texts);
    return texts;
}

QList<CheckReport::Finding> LayoutProbe::problems(const QList<Text> &texts, QSize screen,
                                                  const QString &page)
{
    QList<CheckReport::Finding> found;
    const auto flag = [&](const QString &text, const QString &message) {
        found.append({CheckReport::Severity::Warning, page + QStringLiteral(".png"), text, message,
                      page, screen});
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const Text &a = texts.at(i);
        // On a screen 360 wide, a right edge at 361 is within tolerance and one at 362 is flagged.
        if (a.rect.left() < -TOLERANCE || a.rect.right() > screen.width() + TOLERANCE)
            flag(excerpt(a.text),
                 QStringLiteral("\"%1\" runs past the edge of a %2 x %3 screen and is cut off")
                     .arg(excerpt(a.text))
                     .arg(screen.width())
                     .arg(screen.height()));
        // Starting after i reports each pair once and never compares a text with itself.
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            if (texts.at(j).part != a.part)
                continue;
            const QRectF both = a.rect & texts.at(j).rect;
            if (both.width() > TOLERANCE && both.height() > TOLERANCE)
                flag(excerpt(a.text),
                     QStringLiteral("\"%1\" and \"%2\" are drawn over each other")
                         .arg(excerpt(a.text), excerpt(texts.at(j).text)));
        }
    }
    return found;
}
