#pragma once

#include "check/CheckReport.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class View;

// What a person sees of the texts on the screen now, and where it fails them: a text cut off at
// the screen's edge, or two texts of one part of the screen (a bar, the page) drawn over each
// other. A bar drawn over a page's rows hides them; that is no overlap.
class LayoutProbe
{
public:
    LayoutProbe() = delete;

    struct Text
    {
        QString text; // as shown, plain
        QRectF rect; // of the laid out text, on the screen
        int part = 0;
    };

    // Every shown text of the tree under view whose laid out text lies at least partly in area
    // (screen coordinates), its rectangle cut to the area; tagged with part.
    [[nodiscard]] static QList<Text> visibleTexts(const View *view, const QRectF &area,
                                                  int part = 0);
    // The problems of those texts, as findings of the page at that screen size.
    [[nodiscard]] static QList<CheckReport::Finding> problems(const QList<Text> &texts,
                                                              QSize screen, const QString &page);
};
