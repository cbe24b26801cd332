/*
 * Exercises text fields end to end: how they measure, wrap, format, restrict and draw their text,
 * plus the style records, the background colour and the string helpers around them. Fields come
 * from TextUtils::field with a map of options, mostly through make, and are then observed through
 * their document, their measures or a captured picture. Sizes depend on the screen size that
 * ResizeUtil holds for the whole program, so init sets it again before each test function and data
 * row. Functions ending in _data fill the table of rows that the function of the same name then
 * fetches column by column.
 */
#include "TestSupport.h"

#include "display/Style.h"
#include "model/Model.h"
#include "model/Settings.h"
#include "platform/Bitmap.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "utils/ResizeUtil.h"
#include "utils/TextUtils.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Takes ownership of the raw pointer from TextUtils::field, so the field dies with the test's
// scope. Tests that add a field to a stage call TextUtils::field directly instead and keep a plain
// pointer.
std::unique_ptr<TextField> make(const QString &text, const QVariantMap &options)
{
    return std::unique_ptr<TextField>(TextUtils::field(text, options));
}

// The character format at the first occurrence of needle in the field's text.
QTextCharFormat formatAt(const TextField &field, const QString &needle)
{
    // QTextCursor::charFormat reports the character before the cursor, hence the step of one: a
    // needle at index 5 is read with the cursor at 6. A needle that is not found gives -1 and so
    // position 0, which yields the format at the start of the text, not an error.
    const int at = field.text().indexOf(needle);
    QTextCursor cursor(field.document());
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

// Must stay long enough to fill more than three lines at a width of 100, which fieldSizesToItsText
// relies on.
const QString LONG_TEXT
    = QStringLiteral("The quick brown fox jumps over the lazy dog again and again");

} // namespace

class TestTextField : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it creates the application object, the last moment for settings
    // that the application reads while it is constructed. It is static because no test object
    // exists yet either.
    static void initMain() { TestSupport::prepareOffscreen(); }

