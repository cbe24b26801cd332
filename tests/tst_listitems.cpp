/*
 * Checks how list rows measure themselves, draw and react to touch, on a stage with touch input
 * and an animation clock that a fixture builds anew for each test. A row is placed, pressed at
 * stage coordinates, the clock is run for a stated time, and its parts are then compared. The last
 * two tests hold texts measured without a field against real fields, and rows still waiting to be
 * drawn against drawn ones.
 */
#include "ListRows.h"
#include "PageFixture.h"
#include "TestSupport.h"

#include "display/Style.h"
#include "pages/abstract/BasePage.h"
#include "platform/Bitmap.h"
#include "platform/Shape.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "platform/Tween.h"
#include "ui/list/DisclosureTextItem.h"
#include "ui/list/Subheading.h"
#include "ui/list/TextItem.h"
#include "ui/list/TextMeasure.h"
#include "utils/ResizeUtil.h"

#include <QtTest>

class TestListItems : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls a static initMain() before it creates the application object, early enough
    // for settings that the platform plugin reads at start.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;

    // Returns the row it was given, so a test can build and place one in a single expression. The
    // touch points at y 105 and 110 count on the default y of 100: they fall 5 and 10 px into the
    // row.
    template<typename Row>
    Row *place(Row *row, qreal y = 100)
    {
        row->setY(y);
        m_fx->stage.root()->addChild(row);
        return row;
    }
    void tapAt(QPointF at)
    {
        m_fx->touch.press(at);
        m_fx->touch.release(at);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<PageFixture>();
        // The look is written before load(), so that the rows built afterwards are styled by it. A
        // failed QVERIFY in init() makes Qt Test skip the test function that would follow.
        QVariantMap look = ListRows::lineLook();
        look.insert("tableSeparatorColor", "(10,20,30,1)");
        m_fx->store.writeModule(QStringLiteral("QXApp"), PageFixture::listLook(look));
        QVERIFY(m_fx->load());
    }
    void cleanup() { m_fx.reset(); }

    void textRowGeometry()
    {
        auto *row = place(new TextItem(m_fx->store.model(), m_fx->store.controller(),
                                       QStringLiteral("Tour dates")));
        const TextField *title = row->titleField();
        // The title's height depends on the font at hand, so it is taken as given and the rest is
        // stated relative to it: 2 above + t + 6 below = t + 8, and 1 more for the separator makes
        // t + 9.
        const qreal t = title->height();
        QVERIFY(t >= 10);
        // Title at y 2, highlight and touch area 6 below it, the separator under them.
        QCOMPARE(title->x(), TextItem::MARGIN_LEFT);
        QCOMPARE(title->y(), 2.0);
        QCOMPARE(row->background()->height(), t + 8);
        QCOMPARE(row->activeHighlight()->height(), t + 8);
        QCOMPARE(row->border()->y(), t + 8);
        QCOMPARE(row->height(), t + 9);
        QCOMPARE(row->background()->width(), BasePage::currentWidth());
        QCOMPARE(row->border()->width(), BasePage::currentWidth());
        // tableLargeFontSize 16 on 800 px: size 25, wrapped at 260 x 480 / 360.
        QCOMPARE(title->font().pixelSize(), 25);
        QVERIFY(title->multiline());
        QCOMPARE(title->fieldWidth(), 260.0 * 480 / 360);
        // The numbers of "(10,20,30,1)" come back with the first in the lowest byte: 30 is 0x1E,
        // 20 is 0x14, 10 is 0x0A. The mask removes alpha.
        QCOMPARE(Bitmap::capture(row->border()).pixel(5, 0) & 0xFFFFFF, QRgb(0x1E140A));
    }

    void contentRowGeometry_data()
    {
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("rowHeight");
        // A row is its content + 6 + the separator, and never less than 10 + 7.
        QTest::addRow("20 high") << 20.0 << 27.0;
        QTest::addRow("4 high") << 4.0 << 17.0;
    }
    void contentRowGeometry()
    {
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, rowHeight);
        auto *row = new BaseListItem(m_fx->store.model(), m_fx->store.controller(), false);
        auto *content = new Shape;
        content->drawRect(QRectF(0, 0, 300, contentHeight), Shape::color(0xFFFFFF));
        row->addChild(content);
        row->isButton = false;
        row->doDraw();
        place(row);
        QCOMPARE(row->height(), rowHeight);
        QCOMPARE(row->border()->y(), rowHeight - 1);

        // Not a button: no press look, no click, and touches reach what lies below.
        QVERIFY(!row->isTouchTarget());
        // The point lies 5 px below the row's top, inside even the 17 px row, so a highlight that
        // stays at 0 is not the result of a missed touch.
        m_fx->touch.press(QPointF(100, 105));
        m_fx->animation.run(500);
        QCOMPARE(row->activeHighlight()->alpha(), 0.0);
        m_fx->touch.release(QPointF(100, 105));
    }

    void textRowClick_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("gotos");
        QTest::addColumn<int>("opened");
        QTest::addRow("page and link") << "music"
                                       << "http://example.org/" << QStringList {"music"} << 0;
        QTest::addRow("link only") << ""
                                   << "http://example.org/" << QStringList {} << 1;
        QTest::addRow("neither") << ""
                                 << "" << QStringList {} << 0;
    }
    // A page wins over a link: with both set, the row goes to the page and opens nothing outside.
    // The 400 ms runs let the highlight fade fully in before the release and fully out after it.
    void textRowClick()
    {
        QFETCH(QString, page);
        QFETCH(QString, link);
        QFETCH(QStringList, gotos);
        QFETCH(int, opened);
        auto *row = place(new TextItem(m_fx->store.model(), m_fx->store.controller(),
                                       QStringLiteral("Row"), page));
        // Set once the row is built and placed, so the row has to look the link up later, not in
        // its constructor.
        row->externalLink = link;
        m_fx->touch.press(QPointF(200, 110));
        m_fx->animation.run(400);
        QCOMPARE(row->activeHighlight()->alpha(), 1.0);
        m_fx->touch.release(QPointF(200, 110));
        m_fx->animation.run(400);
        QCOMPARE(row->activeHighlight()->alpha(), 0.0);
        QCOMPARE(m_fx->gotos, gotos);
        QCOMPARE(m_fx->opened.size(), opened);
    }

    void disclosureArrowBrightensWhilePressed()
    {
        auto *row = place(new DisclosureTextItem(m_fx->store.model(), m_fx->store.controller(),
                                                 QStringLiteral("Biography"), "biography"));
        Bitmap *arrow = row->arrow();
        QVERIFY(arrow);
        QCOMPARE(arrow->x() + arrow->width(), BasePage::currentWidth() - 10);
        QCOMPARE(arrow->y() + arrow->height() / 2, row->height() / 2);
        m_fx->touch.press(QPointF(200, 110));
        m_fx->animation.run(500);
        QCOMPARE(arrow->exposure(), 2.0);
        // Dragged 12 px: the arrow returns to its colours and nothing opens.
        m_fx->touch.move(QPointF(200, 122));
        m_fx->touch.release(QPointF(200, 122));
        m_fx->animation.run(500);
        QCOMPARE(arrow->exposure(), 1.0);
        QVERIFY(m_fx->gotos.isEmpty());
        // Placed at y 300 to stay clear of the first row. A plain text row answers null for its
        // arrow.
        QVERIFY(!place(new TextItem(m_fx->store.model(), m_fx->store.controller(),
                                    QStringLiteral("Plain")),
                       300)
                     ->arrow());
    }

    void subheading()
    {
        auto *heading = place(new Subheading(QStringLiteral("Upcoming")));
        QVERIFY(!heading->isTouchTarget());
        QCOMPARE(heading->background()->height(), heading->titleField()->height() + 8);
        QCOMPARE(heading->background()->width(), BasePage::currentWidth());
        QCOMPARE(heading->titleField()->x(), 10.0);
        QCOMPARE(heading->titleField()->color(), 0xFFFFFFu);
        QVERIFY(!heading->titleField()->multiline());
        // Index 0 is the bottom of the display list, so the title is drawn over the background and
        // not hidden by it.
        QCOMPARE(heading->childIndex(heading->background()), 0);
    }

    // Measuring a text without a field of its own gives what a field of the same record shows,
    // however close the text comes to the end of a line, and whatever was measured before.
    void textMeasureMatchesFields_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addRow("bold title, wrapping") << QVariantMap(Style::FIELD_TITLE);
        QTest::addRow("body, larger, narrower")
            << QVariantMap {{"multiline", true}, {"size", 22}, {"width", 180}};
        QVariantMap oneLine = Style::FIELD_NOTE;
        oneLine.insert("multiline", false);
        QTest::addRow("note, not wrapping") << oneLine;
    }
    void textMeasureMatchesFields()
    {
        QFETCH(QVariantMap, record);
        // One measurer serves all the texts of a record, so anything carried over from an earlier
        // text would show as a difference.
        TextMeasure measure(record);
        const QString sentence = QStringLiteral(
            "Track number 1234567 of the Long Weekend, remastered (live at the Harbour Hall)");
        QStringList texts;
        // Growing prefixes cross each wrap point one character at a time. The second loop
        // alternates shrinking suffixes with prefixes that end in a blank, so neighbouring texts
        // differ widely. The 79 characters give 79 + 158 = 237 texts per record.
        for (qsizetype n = 1; n <= sentence.size(); ++n)
            texts << sentence.left(n);
        for (qsizetype n = sentence.size(); n > 0; --n)
            texts << sentence.right(n) << sentence.left(n) + QStringLiteral(" ");
        for (const QString &text : std::as_const(texts)) {
            const TextMeasure::Size measured = measure.measure(text);
            // The caller owns the field it gets, hence the unique_ptr. The bounds go through
            // QVERIFY2 so that a failure names the text.
            const std::unique_ptr<TextField> field(measure.field(text));
            QVERIFY2(measured.bounds == field->bounds(), qPrintable(text));
            QCOMPARE(measured.textHeight, field->textHeight());
        }
    }

    // A row of a long list knows, before it draws, every measure it has once drawn: the list
    // stacks rows and sizes its scroll range by them.
    void deferredRowMeasuresAsDrawn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        const QString wraps = QStringLiteral("A name long enough to wrap onto a third line of "
                                             "the row, and then some more words");
        const QList<std::pair<const char *, QString>> texts {
            {"one line", QStringLiteral("Night Drive")},
            {"wrapping", wraps},
            {"empty", QString()},
            {"another script", QStringLiteral("夜のドライブ")},
            {"emoji", QStringLiteral("Night 🌙 Drive")},
            {"line break", QStringLiteral("Night\nDrive")},
            {"just fits or wraps", QStringLiteral("WWWWWWWWWWWWWWWWWWWW")},
            {"accents", QStringLiteral("Ça ira, señor Ærø")}};
        for (const char *kind : {"music", "shows"}) {
            for (const auto &[name, text] : texts)
                QTest::newRow(QByteArray(kind).append(", ").append(name).constData())
                    << QString::fromLatin1(kind) << text;
        }
    }
    void deferredRowMeasuresAsDrawn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        ListRows rows(m_fx->store.model(), m_fx->store.controller());
        // The last argument asks for a row drawn at once, where the default gives one that waits.
        // This row stays off the stage while the other stands at y 100; their bounds can still be
        // equal because they do not include the row's position.
        std::unique_ptr<BaseListItem> drawnAtOnce(rows.row(kind, text, 1, false));
        auto *row = place(rows.row(kind, text));
        QVERIFY(!row->isDrawn());
        QVERIFY(row->height() > 10);
        const QRectF waiting = row->bounds();
        QCOMPARE(waiting, drawnAtOnce->bounds());
        row->ensureDrawn();
        QVERIFY(row->isDrawn());
        QCOMPARE(row->bounds(), waiting);
        QCOMPARE(row->border()->y() + 1, row->height());
    }
};

QTEST_MAIN(TestListItems)
#include "tst_listitems.moc"
