/*
 * Reads the pixel size of each distinct picture the content refers to and warns about those that
 * are wider or taller than a fixed multiple of the largest screen in the options.
 */
#include "check/PictureCheck.h"

#include "check/CheckOptions.h"
#include "check/CheckReport.h"
#include "check/ContentFolder.h"

#include <QImageReader>
#include <QSet>

void PictureCheck::run(const ContentFolder &folder, const CheckOptions &options,
                       CheckReport &report)
{
    QSize largest;
    for (const QSize screen : options.screens)
        largest = largest.expandedTo(screen);
    // The largest width and the largest height are taken separately: screens of 1080 x 2400 and
    // 1600 x 1200 give 1600 x 2400, so the limit is 4800 x 7200.
    const QSize limit = largest * MAX_SCREENS;
    QSet<QString> seen;
    for (const ContentFolder::Reference &reference : folder.references()) {
        // A picture used in several places is reported once, under the first reference to it.
        if (reference.target.isEmpty() || seen.contains(reference.target))
            continue;
        seen.insert(reference.target);
        // The size is invalid when the target cannot be read as a picture; such a target is passed
        // over here.
        const QSize size = QImageReader(reference.target).size();
        if (!size.isValid() || (size.width() <= limit.width() && size.height() <= limit.height()))
            continue;
        report.warning(reference.file, reference.key,
                       QStringLiteral("%1 is %2 x %3 pixels, more than %4 times the largest "
                                      "screen (%5 x %6): phones load pixels they never show; "
                                      "make it at most %7 x %8")
                           .arg(folder.relative(reference.target))
                           .arg(size.width())
                           .arg(size.height())
                           .arg(MAX_SCREENS)
                           .arg(largest.width())
                           .arg(largest.height())
                           .arg(limit.width())
                           .arg(limit.height()));
    }
}
