/*
 * Builds an HTML index of rendered page pictures, with a row for each page and a column for each
 * screen size. The pictures lie in one folder per size below a common directory. write() has
 * pages() collect the page names from those folders, passes them to html(), which fills the table
 * through cell(), and saves the result. Findings of the check report appear below the picture they
 * concern, or in a closing list when their page has no row.
 */
#include "app/ContactSheet.h"

#include "model/PageTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

// pages() filters by this suffix and cuts it off to get a page's name, and picturePath() adds it
// again, so the three have to agree.
const QString PICTURE_SUFFIX = QStringLiteral(".png");

// Rows follow the application's areas: the home page, then each area's list and detail pages.
const QStringList &pageOrder()
{
    // A page's position here is its sort rank in pages(). A page that is not listed still gets a
    // row, after these.
    static const QStringList order {
        PageTypes::HOME,
        PageTypes::MUSIC,
        PageTypes::SONG_DETAILS,
        PageTypes::SONG_LYRICS,
        PageTypes::SHOWS,
        PageTypes::SHOW_DETAILS,
        PageTypes::PHOTOS,
        PageTypes::PHOTO_ALBUM,
        PageTypes::PHOTO_PREVIEW,
        PageTypes::VIDEOS,
        PageTypes::OFFICIAL_VIDEOS,
        PageTypes::FAN_VIDEOS,
        PageTypes::TAGGED_VIDEOS,
        PageTypes::VIDEO_DETAILS,
        PageTypes::TWITTER,
        PageTypes::TWITTER_DETAILS,
        PageTypes::BIOGRAPHY,
        PageTypes::SITES,
        PageTypes::DISCOGRAPHY,
        PageTypes::NEWS,
        PageTypes::BLOG,
        PageTypes::MORE,
    };
    return order;
}

QString picturePath(const QString &page, QSize size)
{
    // Relative to the sheet's directory, such as 480x800/p.png for a page p, so the same string
    // finds the file on disk and links to it from the index.
    return ContactSheet::sizeName(size) + u'/' + page + PICTURE_SUFFIX;
}

// What to fix on the page at that size, one item each.
QString fixList(const QList<CheckReport::Finding> &findings)
{
    QString list = QStringLiteral("<ul class=\"fix\">");
    for (const CheckReport::Finding &finding : findings) {
        // A finding without a key shows its file alone, otherwise "file: key". The parts are plain
        // text and are escaped before they enter the markup.
        const QString where = finding.key.isEmpty()
            ? finding.file
            : finding.file + QStringLiteral(": ") + finding.key;
        list += QStringLiteral("<li>") + where.toHtmlEscaped() + QStringLiteral(": ")
            + finding.message.toHtmlEscaped() + QStringLiteral("</li>");
    }
    return list + QStringLiteral("</ul>");
}

// Half size keeps three phones of a row on one screen; the picture links to its full size.
QString cell(const QString &dir, const QString &page, QSize size, const CheckReport &findings)
{
    // One lookup decides the warning sign, the cell's colour and the list below the picture.
    const QList<CheckReport::Finding> marks = findings.onPage(page, size);
    const QString caption = (marks.isEmpty() ? QString() : QStringLiteral("&#9888; "))
        + page.toHtmlEscaped() + QStringLiteral(" &middot; ") + ContactSheet::sizeName(size);
    const QString relative = picturePath(page, size);
    // A page found at one size gets a cell at each size, so the columns stay aligned; where the
    // picture is absent, the cell says so.
    if (!QFileInfo(QDir(dir).filePath(relative)).isFile())
        return QStringLiteral("<td class=\"missing\">") + caption
            + QStringLiteral("<br>not rendered</td>\n");
    // Slashes stay as they are, to keep folder and file apart. Quotes and ampersands are
    // percent-encoded, so the result fits into an attribute without HTML escaping.
    const QString src = QString::fromLatin1(QUrl::toPercentEncoding(relative, "/"));
    // All values go into a single arg() call, which replaces the markers in one pass. With chained
    // calls, a "%20" in src or a "%1" in a message would be taken for a marker. A 480x800 picture
    // is shown at 240x400.
    return QStringLiteral("<td%5><figure><a href=\"%1\"><img src=\"%1\" width=\"%2\" "
                          "height=\"%3\" alt=\"%4\"></a><figcaption>%4</figcaption></figure>%6"
                          "</td>\n")
        .arg(src, QString::number(size.width() / 2), QString::number(size.height() / 2), caption,
             marks.isEmpty() ? QString() : QStringLiteral(" class=\"flagged\""),
             marks.isEmpty() ? QString() : fixList(marks));
}

} // namespace

