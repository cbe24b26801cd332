/*
 * Checks the biography and sites pages by writing modules into a store, loading it, putting a page
 * on the fixture's stage and reading back the views it lists. Taps and drags go through the
 * fixture's touch input, and the addresses that get opened are gathered in the fixture's opened
 * list, which the tests compare with what they expect. The modules and asset files have to be
 * written before the store is loaded. Biography pages are added first, and their picture and text
 * are examined after loadContent has succeeded.
 */
#include "PageFixture.h"
#include "TestSupport.h"

#include "pages/BioPage.h"
#include "pages/SitesPage.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "ui/list/SitesItem.h"
#include "utils/ColorUtils.h"
#include "utils/DynamicImage.h"
#include "utils/ResizeUtil.h"

#include <QTextCursor>
#include <QtTest>

namespace {
// The run of spaces and the line break are deliberate: as HTML they collapse to single spaces, so
// the field should read "Grew up by the harbour." The link sits in the second paragraph, which
// biographyLinks relies on when it taps elsewhere.
const QString BIO_TEXT = QStringLiteral("<p>Grew   up\n  by the <b>harbour</b>.</p><p>Say hello at "
                                        "<a href=\"http://fans.test/\">the fan club</a>.</p>");

// Gives the character format at the first letter of needle. QTextCursor reports the format of the
// character before its position, hence the + 1. A needle that is absent gives -1 and so position
// 0, which is not reported as an error here.
QTextCharFormat formatAt(const TextField *field, const QString &needle)
{
    QTextCursor cursor(field->document());
    cursor.setPosition(int(field->text().indexOf(needle)) + 1);
    return cursor.charFormat();
}
} // namespace

