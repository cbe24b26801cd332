#include "platform/TextField.h"

#include "platform/Fonts.h"
#include "platform/InertTextDocument.h"
#include "platform/TextLink.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The application's palette with the text colour: fields share one for each colour, as
// building one costs more than painting a line of text.
QPalette textPalette(quint32 rgb)
{
    static QHash<quint32, QPalette> palettes;
    static qint64 base = 0;
    const QPalette application = QGuiApplication::palette();
    if (application.cacheKey() != base || palettes.size() > 64) {
        palettes.clear();
        base = application.cacheKey();
    }
    auto it = palettes.find(rgb);
    if (it == palettes.end()) {
        QPalette palette = application;
        palette.setColor(QPalette::Text, QColor::fromRgb(QRgb(rgb)));
        it = palettes.insert(rgb, palette);
    }
    return *it;
}

} // namespace

TextField::TextField(View *parent) : View(parent), m_document(new InertTextDocument(this))
{
    Fonts::install();
    // Only typing has anything to undo; a shown text keeps no history.
    m_document->setUndoRedoEnabled(false);
}

QTextDocument *TextField::document() const
{
    ensureLayout();
    // Whoever has the document may change it; the field then measures it again.
    const_cast<TextField *>(this)->watchDocument();
    return m_document;
}

void TextField::watchDocument()
{
    if (m_watching)
        return;
    m_watching = true;
    connect(m_document, &QTextDocument::contentsChanged, this, [this] {
        if (!m_enforcing)
            layoutChanged();
    });
}

void TextField::setFont(const QFont &font)
{
    dropLayout();
    m_document->setDefaultFont(font);
    layoutChanged();
}

QFont TextField::font() const
{
    return m_document->defaultFont();
}

void TextField::setColor(quint32 rgb)
{
    m_color = rgb & 0xffffff;
    if (m_item)
        m_item->setDefaultTextColor(QColor::fromRgb(QRgb(m_color)));
    if (m_html)
        setHtmlText(m_source); // links take the new colour
    else
        update();
}

void TextField::setAlignment(Qt::Alignment alignment)
{
    dropLayout();
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(alignment);
    m_document->setDefaultTextOption(option);
    applyBlockFormat();
    layoutChanged();
}

void TextField::setBlockIndent(qreal pixels)
{
    dropLayout();
    m_blockIndent = pixels;
    applyBlockFormat();
    layoutChanged();
}

void TextField::setLeading(qreal pixels)
{
    dropLayout();
    m_leading = pixels;
    applyBlockFormat();
    layoutChanged();
}

void TextField::setMultiline(bool multiline)
{
    m_multiline = multiline;
    layoutChanged();
}

void TextField::setFieldWidth(qreal width)
{
    m_fieldWidth = width;
    layoutChanged();
}

void TextField::setStyleSheet(const QString &css)
{
    m_styleSheet = css;
    if (m_html)
        setHtmlText(m_source);
}

void TextField::setCondenseWhite(bool condense)
{
    m_condenseWhite = condense;
}

void TextField::setSelectable(bool selectable)
{
    m_selectable = selectable;
    updateInteraction();
}

void TextField::setEditable(bool editable)
{
    m_editable = editable;
    updateInteraction();
}

void TextField::setMaxChars(int maxChars)
{
    m_maxChars = qMax(0, maxChars);
}

void TextField::setRestrict(const QString &pattern)
{
    m_restrict = pattern;
}

void TextField::updateInteraction()
{
    Qt::TextInteractionFlags flags = Qt::NoTextInteraction;
    if (m_editable)
        flags = Qt::TextEditorInteraction;
    else if (m_selectable)
        flags = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (flags != Qt::NoTextInteraction)
        makeInteractive();
    if (!m_item)
        return;
    m_item->setTextInteractionFlags(flags);
    m_item->setAcceptedMouseButtons(flags == Qt::NoTextInteraction ? Qt::NoButton : Qt::LeftButton);
}

void TextField::makeInteractive()
{
    if (m_item)
        return;
    m_document->setUndoRedoEnabled(true);
    m_document->setDocumentMargin(GUTTER);
    m_item = new QGraphicsTextItem(this);
    m_item->setDocument(m_document);
    m_item->setZValue(-1); // below any child view
    m_item->setCacheMode(cacheMode());
    m_item->setDefaultTextColor(QColor::fromRgb(QRgb(m_color)));
    // Typing is held to the restriction first, then the field measures again.
    m_document->disconnect(this);
    m_watching = false;
    connect(m_document, &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceInput(position, added); });
    watchDocument();
    layoutChanged();
}

