/*
 * Checks the two steps of LayoutProbe apart from each other. problems gets hand-written texts with
 * rectangles and must return the expected messages in order, while visibleTexts gets a real view
 * tree and must return only the texts that show. The part number links the two: visibleTexts
 * stamps it on each text, and problems reports an overlap only between texts of the same part.
 */
#include "app/LayoutProbe.h"
#include "platform/TextField.h"
#include "platform/View.h"
#include "utils/TextUtils.h"

#include <QtTest>

// Lets the list travel through a test data column and QFETCH, which store values by metatype. It
// has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(QList<LayoutProbe::Text>)

// What the preview measures of a page's texts: the ones a person sees, and those cut off at the
// screen's edge or drawn over each other.
class TestPageLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void problems_data()
    {
        QTest::addColumn<QList<LayoutProbe::Text>>("texts");
        QTest::addColumn<QStringList>("expected");
        using T = LayoutProbe::Text;
        QTest::addRow("apart") << QList<T> {{"Tidewater", {10, 10, 100, 20}, 0},
                                            {"Harbour Lights", {10, 40, 100, 20}, 0}}
                               << QStringList();
        // The first text ends at y 30 and the second begins at 29, and this overlap of one pixel
        // is tolerated.
        QTest::addRow("touching within rounding")
            << QList<T> {{"a", {10, 10, 100, 20}, 0}, {"b", {10, 29, 100, 20}, 0}} << QStringList();
        QTest::addRow("over each other")
            << QList<T> {{"Tidewater", {10, 10, 100, 20}, 0}, {"Lyrics", {60, 20, 100, 20}, 0}}
            << QStringList {"\"Tidewater\" and \"Lyrics\" are drawn over each other"};
        // The same rectangles as in the row above, sharing 50 x 10 pixels, but in parts 0 and 1,
        // so nothing is reported.
        QTest::addRow("a bar over a page's row")
            << QList<T> {{"Tidewater", {10, 10, 100, 20}, 0}, {"Music", {60, 20, 100, 20}, 1}}
            << QStringList();
        // The text ends at x 330, ten pixels past the 320 wide screen.
        QTest::addRow("past the right edge")
            << QList<T> {{"A title much too long for a narrow phone", {200, 10, 130, 20}, 0}}
            << QStringList {"\"A title much too long for a narrow phone\" runs past the edge of "
                            "a 320 x 480 screen and is cut off"};
        QTest::addRow("past the left edge")
            << QList<T> {{"Shows", {-20, 10, 60, 20}, 2}}
            << QStringList {"\"Shows\" runs past the edge of a 320 x 480 screen and is cut off"};
    }

    void problems()
    {
        QFETCH(QList<LayoutProbe::Text>, texts);
        QFETCH(QStringList, expected);
        QStringList messages;
        for (const CheckReport::Finding &finding :
             LayoutProbe::problems(texts, QSize(320, 480), QStringLiteral("music"))) {
            QCOMPARE(finding.page, QStringLiteral("music"));
            QCOMPARE(finding.screen, QSize(320, 480));
            messages << finding.message;
        }
        QCOMPARE(messages, expected);
    }

    // Only what shows counts, cut to the part of the screen it shows in.
    void visibleTexts()
    {
        View root;
        // Without a parent the field goes under root. It is returned so that a caller can still
        // change it, as the transparent one does.
        const auto add = [&root](const QString &text, QPointF at, View *parent = nullptr) {
            TextField *field = TextUtils::field(text);
            field->setPos(at);
            (parent ? parent : &root)->addChild(field);
            return field;
        };
        add(QStringLiteral("shown"), {10, 100});
        add(QStringLiteral("below the area"), {10, 500});
        add(QStringLiteral("half in"), {10, 395});
        auto *hidden = new View;
        root.addChild(hidden);
        add(QStringLiteral("in a hidden view"), {10, 150}, hidden);
        // The field's own visible flag is left alone, so it has to be dropped because of its
        // parent. Its y of 150 would otherwise lie inside the area.
        hidden->setVisible(false);
        add(QStringLiteral("transparent"), {10, 200})->setAlpha(0);
        add(QStringLiteral(" "), {10, 250});

        // Covers y 41 to 401, so the text at 395 starts inside and is cut at the bottom, while the
        // one at 500 lies wholly outside.
        const QRectF area(0, 41, 320, 360);
        QStringList shown;
        for (const LayoutProbe::Text &text : LayoutProbe::visibleTexts(&root, area, 3)) {
            QCOMPARE(text.part, 3);
            // Holds for "half in" only if its rectangle was cut to the area.
            QVERIFY(area.contains(text.rect));
            shown << text.text;
        }
        QCOMPARE(shown, (QStringList {"shown", "half in"}));
    }
};

QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