class TestBioSites : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, early enough for settings
    // that the application reads as it starts.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<PageFixture> m_fx;

    // Writes the three modules and then loads the store, in that order so that the load finds
    // them. Returns null when loading fails; callers check with QVERIFY, which cannot be used in a
    // function that returns a value.
    Model *loadStore(const QVariantMap &biography, const QVariantMap &sites = {})
    {
        m_fx->store.writeModule(QStringLiteral("QXApp"),
                                PageFixture::listLook({{"subTextColor", "(10,200,30,1)"}}));
        m_fx->store.writeModule(QStringLiteral("QXBiography"), biography);
        m_fx->store.writeModule(QStringLiteral("QXSites"), sites);
        return m_fx->load() ? m_fx->store.model() : nullptr;
    }

    // Puts the text in the assets folder under the install directory and returns the qxconfig
    // address that a module uses to name it.
    QString writeText(const QString &name, const QString &text)
    {
        QDir().mkpath(m_fx->store.settings().installDir + "/assets");
        QFile file(m_fx->store.settings().installDir + "/assets/" + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
        return "qxconfig:///" + name;
    }

    template<typename Page>
    Page *addPage(Model *model, const QString &name)
    {
        auto *page = new Page(model, m_fx->store.controller(), name);
        m_fx->stage.root()->addChild(page);
        page->setVisible(true);
        return page;
    }

    // What the list holds, its background left out.
    static QList<View *> listed(const ScrollablePage *page)
    {
        QList<View *> items = page->scrollArea()->children();
        items.removeOne(reinterpret_cast<View *>(page->listBackground()));
        return items;
    }

private Q_SLOTS:

    // Qt Test runs init and cleanup around every data row, so a row starts with new settings, a
    // new stage and an empty list of opened addresses.
    void init() { m_fx = std::make_unique<PageFixture>(); }
    void cleanup() { m_fx.reset(); }

    void biography_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("textReadable");
        QTest::addRow("picture and text") << QSize(200, 100) << true << true;
        QTest::addRow("picture wider than the screen") << QSize(600, 100) << true << true;
        QTest::addRow("text alone") << QSize() << true << true;
        // The module names a text file that was never written: the field must still be listed, but
        // empty.
        QTest::addRow("text file missing") << QSize(200, 100) << true << false;
        // Without a text address the page is expected to list nothing, not even the picture the
        // module names.
        QTest::addRow("picture without text") << QSize(200, 100) << false << false;
    }

    void biography()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, text);
        QFETCH(bool, textReadable);
        QVariantMap module {{"navigationBarTitle", "Biography"}};
        // An invalid QSize, as in the "text alone" row, leaves the picture's key out of the
        // module.
        if (picture.isValid())
            module.insert("biographyImageURL", m_fx->store.writeImage("bio.png", picture));
        if (text) {
            module.insert("biographyTextURL",
                          textReadable ? writeText("bio.html", BIO_TEXT)
                                       : QString("qxconfig:///gone.html"));
        }
        Model *model = loadStore(module);
        QVERIFY(model);
        auto *page = addPage<BioPage>(model, "biography");
        QVERIFY(m_fx->store.loadContent());

        if (!text) {
            QVERIFY(listed(page).isEmpty());
            QVERIFY(!page->picture());
            return;
        }
        QList<View *> expected;
        if (picture.isValid()) {
            DynamicImage *image = page->picture();
            QVERIFY(image);
            // Centred on the screen; a wider one is scaled down to the screen's width.
            const qreal width = std::min(480, picture.width());
            // The height keeps the picture's proportions. A 200 x 100 picture stays that size at x
            // 140, while a 600 x 100 one becomes 480 x 80 at x 0.
            QCOMPARE(image->width(), width);
            QCOMPARE(image->height(), picture.height() * width / picture.width());
            QCOMPARE(image->x(), (480 - width) / 2);
            QCOMPARE(image->y(), 0.0);
            expected << image;
        }
        TextField *field = page->textField();
        QVERIFY(field);
        expected << field;
        // Compares order as well as content: the picture, if there is one, comes before the text
        // field.
        QCOMPARE(listed(page), expected);
        // A margin of 10 on both sides of the 480 wide screen leaves 460. The field starts where
        // the picture ends, at 100 or 80 in the rows above.
        QCOMPARE(field->x(), 10.0);
        QCOMPARE(field->width(), 460.0);
        if (picture.isValid())
            QCOMPARE(field->y(), page->picture()->height());
        if (!textReadable) {
            QVERIFY(field->text().isEmpty());
            return;
        }
        QVERIFY(field->text().contains("Grew up by the harbour."));
        QVERIFY(formatAt(field, "fan club").fontUnderline());
        // The app's subTextColor, as colour strings are decoded.
        const QColor sub = ColorUtils::toQColor(ColorUtils::fromModuleColor("(10,200,30,1)"));
        // Bold and plain text are both checked, so the colour has to reach text inside a nested
        // tag too.
        QCOMPARE(formatAt(field, "harbour").foreground().color(), sub);
        QCOMPARE(formatAt(field, "Grew").foreground().color(), sub);
    }

    // A tap on the link opens it through the application's link path; a drag across it, a tap
    // beside it or an address the link path refuses opens nothing.
    void biographyLinks_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QPointF>("move");
        QTest::addColumn<bool>("onLink");
        QTest::addColumn<QStringList>("opened");
        QTest::addRow("tap") << "http://fans.test/" << QPointF() << true
                             << QStringList {"http://fans.test/"};
        QTest::addRow("drag") << "http://fans.test/" << QPointF(0, 40) << true << QStringList {};
        QTest::addRow("beside the link")
            << "http://fans.test/" << QPointF() << false << QStringList {};
        // The link is still found in the text; the refusal is expected when it is tapped, so
        // nothing reaches the opened list.
        QTest::addRow("refused address")
            << "file:///etc/passwd" << QPointF() << true << QStringList {};
    }
    void biographyLinks()
    {
        QFETCH(QString, href);
        QFETCH(QPointF, move);
        QFETCH(bool, onLink);
        QFETCH(QStringList, opened);
        QString text = BIO_TEXT;
        text.replace("http://fans.test/", href);
        Model *model = loadStore({{"navigationBarTitle", "Biography"},
                                  {"biographyTextURL", writeText("bio.html", text)}});
        QVERIFY(model);
        auto *page = addPage<BioPage>(model, "biography");
        QVERIFY(m_fx->store.loadContent());
        TextField *field = page->textField();
        QVERIFY(field);
        QCOMPARE(field->links(), QStringList {href});
        // The first point of the field on the link, or the first one left of the link's line.
        QPointF at;
        // Scans the field in steps of 2 until a point lies on a link, so the test does not depend
        // on font metrics. The hit is moved 4 right and 3 down to get off the link's edge, which
        // also makes the point non-null and ends the outer loop.
        for (qreal y = 0; y < field->height() && at.isNull(); y += 2) {
            for (qreal x = 0; x < field->width(); x += 2) {
                if (!field->linkAt({x, y}).isEmpty()) {
                    at = QPointF(x + 4, y + 3);
                    break;
                }
            }
        }
        QVERIFY(!at.isNull());
        // Keeps x but goes up to the top of the field, above the second paragraph that holds the
        // link.
        if (!onLink)
            at.setY(2);
        const QPointF scene = field->mapToScene(at);
        // A null move means a plain tap, released where it was pressed. The drag row moves 40 down
        // before the release, which must cancel the opening.
        m_fx->touch.press(scene);
        if (!move.isNull())
            m_fx->touch.move(scene + move);
        m_fx->touch.release(scene + move);
        QStringList seen;
        for (const QUrl &url : std::as_const(m_fx->opened))
            seen << url.toString();
        QCOMPARE(seen, opened);
    }

    void sites_data()
    {
        QTest::addColumn<QVariantList>("descriptions");
        QTest::addColumn<QStringList>("titles");
        const auto site = [](const char *title, const char *link) {
            return QVariantMap {{"title", title}, {"link", link}};
        };
        // Just the first letter of a word changes: "eShop" becomes "EShop", and the double space
        // in "tour  dates" is kept.
        QTest::addRow("module order, words capitalised")
            << QVariantList {site("official fan club", "http://fans.test/"),
                             site("eShop", "http://shop.test/"),
                             site("tour  dates", "http://tour.test/")}
            << QStringList {"Official Fan Club", "EShop", "Tour  Dates"};
        QTest::addRow("no descriptions") << QVariantList() << QStringList();
    }

    void sites()
    {
        QFETCH(QVariantList, descriptions);
        QFETCH(QStringList, titles);
        QVariantMap module {{"navigationBarTitle", "Sites"}};
        // For the empty row the key is left out altogether, so the page has to cope with a module
        // that has no descriptions.
        if (!descriptions.isEmpty())
            module.insert("descriptions", descriptions);
        Model *model = loadStore({}, module);
        QVERIFY(model);
        auto *page = addPage<SitesPage>(model, "sites");

        QStringList shown;
        QStringList links;
        for (View *view : listed(page)) {
            auto *item = qobject_cast<SitesItem *>(view);
            QVERIFY(item);
            QVERIFY(item->arrow());
            shown << item->titleField()->text();
            links << item->link();
        }
        QCOMPARE(shown, titles);

        // Taps the items from top to bottom at half their height. The opened addresses must then
        // match the items' links in the same order; with no items both lists are empty.
        for (View *view : listed(page)) {
            const QPointF at = view->mapToScene(QPointF(100, view->height() / 2));
            m_fx->touch.press(at);
            m_fx->touch.release(at);
        }
        QStringList opened;
        for (const QUrl &url : std::as_const(m_fx->opened))
            opened << url.toString();
        QCOMPARE(opened, links);
    }
};

QTEST_MAIN(TestBioSites)
#include "tst_biosites.moc"