void TextField::setContent(const QString &text, bool html)
{
    if (m_item) {
        if (html)
            m_item->setHtml(text);
        else
            m_item->setPlainText(text);
        return;
    }
    // As the text item sets text, less its cursor: the item gives plain text the format of its
    // cursor, which is the empty one while nothing moves the cursor, as setPlainText does.
    if (text.isEmpty()) {
        m_document->clear();
    } else if (html) {
        m_document->setDocumentMargin(GUTTER);
        m_document->setHtml(text);
    } else {
        m_document->setPlainText(text);
    }
    // Setting the margin builds the document's frame when it has none yet; text has built it.
    m_document->setDocumentMargin(GUTTER);
    updateLinks();
}

void TextField::updateLinks()
{
    for (TextLink *link : std::exchange(m_links, {}))
        delete link;
    if (!m_linksActive || !m_html)
        return;
    ensureLayout();
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        QString href;
        QString text;
        QList<QRectF> lines;
        const auto flush = [&] {
            if (!href.isEmpty())
                m_links << new TextLink(this, href, text, lines);
            href.clear();
            text.clear();
            lines.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString address = format.isAnchor() ? format.anchorHref() : QString();
            if (address != href)
                flush();
            if (address.isEmpty())
                continue;
            href = address;
            text += fragment.text();
            // The fragment's part of each line it runs across.
            const int start = fragment.position() - block.position();
            const int end = start + fragment.length();
            for (int at = start; at < end;) {
                const QTextLine line = block.layout()->lineForTextPosition(at);
                if (!line.isValid())
                    break;
                const int lineEnd = qMin(end, line.textStart() + line.textLength());
                const qreal left = line.cursorToX(at);
                lines << QRectF(origin.x() + left, origin.y() + line.y(),
                                qMax<qreal>(1, line.cursorToX(lineEnd) - left), line.height());
                at = qMax(lineEnd, at + 1);
            }
        }
        flush();
    }
}

void TextField::setText(const QString &text)
{
    dropLayout();
    m_enforcing = true;
    m_html = false;
    setContent(text, false);
    applyBlockFormat();
    m_enforcing = false;
    layoutChanged();
}

void TextField::setHtmlText(const QString &html)
{
    dropLayout();
    m_enforcing = true;
    m_html = true;
    m_source = html;
    // Links look like the text around them unless the sheet styles them. Without condensing,
    // runs of blanks and line breaks in the source show as they are: the sheet reaches
    // elements, the body style text outside any element.
    QString sheet = QStringLiteral("a { color: #%1; text-decoration: none; }\n")
                        .arg(m_color, 6, 16, QLatin1Char('0'));
    if (m_condenseWhite) {
        m_document->setDefaultStyleSheet(sheet + m_styleSheet);
        setContent(html, true);
    } else {
        sheet += QStringLiteral("* { white-space: pre-wrap; }\n");
        m_document->setDefaultStyleSheet(sheet + m_styleSheet);
        setContent(QStringLiteral("<body style=\"white-space: pre-wrap\">") + html
                       + QStringLiteral("</body>"),
                   true);
    }
    applyBlockFormat();
    m_enforcing = false;
    layoutChanged();
}

QString TextField::text() const
{
    return m_document->toPlainText();
}

void TextField::setLinksActive(bool active)
{
    if (active == m_linksActive)
        return;
    m_linksActive = active;
    updateLinks();
}

bool TextField::hitsContent(const QPointF &point) const
{
    if (!View::hitsContent(point))
        return false;
    // Near a link the text is the link's: a fingertip beside a small link means the link.
    const QPointF scenePos = mapToScene(point);
    return std::none_of(m_links.cbegin(), m_links.cend(), [&scenePos](const TextLink *link) {
        return link->touchArea().contains(scenePos);
    });
}

QString TextField::linkAt(const QPointF &point) const
{
    if (!m_html)
        return {};
    ensureLayout();
    return m_document->documentLayout()->anchorAt(point);
}

QStringList TextField::links() const
{
    QStringList found;
    for (const TextLink *link : m_links)
        found << link->address();
    return found;
}

QAccessible::Role TextField::accessibleRole() const
{
    return hasAccessibleRoleSet() ? View::accessibleRole() : QAccessible::StaticText;
}

QString TextField::accessibleName() const
{
    const QString set = View::accessibleNameSet();
    return set.isEmpty() ? text().simplified() : set;
}