private Q_SLOTS:
    // textStylesFollowTheScreen leaves the screen at 320 by 480; without this reset the tests
    // after it would compute their sizes from that.
    void init() { ResizeUtil::setScreenSize({480, 800}); }

    void fieldSizesToItsText()
    {
        // One line: as wide as the text whatever width was asked for.
        auto shortField = make(QStringLiteral("Hi"), {{"width", 300}});
        auto longerField = make(QStringLiteral("Hi there"), {{"width", 300}});
        QVERIFY(shortField->width() > 0 && shortField->width() < 40);
        QVERIFY(longerField->width() > shortField->width());
        // The field is 4 wider than the text it measures; the wrapped field below has the same
        // surplus in height.
        QCOMPARE(shortField->width(), shortField->textWidth() + 4);

        // Wrapping: the given width, and as high as the lines it takes.
        auto wrapped = make(LONG_TEXT, {{"width", 100}, {"multiline", true}});
        // Serves as the yardstick for the height of a single line, both for the wrapped text and
        // for the unwrapped one further down.
        auto oneLine = make(QStringLiteral("The"), {{"width", 100}, {"multiline", true}});
        QCOMPARE(wrapped->width(), 100.0);
        QCOMPARE(oneLine->width(), 100.0);
        QVERIFY(wrapped->height() > 3 * oneLine->height());
        QCOMPARE(wrapped->height(), wrapped->textHeight() + 4);

        // Without multiline the long text stays on one line.
        auto unwrapped = make(LONG_TEXT, {{"width", 100}});
        QCOMPARE(unwrapped->height(), oneLine->height());
        QVERIFY(unwrapped->width() > 100);
    }

    void formatStaysForLaterText()
    {
        auto field = make(QStringLiteral("a"),
                          {{"font", "Droid Sans"},
                           {"size", 20},
                           {"color", 0x336699},
                           {"bold", true},
                           {"italic", true},
                           {"underline", true}});
        // Replaces the only character that was formatted at creation, so the checks below pass
        // only if the field itself holds the format and applies it to new text.
        field->setText(QStringLiteral("later text"));
        QCOMPARE(field->font().pixelSize(), 20);
        QVERIFY(field->font().bold() && field->font().italic() && field->font().underline());
        QCOMPARE(field->color(), 0x336699u);
        const QImage look = Bitmap::capture(field.get());
        // Smoothed glyph edges blend with what lies behind them, so only fully covered pixels
        // carry the exact colour. One such pixel is enough, and the flag ends both loops.
        bool drawnInColour = false;
        for (int y = 0; y < look.height() && !drawnInColour; ++y)
            for (int x = 0; x < look.width() && !drawnInColour; ++x)
                drawnInColour = look.pixelColor(x, y) == QColor(0x33, 0x66, 0x99);
        QVERIFY(drawnInColour);
    }

    void fontsResolveToInstalledFamilies_data()
    {
        // The second column is the family that the font request ends up with, so these families
        // have to be installed where the tests run.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addRow("design font") << "Droid Sans"
                                     << "Open Sans";
        QTest::addRow("default font") << ""
                                      << "Liberation Sans";
        QTest::addRow("lower case") << "arial"
                                    << "Liberation Sans";
    }
    void fontsResolveToInstalledFamilies()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QVariantMap options;
        // An empty name leaves the option out altogether, which tests the default font and not a
        // font with an empty name.
        if (!name.isEmpty())
            options.insert(QStringLiteral("font"), name);
        auto field = make(QStringLiteral("x"), options);
        // QFont would only repeat the requested name; QFontInfo tells which family was really
        // matched.
        QCOMPARE(QFontInfo(field->font()).family(), family);
    }

    void htmlWithStyleSheet()
    {
        const QString css = QStringLiteral("p { color: #00ff00; } a { font-weight: bold; }");
        const QString html = QStringLiteral("<p>para</p><a href=\"http://x/\">link</a>");
        // The field's own colour is red, so a green paragraph shows that the sheet's rule wins
        // over the colour option.
        auto field = make(html, {{"html", true}, {"styleSheet", css}, {"color", 0xff0000}});
        QCOMPARE(formatAt(*field, "para").foreground().color(), QColor(Qt::green));
        QCOMPARE(formatAt(*field, "link").fontWeight(), int(QFont::Bold));

        // Links look like the text unless the sheet says otherwise.
        auto plain = make(html, {{"html", true}, {"color", 0x123456}});
        QVERIFY(!formatAt(*plain, "link").fontUnderline());
        QCOMPARE(formatAt(*plain, "link").foreground().color(), QColor(0x12, 0x34, 0x56));
        auto underlined
            = make(html, {{"html", true}, {"styleSheet", "a { text-decoration: underline; }"}});
        QVERIFY(formatAt(*underlined, "link").fontUnderline());

        // A sheet given after the text still applies.
        auto later = make(html, {{"html", true}});
        // Establishes that the link starts out in normal weight, so that the bold found after
        // setStyleSheet can only come from the sheet being applied to text already there.
        QCOMPARE(formatAt(*later, "link").fontWeight(), int(QFont::Normal));
        later->setStyleSheet(css);
        QCOMPARE(formatAt(*later, "link").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(*later, "para").foreground().color(), QColor(Qt::green));
    }

    void htmlFromContentLoadsNothing()
    {
        // Files outside the application's storage that the HTML names.
        QTemporaryDir outside;
        // The picture is recognisable in two ways: by its size of 40 by 30 when resources are
        // looked up, and by its pure red when the drawn field is scanned.
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString picture = outside.filePath("red.png");
        QVERIFY(red.save(picture));
        const QString sheet = outside.filePath("red.css");
        QFile css(sheet);
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p { color: #ff0000; }");
        // Closing writes the buffered rule to disk. If the sheet were still empty when the field
        // is made, the colour check could pass without proving anything.
        css.close();
        const QByteArray png = TestSupport::encoded(red);
        // The same picture in three spellings, a bare path, a file URL and inline data, since each
        // may take a different way through the document's resource loading.
        const QStringList pictures {picture, QUrl::fromLocalFile(picture).toString(),
                                    "data:image/png;base64," + QString::fromLatin1(png.toBase64())};

        QString html = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + sheet
            + "\"></head><body><p>para ";
        for (const QString &src : pictures)
            html += "<img src=\"" + src + "\">";
        html += "</p><table background=\"" + picture
            + "\"><tr><td>cell</td></tr></table></body></html>";
        // Green text keeps the later scan meaningful: red in the capture can come only from the
        // style sheet or the picture, not from the field's own colour.
        auto field = make(html, {{"html", true}, {"color", 0x00ff00}});

        QVERIFY(formatAt(*field, "para").foreground().color() != QColor(Qt::red));
        for (const QString &src : pictures) {
            // A resource that was not loaded converts to a null image of size 0 by 0, which
            // passes. The check fails only when an image of 40 by 30 comes back.
            const QVariant resource
                = field->document()->resource(QTextDocument::ImageResource, QUrl(src));
            QVERIFY2(qvariant_cast<QImage>(resource).size() != red.size(), qPrintable(src));
        }
        const QImage shown = Bitmap::capture(field.get());
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                QVERIFY(shown.pixelColor(x, y) != QColor(Qt::red));
        }
    }

    void whiteSpaceInHtml_data()
    {
        QTest::addColumn<bool>("condense");
        QTest::addColumn<QString>("shown");
        QTest::addRow("condensed") << true << "a b c";
        // With condensing off, the three blanks and the line break survive; with it on, the break
        // counts as one more blank and becomes a single space.
        QTest::addRow("kept") << false << "a   b\nc";
    }
    void whiteSpaceInHtml()
    {
        QFETCH(bool, condense);
        QFETCH(QString, shown);
        auto field
            = make(QStringLiteral("a   b\nc"), {{"html", true}, {"condenseWhite", condense}});
        // A QTextDocument may hold a break as a line or a paragraph separator. Both are turned
        // into a newline, so the test does not depend on which one was used.
        QCOMPARE(field->text()
                     .replace(QChar::LineSeparator, u'\n')
                     .replace(QChar::ParagraphSeparator, u'\n'),
                 shown);
    }

    void typedTextHonoursRestrictAndLimit_data()
    {
        QTest::addColumn<QString>("restrict");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("start"); // the field's text before typing
        QTest::addColumn<int>("at"); // where the typing goes in
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addRow("anything") << "" << 0 << "" << 0 << "ab 1!"
                                  << "ab 1!";
        QTest::addRow("digits") << "0-9" << 0 << "" << 0 << "a1b2"
                                << "12";
        QTest::addRow("all but digits") << "^0-9" << 0 << "" << 0 << "a1b2"
                                        << "ab";
        // After C++ unescaping the pattern is a-c\-, the range a to c and then a literal hyphen.
        // From "abcd-e" the d and e drop out, leaving "abc-".
        QTest::addRow("ranges and escape") << "a-c\\-" << 0 << "" << 0 << "abcd-e"
                                           << "abc-";
        QTest::addRow("limit") << "" << 3 << "" << 0 << "abcdef"
                               << "abc";
        // Shows that restrict is applied before the limit: "A1bcd" is filtered to "bcd" and then
        // cut to "bc". With the limit first, "A1" would use up both places and nothing would
        // remain.
        QTest::addRow("both") << "a-z" << 2 << "" << 0 << "A1bcd"
                              << "bc";
        // In a full field the new character is refused; it does not push out the c at the end.
        QTest::addRow("into the middle of a full field") << "" << 3 << "abc" << 1 << "X"
                                                         << "abc";
        // Three characters of four are taken, so X goes in at position 1 and Y is dropped.
        QTest::addRow("into the middle, room for one") << "" << 4 << "abc" << 1 << "XY"
                                                       << "aXbc";
    }
    void typedTextHonoursRestrictAndLimit()
    {
        QFETCH(QString, restrict);
        QFETCH(int, maxChars);
        QFETCH(QString, start);
        QFETCH(int, at);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        auto field
            = make(start, {{"editable", true}, {"restrict", restrict}, {"maxChars", maxChars}});
        // Edits the document through a cursor, with no key events, so the limits must take effect
        // on changes to the document and not just in keyboard handling.
        QTextCursor cursor(field->document());
        cursor.setPosition(at);
        cursor.insertText(typed);
        QCOMPARE(field->text(), kept);
        // Text the program sets is not held to what the user may type.
        field->setText(QStringLiteral("ABCDEF"));
        QCOMPARE(field->text(), QStringLiteral("ABCDEF"));
    }

    void optionsReachTheField_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("kerning");
        QTest::addColumn<int>("alignment");
        // A row value must have exactly its column's type. Streaming the bare enum into the int
        // column would abort the test, hence the conversions to int here and below.
        const int left = Qt::AlignLeft;
        QTest::addRow("defaults") << QVariantMap {} << false << false << true << left;
        QTest::addRow("selectable")
            << QVariantMap {{"selectable", true}} << true << false << true << left;
        // An editable field still reports that it is not selectable; the two options are kept
        // apart.
        QTest::addRow("editable") << QVariantMap {{"editable", true}} << false << true << true
                                  << left;
        QTest::addRow("kerning off")
            << QVariantMap {{"kerning", false}} << false << false << false << left;
        QTest::addRow("justify") << QVariantMap {{"align", "justify"}} << false << false << true
                                 << int(Qt::AlignJustify);
        QTest::addRow("center") << QVariantMap {{"align", "center"}} << false << false << true
                                << int(Qt::AlignHCenter);
        QTest::addRow("right") << QVariantMap {{"align", "right"}} << false << false << true
                               << int(Qt::AlignRight);
    }
    void optionsReachTheField()
    {
        QFETCH(QVariantMap, options);
        QFETCH(bool, selectable);
        QFETCH(bool, editable);
        QFETCH(bool, kerning);
        QFETCH(int, alignment);
        auto field = make(QStringLiteral("text"), options);
        QCOMPARE(field->isSelectable(), selectable);
        QCOMPARE(field->isEditable(), editable);
        QCOMPARE(field->font().kerning(), kerning);
        QCOMPARE(int(field->document()->defaultTextOption().alignment()), alignment);
    }

    void newTextMeasuresAsAFreshField_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addRow("one line, centred") << QVariantMap {{"size", 20}, {"align", "center"}};
        QTest::addRow("wrapped, with leading")
            << QVariantMap {{"width", 100}, {"multiline", true}, {"leading", 3}};
        QTest::addRow("html") << QVariantMap {{"html", true}, {"width", 120}, {"multiline", true}};
        QTest::addRow("selectable") << QVariantMap {{"selectable", true}, {"size", 16}};
    }
    // Replacing the text must leave the field exactly like one created with that text. Any width,
    // height or line layout carried over from LONG_TEXT would show up as a difference from the
    // fresh field.
    void newTextMeasuresAsAFreshField()
    {
        QFETCH(QVariantMap, options);
        auto field = make(LONG_TEXT, options);
        QVERIFY(field->height() > 0); // laid out and measured with the first text
        // The tags work for both kinds of field: the HTML one shows "Hi there" with a bold word,
        // the others show the tags as plain characters.
        const QString later = QStringLiteral("Hi <b>there</b>");
        if (field->isHtml())
            field->setHtmlText(later);
        else
            field->setText(later);
        auto fresh = make(later, options);
        QCOMPARE(field->bounds(), fresh->bounds());
        QCOMPARE(field->textWidth(), fresh->textWidth());
        QCOMPARE(field->textHeight(), fresh->textHeight());
        QCOMPARE(Bitmap::capture(field.get()), Bitmap::capture(fresh.get()));
    }

    void shownFieldMadeEditableKeepsItsLook()
    {
        auto field = make(LONG_TEXT, {{"width", 120}, {"multiline", true}, {"color", 0x336699}});
        const QRectF bounds = field->bounds();
        const QImage look = Bitmap::capture(field.get());
        // Switched on only after the field has been measured and drawn, so the comparison with the
        // earlier bounds and picture covers the change of state itself.
        field->setEditable(true);
        QCOMPARE(field->bounds(), bounds);
        QCOMPARE(Bitmap::capture(field.get()), look);
        QTextCursor cursor(field->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" and the end"));
        QVERIFY(field->text().endsWith(QStringLiteral(" and the end")));
        // The width is fixed at 120, so added text can only make the field taller.
        QVERIFY(field->height() > bounds.height());
    }

    void typingIntoAFieldOnStage()
    {
        Stage stage(QSize(480, 800));
        stage.show();
        // Key events go to the active window, so being exposed is not enough here, unlike in the
        // test below that only looks at pixels.
        QVERIFY(QTest::qWaitForWindowActive(&stage));
        // Display-only fields take no typing.
        TextField *label = TextUtils::field(QStringLiteral("y"), {{"size", 20}});
        label->setPos(100, 300);
        stage.root()->addChild(label);
        // The click lands 4 right of and 10 below the label's corner, well inside it, so a field
        // that accepted focus would receive the letters that follow.
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, QPoint(104, 310));
        QTest::keyClicks(stage.viewport(), QStringLiteral("abc"));
        QCOMPARE(label->text(), QStringLiteral("y"));

        TextField *field = TextUtils::field(
            QStringLiteral("x"),
            {{"editable", true}, {"restrict", "a-z"}, {"maxChars", 4}, {"size", 20}});
        field->setPos(100, 100);
        stage.root()->addChild(field);
        QTest::mouseClick(stage.viewport(), Qt::LeftButton, {}, QPoint(104, 110));
        // The click may put the cursor on either side of the x. End moves it behind, which makes
        // the expected order of letters certain.
        QTest::keyClick(stage.viewport(), Qt::Key_End);
        // B and 1 fail the a-z restriction. With x already there, a limit of 4 leaves room for a,
        // c and d, and e is refused.
        QTest::keyClicks(stage.viewport(), QStringLiteral("aB1cde"));
        QCOMPARE(field->text(), QStringLiteral("xacd"));
        QVERIFY(field->width() > label->width()); // grows with what is typed
    }

    void cachedFieldShowsNewText()
    {
        Stage stage(QSize(480, 800));
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stage));
        TextField *field
            = TextUtils::field(QStringLiteral("i"), {{"size", 30}, {"color", 0xFFFFFF}});
        field->setCacheStatic(true);
        stage.root()->addChild(field);
        // Counts light pixels in the top left 200 by 60 area, where the field sits because it is
        // never moved. Each comparison adds 0 or 1.
        const auto lit = [&stage] {
            const QImage screen = stage.grabScreen();
            int count = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 200; ++x)
                    count += screen.pixelColor(x, y).lightness() > 128;
            return count;
        };
        const int before = lit();
        QVERIFY(before > 0);
        field->setText(QStringLiteral("WWWW"));
        // Lets queued events, such as pending updates, be handled before the screen is grabbed
        // again.
        QCoreApplication::processEvents();
        // Four wide letters light far more pixels than one i. A stale cached picture, or one still
        // cut to the width of the i, would stay below the factor of three.
        QVERIFY(lit() > 3 * before);
    }

    void textStylesFollowTheScreen()
    {
        // Converting to a QVariantMap takes a snapshot for the current screen. The constant itself
        // follows the screen, as the read after setScreenSize at the end shows.
        const QVariantMap title = Style::FIELD_TITLE;
        QCOMPARE(title.value("font").toString(), QStringLiteral("Droid Sans"));
        // The size is a fraction at this screen, 14 * 800 / 480 = 23.33, so it is compared in
        // whole hundredths. At 320 by 480 it is exactly 14.
        QCOMPARE(qRound(title.value("size").toDouble() * 100), 2333);
        QCOMPARE(qRound(title.value("width").toDouble() * 100), 34667);
        QCOMPARE(title.value("embedFonts").toBool(), false);
        // The key has to be absent, not false, because any key present in a record beats the
        // style's own value.
        QVERIFY(!QVariantMap(Style::FIELD_HEADING).contains("multiline"));
        QVERIFY(!QVariantMap(Style::FIELD_BODY).contains("bold"));
        QCOMPARE(Style::FIELD_NOTE.value("color").toUInt(), 0xCCCCCCu);
        ResizeUtil::setScreenSize({320, 480});
        QCOMPARE(Style::FIELD_TITLE.value("size").toDouble(), 14.0);
    }

    void styleFillsTheCallersRecord()
    {
        QVariantMap options {{"size", 20}};
        std::unique_ptr<TextField> body(
            Style::field(QStringLiteral("x"), Style::FIELD_BODY, &options));
        QCOMPARE(body->font().pixelSize(), 20);
        QCOMPARE(QFontInfo(body->font()).family(), QStringLiteral("Open Sans"));
        QCOMPARE(body->color(), 0xFFFFFFu);
        QVERIFY(body->multiline());
        QCOMPARE(body->width(), ResizeUtil::getResizedWidthDimension(260));
        // Style::field writes the keys the caller left out back into the caller's map; the size of
        // 20 given there was left alone.
        QCOMPARE(options.value("multiline").toBool(), true);

        // A record used with one style and then another keeps what the first filled in.
        QVariantMap record;
        std::unique_ptr<TextField> first(Style::field("a", Style::FIELD_TITLE, &record));
        std::unique_ptr<TextField> second(Style::field("b", Style::FIELD_BODY, &record));
        QCOMPARE(record.value("bold").toBool(), true);
        QCOMPARE(record.value("size").toDouble(), ResizeUtil::getResizedFontSize(14));
        // FIELD_BODY has no bold key, so this can only come from what the title style left in the
        // record.
        QVERIFY(second->font().bold());

        // A key the record holds wins even when it is false.
        QVariantMap plain {{"bold", false}, {"multiline", false}};
        std::unique_ptr<TextField> heading(Style::field("short", Style::FIELD_TITLE, &plain));
        QVERIFY(!heading->font().bold());
        // With multiline off the field shrinks to its one word and does not take the style's
        // width.
        QVERIFY(heading->width() < ResizeUtil::getResizedWidthDimension(260));
    }

    void backgroundColourFromTheAppModule()
    {
        QCOMPARE(Style().bgColor(), 0u); // no content store

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("assets")));
        // The file is flushed and closed when the QFile leaves the lambda's scope, so it is
        // complete before loadData runs.
        const auto write = [&dir](const QString &name, const QByteArray &json) {
            QFile file(dir.filePath(QStringLiteral("assets/") + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(json);
        };
        write(QStringLiteral("QXPackage.json"), R"J({"moduleTimeStamps":{"QXApp":1}})J");
        write(QStringLiteral("QXApp.json"), R"J({"backgroundColor":"(250,175,64,1)"})J");
        Settings settings;
        settings.installDir = dir.path();
        settings.storageDir = dir.path();
        settings.contentServer = QStringLiteral("http://127.0.0.1:9/");
        settings.logFile = dir.filePath(QStringLiteral("log.txt"));
        // Keeps the wait for a package short; the module is meant to come from the files written
        // above.
        settings.packageTimeoutMs = 100;
        Model model(settings, nullptr);
        model.loadData();
        // The module may arrive only after loadData has returned, so this keeps the event loop
        // running until it is there.
        QTRY_VERIFY(!model.app().isEmpty());
        // The first component is the blue byte.
        QCOMPARE(Style(&model).bgColor(), 0x40AFFAu);
    }

    // A one-line field cut to its room keeps as much of the text as fits beside the dots, also
    // when the text is only a hair too wide.
    void elidedText_data()
    {
        QTest::addColumn<QString>("text");
        // How many pixels the room falls short of the whole text; -1 leaves one pixel to spare, so
        // nothing is cut.
        QTest::addColumn<qreal>("less");
        QTest::addRow("a hair too wide") << "Tidewater Tour: Portland" << 0.5;
        QTest::addRow("a few letters too wide") << "Tidewater Tour: Portland" << 20.0;
        QTest::addRow("half too wide") << "Tidewater Tour: Portland" << 100.0;
        QTest::addRow("fits") << "Tidewater Tour: Portland" << -1.0;
    }
    void elidedText()
    {
        QFETCH(QString, text);
        QFETCH(qreal, less);
        std::unique_ptr<TextField> field = make(QString(), {{"size", 18}, {"bold", true}});
        const QFontMetricsF metrics(field->font());
        // The room is the field's outer width, so both gutters are added to the text's advance.
        // The metrics come from the field's own font, which keeps the two measures comparable.
        const qreal room = metrics.horizontalAdvance(text) + 2 * TextField::GUTTER - less;
        TextUtils::setElidedText(field.get(), text, room);
        const QString shown = field->text();
        if (less < 0) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY2(shown.endsWith(QLatin1String("...")), qPrintable(shown));
        const QString kept = shown.chopped(3);
        QVERIFY2(kept.size() >= 3 && text.startsWith(kept), qPrintable(shown));
        QVERIFY(metrics.horizontalAdvance(shown) <= room - 2 * TextField::GUTTER);
        // One letter more would not have fitted.
        const QString longer = text.left(kept.size() + 1) + QLatin1String("...");
        // Proves that the cut is not too early. A cut in front of a blank is also accepted, so
        // "Tidewater..." passes even if "Tidewater ..." would have fitted.
        QVERIFY(metrics.horizontalAdvance(longer) > room - 2 * TextField::GUTTER
                || text.at(kept.size()).isSpace());
    }

    void ucWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("words") << "official web site"
                               << "Official Web Site";
        QTest::addRow("two blanks kept") << "fan  club"
                                         << "Fan  Club";
        QTest::addRow("rest untouched") << "myspace pAGE"
                                        << "Myspace PAGE";
        QTest::addRow("leading blank") << " tour"
                                       << " Tour";
        QTest::addRow("empty") << ""
                               << "";
        // Only a letter at the very start or directly after a blank is raised, so the y after the
        // digit and the q after the quote stay small.
        QTest::addRow("not a letter") << "4you 'quoted'"
                                      << "4you 'quoted'";
    }
    void ucWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextUtils::ucWords(text), expected);
    }
};

// Generates main with an application object and one instance of the class. The moc include after
// it is needed because a class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestTextField)
#include "tst_textfield.moc"
