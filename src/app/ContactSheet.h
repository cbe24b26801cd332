#pragma once

#include "check/CheckReport.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// One HTML page that shows the preview pictures of several screen sizes side by side: a row
// per page, a column per size. Each size's pictures live in their own subfolder.
class ContactSheet
{
public:
    ContactSheet() = delete;

    static inline const QString INDEX = QStringLiteral("index.html");

    // "320x480": the subfolder of one size, also its caption.
    [[nodiscard]] static QString sizeName(QSize size);
    // The pages pictured in any size's subfolder of dir, the application's page order first,
    // any other name after them in alphabetical order.
    [[nodiscard]] static QStringList pages(const QString &dir, const QList<QSize> &sizes);
    // The sheet for those pages and sizes; a page missing at one size gets an empty cell, and
    // one with findings at its size (text cut off or drawn over other text, content that
    // breaks it) a mark and the list of what to fix.
    [[nodiscard]] static QString html(const QString &dir, const QStringList &pages,
                                      const QList<QSize> &sizes, const CheckReport &findings = {});
    // Writes dir/index.html for every page found; false and error when it cannot be written.
    static bool write(const QString &dir, const QList<QSize> &sizes, const CheckReport &findings,
                      QString *error);
};