QString ContactSheet::sizeName(QSize size)
{
    // Names the picture folder as well as the column, so the renderer's folders must follow this
    // form, for example 480x800.
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QStringList ContactSheet::pages(const QString &dir, const QList<QSize> &sizes)
{
    // The union over the sizes: a page rendered at several sizes is listed once, and a size
    // without a folder adds nothing.
    QStringList found;
    for (const QSize size : sizes) {
        const QStringList files = QDir(QDir(dir).filePath(sizeName(size)))
                                      .entryList({u'*' + PICTURE_SUFFIX}, QDir::Files);
        for (const QString &file : files) {
            const QString page = file.chopped(PICTURE_SUFFIX.size());
            if (!found.contains(page))
                found.append(page);
        }
    }
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        const auto rank = [](const QString &page) {
            // Unlisted pages share the rank just past the last listed one, so they come at the
            // end, ordered among themselves by name.
            const qsizetype index = pageOrder().indexOf(page);
            return index < 0 ? pageOrder().size() : index;
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
    return found;
}

QString ContactSheet::html(const QString &dir, const QStringList &pages, const QList<QSize> &sizes,
                           const CheckReport &findings)
{
    // The class names page, missing, flagged and fix are the ones that the rows, cell() and
    // fixList() write.
    QString out
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>Velmora pages</title>\n<style>\n"
                         "body{font-family:sans-serif;background:#222;color:#eee;margin:16px}\n"
                         "table{border-collapse:collapse}\n"
                         "th,td{padding:8px;vertical-align:top;text-align:center}\n"
                         "th.page{text-align:right;font-weight:normal}\n"
                         "figure{margin:0}\nimg{display:block;border:1px solid #555}\n"
                         "figcaption{font-size:12px;margin-top:4px}\n.missing{color:#c66}\n"
                         ".flagged{background:#533}\n.flagged figcaption{color:#fc6}\n"
                         "ul.fix{text-align:left;font-size:12px;max-width:240px;padding-left:16px;"
                         "color:#fc6}\n"
                         "</style>\n</head>\n<body>\n<table>\n<tr><th></th>");
    for (const QSize size : sizes)
        out += QStringLiteral("<th>") + sizeName(size) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (const QString &page : pages) {
        out += QStringLiteral("<tr><th class=\"page\">") + page.toHtmlEscaped()
            + QStringLiteral("</th>\n");
        for (const QSize size : sizes)
            out += cell(dir, page, size, findings);
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
    // Findings are otherwise shown in the cells of their page, so one that belongs to no row is
    // gathered here.
    QList<CheckReport::Finding> elsewhere;
    for (const CheckReport::Finding &finding : findings.findings()) {
        if (!pages.contains(finding.page))
            elsewhere.append(finding);
    }
    if (!elsewhere.isEmpty())
        out += QStringLiteral("<h2>Also to fix</h2>\n") + fixList(elsewhere) + u'\n';
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

// On failure *error gets the file name and the reason, so error must not be null; on success it is
// left untouched.
bool ContactSheet::write(const QString &dir, const QList<QSize> &sizes, const CheckReport &findings,
                         QString *error)
{
    // QSaveFile writes to a temporary file and replaces the index in commit(), so a failed run
    // leaves the previous index in place.
    QSaveFile file(QDir(dir).filePath(INDEX));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // The result of write() need not be looked at: QSaveFile remembers a failed write, and
    // commit() then returns false.
    file.write(html(dir, pages(dir, sizes), sizes, findings).toUtf8());
    if (!file.commit()) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}