void TextField::applyBlockFormat()
{
    if (qFuzzyIsNull(m_blockIndent) && qFuzzyIsNull(m_leading))
        return;
    const bool enforcing = std::exchange(m_enforcing, true);
    QTextBlockFormat format;
    format.setLeftMargin(m_blockIndent);
    if (!qFuzzyIsNull(m_leading))
        format.setLineHeight(m_leading, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(m_document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    m_enforcing = enforcing;
}

void TextField::layoutChanged()
{
    contentGeometryChanging();
    m_layoutStale = true;
    // The text item keeps its cursor and selection in the laid out text.
    if (m_item)
        ensureLayout();
    update();
}

void TextField::dropLayout() const
{
    // Nothing but a text item holds on to the layout. Without one, a change costs no layout
    // pass, and the next measure lays the whole text out once in a new layout.
    if (!m_item)
        m_document->setDocumentLayout(nullptr);
}

void TextField::ensureLayout() const
{
    if (!m_layoutStale)
        return;
    m_layoutStale = false;
    dropLayout();
    m_document->setDocumentMargin(GUTTER);
    // Under a layout each change of option or width lays the whole text out again: only a
    // wrapping mode that differs is set, and the widths in the order that sizes the field.
    const QTextOption::WrapMode wrap
        = m_multiline ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
    if (QTextOption option = m_document->defaultTextOption(); option.wrapMode() != wrap) {
        option.setWrapMode(wrap);
        m_document->setDefaultTextOption(option);
    }
    if (m_multiline && m_fieldWidth > 0) {
        m_document->setTextWidth(m_fieldWidth);
    } else {
        m_document->setTextWidth(-1);
        // Alignment works within the text's own width.
        m_document->setTextWidth(m_document->idealWidth());
    }
}

qreal TextField::textWidth() const
{
    ensureLayout();
    return qMax<qreal>(0, m_document->idealWidth() - 2 * GUTTER);
}

qreal TextField::textHeight() const
{
    ensureLayout();
    return qMax<qreal>(0, m_document->size().height() - 2 * GUTTER);
}

QRectF TextField::contentBounds() const
{
    ensureLayout();
    // The layout works in 1/64 pixels; a wrapping field is exactly as wide as it was made.
    const QSizeF size = m_document->size();
    return {0, 0, m_multiline && m_fieldWidth > 0 ? m_fieldWidth : size.width(), size.height()};
}

void TextField::paintContent(QPainter *painter)
{
    if (m_item)
        return; // the text item paints the text, its cursor and its selection
    ensureLayout();
    // As the text item paints: clipped to the laid out text, unformatted text in the colour.
    const QRectF area(QPointF(), m_document->size());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = textPalette(m_color);
    context.clip = area;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    m_document->documentLayout()->draw(painter, context);
    painter->restore();
}

void TextField::prepareToShow(const QTransform &world, qreal ratio)
{
    if (m_item)
        return;
    const QTransform device = world * QTransform::fromScale(ratio, ratio);
    const QRect shown = device.mapRect(contentBounds()).toAlignedRect();
    if (shown.isEmpty())
        return;
    // Shifted by whole pixels only, so that the glyphs land at the sub-pixel positions they
    // will have; what lies past the scratch picture's edge is only laid out.
    QImage scratch(shown.size().boundedTo(QSize(1024, 512)), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setWorldTransform(device * QTransform::fromTranslate(-shown.left(), -shown.top()));
    paintContent(&painter);
}

bool TextField::accepts(QChar c) const
{
    if (m_restrict.isEmpty())
        return true;
    bool include = true;
    bool accepted = m_restrict.startsWith(QLatin1Char('^'));
    for (int i = 0; i < m_restrict.size(); ++i) {
        QChar first = m_restrict.at(i);
        if (first == QLatin1Char('^')) {
            include = !include;
            if (i == 0)
                include = false;
            continue;
        }
        if (first == QLatin1Char('\\') && i + 1 < m_restrict.size())
            first = m_restrict.at(++i);
        QChar last = first;
        if (i + 2 < m_restrict.size() && m_restrict.at(i + 1) == QLatin1Char('-')) {
            last = m_restrict.at(i + 2);
            if (last == QLatin1Char('\\') && i + 3 < m_restrict.size())
                last = m_restrict.at(++i + 2);
            i += 2;
        }
        if (c >= first && c <= last)
            accepted = include;
    }
    return accepted;
}

void TextField::enforceInput(int position, int added)
{
    if (m_enforcing || !m_editable || added <= 0)
        return;
    m_enforcing = true;
    QTextCursor cursor(m_document);
    for (int i = position + added - 1; i >= position; --i) {
        if (!accepts(m_document->characterAt(i))) {
            cursor.setPosition(i);
            cursor.deleteChar();
            --added;
        }
    }
    const int length = m_document->characterCount() - 1;
    if (m_maxChars > 0 && length > m_maxChars) {
        const int excess = qMin(length - m_maxChars, added);
        cursor.setPosition(position + added - excess);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    m_enforcing = false;
    layoutChanged();
}
