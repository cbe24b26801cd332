#include "platform/TextField.h"

#include "platform/Fonts.h"
#include "platform/InertTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Room between the text and the field's edges, as text fields traditionally keep.

} // namespace

TextField::TextField(View *parent) : View(parent), m_item(new QGraphicsTextItem(this))
{
    Fonts::install();
    m_item->setDocument(new InertTextDocument(m_item));
    m_item->setZValue(-1); // below any child view
    m_item->setAcceptedMouseButtons(Qt::NoButton);
    m_item->document()->setDocumentMargin(GUTTER);
    m_item->setDefaultTextColor(QColor::fromRgb(QRgb(m_color)));
    connect(m_item->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { enforceInput(position, added); });
    connect(m_item->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_enforcing)
            relayout();
    });
    relayout();
}

QTextDocument *TextField::document() const
{
    return m_item->document();
}

void TextField::setFont(const QFont &font)
{
    m_item->setFont(font);
    relayout();
}

QFont TextField::font() const
{
    return m_item->font();
}

void TextField::setColor(quint32 rgb)
{
    m_color = rgb & 0xffffff;
    m_item->setDefaultTextColor(QColor::fromRgb(QRgb(m_color)));
    if (m_html)
        setHtmlText(m_source); // links take the new colour
}

void TextField::setAlignment(Qt::Alignment alignment)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(alignment);
    document()->setDefaultTextOption(option);
    applyBlockFormat();
    relayout();
}

void TextField::setBlockIndent(qreal pixels)
{
    m_blockIndent = pixels;
    applyBlockFormat();
    relayout();
}

void TextField::setLeading(qreal pixels)
{
    m_leading = pixels;
    applyBlockFormat();
    relayout();
}

void TextField::setMultiline(bool multiline)
{
    m_multiline = multiline;
    relayout();
}

void TextField::setFieldWidth(qreal width)
{
    m_fieldWidth = width;
    relayout();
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
    m_item->setTextInteractionFlags(flags);
    m_item->setAcceptedMouseButtons(flags == Qt::NoTextInteraction ? Qt::NoButton : Qt::LeftButton);
}

void TextField::setText(const QString &text)
{
    m_enforcing = true;
    m_html = false;
    m_item->setPlainText(text);
    applyBlockFormat();
    m_enforcing = false;
    relayout();
}

void TextField::setHtmlText(const QString &html)
{
    m_enforcing = true;
    m_html = true;
    m_source = html;
    // Links look like the text around them unless the sheet styles them. Without condensing,
    // runs of blanks and line breaks in the source show as they are: the sheet reaches
    // elements, the body style text outside any element.
    QString sheet = QStringLiteral("a { color: #%1; text-decoration: none; }\n")
                        .arg(m_color, 6, 16, QLatin1Char('0'));
    if (m_condenseWhite) {
        document()->setDefaultStyleSheet(sheet + m_styleSheet);
        m_item->setHtml(html);
    } else {
        sheet += QStringLiteral("* { white-space: pre-wrap; }\n");
        document()->setDefaultStyleSheet(sheet + m_styleSheet);
        m_item->setHtml(QStringLiteral("<body style=\"white-space: pre-wrap\">") + html
                        + QStringLiteral("</body>"));
    }
    applyBlockFormat();
    m_enforcing = false;
    relayout();
}

QString TextField::text() const
{
    return m_item->toPlainText();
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
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    m_enforcing = enforcing;
}

void TextField::relayout()
{
    contentGeometryChanging();
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(m_multiline ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    if (m_multiline && m_fieldWidth > 0) {
        m_item->setTextWidth(m_fieldWidth);
    } else {
        m_item->setTextWidth(-1);
        // Alignment works within the text's own width.
        m_item->setTextWidth(document()->idealWidth());
    }
    update();
}

qreal TextField::textWidth() const
{
    return qMax<qreal>(0, document()->idealWidth() - 2 * GUTTER);
}

qreal TextField::textHeight() const
{
    return qMax<qreal>(0, document()->size().height() - 2 * GUTTER);
}

QRectF TextField::contentBounds() const
{
    // The layout works in 1/64 pixels; a wrapping field is exactly as wide as it was made.
    const QSizeF size = document()->size();
    return {0, 0, m_multiline && m_fieldWidth > 0 ? m_fieldWidth : size.width(), size.height()};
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
    QTextCursor cursor(document());
    for (int i = position + added - 1; i >= position; --i) {
        if (!accepts(document()->characterAt(i))) {
            cursor.setPosition(i);
            cursor.deleteChar();
            --added;
        }
    }
    const int length = document()->characterCount() - 1;
    if (m_maxChars > 0 && length > m_maxChars) {
        const int excess = qMin(length - m_maxChars, added);
        cursor.setPosition(position + added - excess);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    m_enforcing = false;
    relayout();
}
