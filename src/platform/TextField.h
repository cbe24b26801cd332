#pragma once

#include "platform/View.h"

#include <QFont>

class InertTextDocument;
class TextLink;
class QGraphicsTextItem;
class QTextDocument;

// A view showing plain or HTML text in one format. It sizes itself to its text, keeping its
// left edge: without wrapping it is as wide as its text, with wrapping it keeps its width and is
// as high as its text. Made by TextUtils::field from an option record.
//
// A field shows its document itself; only a field that takes selection or typing gets a text
// item to handle the cursor. Setters only note that the layout is stale; it is laid out once,
// when something measures, shows or reads the document.
class TextField : public View
{
    Q_OBJECT

public:
    // Space around the text on every side.
    static constexpr qreal GUTTER = 2;

    explicit TextField(View *parent = nullptr);

    // The format of the whole text, kept for any text set later; HTML tags may override it.
    void setFont(const QFont &font);
    [[nodiscard]] QFont font() const;
    void setColor(quint32 rgb);
    [[nodiscard]] quint32 color() const { return m_color; }
    void setAlignment(Qt::Alignment alignment);
    void setBlockIndent(qreal pixels);
    void setLeading(qreal pixels);

    void setMultiline(bool multiline);
    [[nodiscard]] bool multiline() const { return m_multiline; }
    // The wrapping width; a field that does not wrap ignores it for its size.
    void setFieldWidth(qreal width);
    [[nodiscard]] qreal fieldWidth() const { return m_fieldWidth; }

    // Applied to HTML text set afterwards.
    void setStyleSheet(const QString &css);
    void setCondenseWhite(bool condense);
    void setSelectable(bool selectable);
    [[nodiscard]] bool isSelectable() const { return m_selectable; }
    void setEditable(bool editable);
    [[nodiscard]] bool isEditable() const { return m_editable; }
    void setMaxChars(int maxChars);
    // Characters the user may type: ranges such as "A-Za-z0-9", a leading "^" excludes the rest
    // of the pattern, "\\" escapes; empty allows everything.
    void setRestrict(const QString &pattern);

    void setText(const QString &text);
    void setHtmlText(const QString &html);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool isHtml() const { return m_html; }
    // The laid out text's size, without the gutter.
    [[nodiscard]] qreal textWidth() const;
    [[nodiscard]] qreal textHeight() const;
    // Laid out, as the field shows it.
    [[nodiscard]] QTextDocument *document() const;

    // Lays the text out and draws it once, out of sight, as it will be drawn through world (view
    // to window, logical pixels) at ratio: the glyphs its first frame on screen needs are then
    // rasterised already.
    void prepareToShow(const QTransform &world, qreal ratio);

    // Whether the restriction and the character limit let a typed character in.
    [[nodiscard]] bool accepts(QChar c) const;

    // The links of HTML text take taps: each is a touch target of its own (TextLink) among the
    // field's children, and a tap on one, without travelling, emits linkActivated with its
    // address, for the owner to open through the application's own link path. Off by default.
    void setLinksActive(bool active);
    [[nodiscard]] bool linksActive() const { return m_linksActive; }
    // The address of the link at a point in own coordinates; empty where there is none.
    [[nodiscard]] QString linkAt(const QPointF &point) const;
    // The addresses of the links, in reading order, while they are active.
    [[nodiscard]] QStringList links() const;
    [[nodiscard]] QList<TextLink *> linkViews() const { return m_links; }

    // The text, less the touch areas of its links.
    [[nodiscard]] bool hitsContent(const QPointF &point) const override;

    // Static text unless another role was set; named by its text.
    [[nodiscard]] QAccessible::Role accessibleRole() const override;
    [[nodiscard]] QString accessibleName() const override;

Q_SIGNALS:
    void linkActivated(const QString &address);

protected:
    QRectF contentBounds() const override;
    void paintContent(QPainter *painter) override;

private:
    void layoutChanged();
    void dropLayout() const;
    void ensureLayout() const;
    void setContent(const QString &text, bool html);
    void applyBlockFormat();
    void enforceInput(int position, int added);
    void updateInteraction();
    void makeInteractive();
    void watchDocument();
    void updateLinks();

    InertTextDocument *m_document = nullptr;
    QGraphicsTextItem *m_item = nullptr; // only once the text takes selection or typing
    mutable bool m_layoutStale = true;
    bool m_watching = false; // hears of changes made to the document from outside
    quint32 m_color = 0x000000;
    qreal m_blockIndent = 0;
    qreal m_leading = 0;
    bool m_multiline = false;
    qreal m_fieldWidth = 0;
    QString m_styleSheet;
    bool m_condenseWhite = false;
    bool m_selectable = false;
    bool m_editable = false;
    int m_maxChars = 0;
    QString m_restrict;
    bool m_html = false;
    QString m_source; // the HTML as given, to lay out again under a new style sheet
    bool m_enforcing = false;
    bool m_linksActive = false;
    QList<TextLink *> m_links;
};
