/*
 * Measures the home buttons by their pictures and warns where they do not fit the narrowest of the
 * given screens. Column layouts add up the heights of all buttons, other layouts the widths within
 * a row. The screen size in ResizeUtil is shared state, so run() replaces it for the measuring and
 * puts the old one back on leaving.
 */
#include "check/HomeButtonCheck.h"

#include "check/CheckOptions.h"
#include "check/CheckReport.h"
#include "check/ContentFolder.h"
#include "model/PageTypes.h"
#include "pages/abstract/BasePage.h"
#include "ui/HomeButton.h"
#include "utils/ResizeUtil.h"

#include <QImageReader>
#include <QScopeGuard>

#include <optional>

namespace {

// Any other layout style, or none, is measured by rows.
const QStringList COLUMN_STYLES {QStringLiteral("QXHomeLayoutStyleLeft"),
                                 QStringLiteral("QXHomeLayoutStyleRight"),
                                 QStringLiteral("QXHomeLayoutStyleCenterVertical")};

// A button is as large as its picture; a place left empty takes the size of the button before
// it, the first ones that of the last button (the page sizes its rows twice).
QList<QList<QSizeF>> buttonSizes(const ContentFolder &folder, const QVariantList &rows)
{
    // The normal picture decides; the highlighted one is asked only when the normal one gives no
    // valid size. Without either the result is empty.
    const auto pictureSize = [&folder](const QString &page) -> std::optional<QSizeF> {
        const QVariantMap module = folder.decoded(page);
        for (const char *key :
             {"homeButtonBackgroundNormalURL", "homeButtonBackgroundHighlightedURL"}) {
            const QSize size
                = QImageReader(folder.fileOf(module.value(QLatin1String(key)).toString())).size();
            if (size.isValid())
                return QSizeF(size);
        }
        return std::nullopt;
    };
    QList<QList<QSizeF>> sizes;
    QSizeF last = HomeButton::DEFAULT_SIZE;
    // The first pass only finds out what the last button's size is, because last is carried over
    // while the sizes are cleared. With places (empty, A 100 wide, B 80 wide, empty) the first
    // pass gives default, 100, 80, 80 and the second 80, 100, 80, 80.
    for (int pass = 0; pass < 2; ++pass) {
        sizes.clear();
        for (const QVariant &row : rows) {
            QList<QSizeF> entries;
            for (const QVariant &entry : row.toList()) {
                if (!entry.isNull() && !entry.toString().isEmpty()) {
                    if (const auto size = pictureSize(entry.toString()))
                        last = *size;
                    else
                        last = QSizeF(0, 0);
                }
                entries.append(last);
            }
            sizes.append(entries);
        }
    }
    return sizes;
}

} // namespace

void HomeButtonCheck::run(const ContentFolder &folder, const CheckOptions &options,
                          CheckReport &report)
{
    const ContentFolder::Module *home = folder.module(PageTypes::HOME);
    if (!home || options.screens.isEmpty())
        return;
    QSize narrowest = options.screens.first();
    for (const QSize screen : options.screens) {
        // Of several screens with the same least width the first in the list is kept, and its
        // height is the one a column is measured against.
        if (screen.width() < narrowest.width())
            narrowest = screen;
    }
    // The old size has to be read before setScreenSize() replaces it. The guard also covers the
    // early return of the column layout.
    const QSize before {int(ResizeUtil::getScreenWidth()), int(ResizeUtil::getScreenHeight())};
    ResizeUtil::setScreenSize(narrowest);
    const auto restore = qScopeGuard([before] { ResizeUtil::setScreenSize(before); });
    const qreal width = BasePage::currentWidth();
    const qreal height = BasePage::currentHeight();

    const QVariantList rows = home->decoded.value(QStringLiteral("buttons")).toList();
    const QList<QList<QSizeF>> sizes = buttonSizes(folder, rows);
    const bool column
        = COLUMN_STYLES.contains(home->decoded.value(QStringLiteral("layoutStyle")).toString());
    // With the page and the screen set, CheckReport::onPage() returns the finding for this one
    // size only.
    const auto flag = [&](const QString &key, const QString &message) {
        report.add(
            {CheckReport::Severity::Warning, home->file, key, message, PageTypes::HOME, narrowest});
    };
    // Rows do not matter in a column: the heights of all places add up, empty ones included, while
    // each width is compared alone. Three places 200 high make 600, too much for a page 480 high.
    if (column) {
        qreal total = 0;
        for (const QList<QSizeF> &row : sizes) {
            for (const QSizeF size : row) {
                total += size.height();
                if (size.width() > width)
                    flag(QStringLiteral("buttons"),
                         QStringLiteral("a button is %1 pixels wide, wider than a %2-wide "
                                        "screen")
                             .arg(size.width())
                             .arg(narrowest.width()));
            }
        }
        if (total > height)
            flag(QStringLiteral("buttons"),
                 QStringLiteral("the buttons are %1 pixels high together, but the page of a "
                                "%2 x %3 screen is %4 high: they overlap")
                     .arg(total)
                     .arg(narrowest.width())
                     .arg(narrowest.height())
                     .arg(qRound(height)));
        return;
    }
    // Only the first two rows are measured. Three places 120 wide make 360, too much for a page
    // 320 wide; a row of exactly the page's width passes.
    for (qsizetype i = 0; i < sizes.size() && i < 2; ++i) {
        qreal total = 0;
        for (const QSizeF size : sizes.at(i))
            total += size.width();
        if (total > width)
            flag(QStringLiteral("buttons[%1]").arg(i),
                 QStringLiteral("the %1 places of this row are %2 pixels wide together, more "
                                "than a %3-wide screen: the buttons overlap there")
                     .arg(sizes.at(i).size())
                     .arg(total)
                     .arg(narrowest.width()));
    }
}
