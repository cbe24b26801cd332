/*
 * Builds a lyrics page over a temporary store of four tracks and reads back what it displays.
 * init() makes a fresh fixture for each test; build() writes the files and track records, creates
 * the page and starts the content load, after which open() navigates over the bus and shown()
 * reads the text field's document. Files are read after the content is there, so tests wait on
 * loadIndex() or shownField() before they compare. Only the tag rewrite in prepare() is checked
 * without a page.
 */
#include "MusicFixture.h"
#include "TestSupport.h"

#include "pages/SongLyricsPage.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "utils/ResizeUtil.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestLyrics : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls this before it constructs the application object, the last point at which the
    // choice of platform plugin can still take effect.
    static void initMain() { TestSupport::prepareOffscreen(); }

private:
    std::unique_ptr<MusicFixture> m_store;
    // Set by build() and attached to the fixture's stage; use it only after build() in the same
    // test.
    SongLyricsPage *m_page = nullptr;

    // Tracks 1 (two bold passages), 2 (four slashes), 3 (no file), 4 (no lyrics).
    void build(const std::function<void()> &onContent = {})
    {
        using F = MusicFixture;
        m_store->writeAssetFile("lyrics/1.html",
                                "<p><strong>Verse</strong> one, <strong>chorus</strong> two</p>");
        m_store->writeAssetFile("lyrics/2.html", "<p>Second song</p>");
        m_store->write(QVariantList {1, 2, 3, 4}, {},
                       {{"QXTrack[1]", F::track("One", {}, "qxconfig:///lyrics/1.html")},
                        {"QXTrack[2]", F::track("Two", {}, "qxconfig:////lyrics/2.html")},
                        {"QXTrack[3]", F::track("Three", {}, "qxconfig:///lyrics/missing.html")},
                        {"QXTrack[4]", F::track("Four", {}, "")}});
        m_store->loadStore();
        m_page
            = new SongLyricsPage(m_store->store.get(), &m_store->bus, QStringLiteral("songLyrics"));
        m_store->stage.root()->addChild(m_page);
        // The lambda holds onContent by reference, so the event has to arrive before build()
        // returns. The listener is therefore registered ahead of loadStoreContent().
        if (onContent)
            m_store->bus.listenOnce(Model::CONTENT_LOADED, this, [&](Event &) { onContent(); });
        m_store->loadStoreContent();
    }

    void open(int trackID)
    {
        // Leaving for another page first makes each open() a real change of page, even when the
        // lyrics page is already showing.
        m_store->bus.gotoPage(QStringLiteral("songDetails"), 0, QVariantMap {{"trackID", 0}});
        m_store->bus.gotoPage(QStringLiteral("songLyrics"), 0, QVariantMap {{"trackID", trackID}});
    }

    // The text of the page and the parts of it in bold.
    QPair<QString, QStringList> shown() const
    {
        const TextField *field = m_page->shownField();
        if (!field)
            return {};
        QStringList bold;
        // A fragment is a run of characters in one format. Track 1 gives four, "Verse", " one, ",
        // "chorus" and " two", of which the first and third are bold.
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                    bold << it.fragment().text();
            }
        }
        return {field->document()->toPlainText(), bold};
    }

private Q_SLOTS:
    void init()
    {
        ResizeUtil::setScreenSize(QSize(480, 800));
        m_store = std::make_unique<MusicFixture>();
    }
    void cleanup() { m_store.reset(); }

    void prepare_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The rows pin a case-sensitive swap of the bare characters strong> for b>, not a parse of
        // tags. The class attribute survives because a quote follows the word there.
        QTest::addRow("both tags") << "<strong>a</strong> b"
                                   << "<b>a</b> b";
        QTest::addRow("outside a tag too") << "strong> and strongest"
                                           << "b> and strongest";
        QTest::addRow("other text untouched") << "<p class=\"strong\">STRONG> <em>x</em></p>"
                                              << "<p class=\"strong\">STRONG> <em>x</em></p>";
    }
    void prepare()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(SongLyricsPage::prepare(html), expected);
    }

    void table()
    {
        build();
        // Three, not four: the track with an empty link gets no entry. The missing file still
        // counts as read, and its entry holds the UNAVAILABLE text.
        QTRY_COMPARE(m_page->loadIndex(), qsizetype(3));
        const QList<SongLyricsPage::Lyrics> &all = m_page->allLyrics();
        QCOMPARE(all.size(), qsizetype(3));
        QCOMPARE(all.at(0).trackID, 1);
        // Four slashes name the same file as three.
        QCOMPARE(all.at(1).link, m_store->settings().storageDir + "/assets/lyrics/2.html");
        QCOMPARE(all.at(2).display, SongLyricsPage::UNAVAILABLE);
    }

    void showing_data()
    {
        QTest::addColumn<QList<int>>("visits");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("bold");
        QTest::addRow("bold passages, plain text after each")
            << QList<int> {1} << "Verse one, chorus two" << QStringList {"Verse", "chorus"};
        QTest::addRow("A then B shows only B")
            << QList<int> {1, 2} << "Second song" << QStringList();
        QTest::addRow("unreadable file")
            << QList<int> {3} << SongLyricsPage::UNAVAILABLE << QStringList();
        QTest::addRow("a track without lyrics keeps the last shown")
            << QList<int> {2, 4} << "Second song" << QStringList();
    }
    void showing()
    {
        QFETCH(QList<int>, visits);
        QFETCH(QString, text);
        QFETCH(QStringList, bold);
        build();
        QTRY_COMPARE(m_page->loadIndex(), qsizetype(3));
        // No wait is needed between visits, as every file has been read by now.
        for (int track : std::as_const(visits))
            open(track);
        const auto [plain, boldParts] = shown();
        QCOMPARE(plain, text);
        QCOMPARE(boldParts, bold);
        // Exactly one, so repeated visits don't add the field twice.
        QCOMPARE(m_page->scrollArea()->children().count(m_page->shownField()), 1);
    }

    void shownOnceRead()
    {
        // Opened as soon as the content is there, before any file has been read.
        bool emptyAtFirst = false;
        build([&] {
            open(2);
            // Sampled inside the content event; after build() returns, a file could already have
            // been read.
            emptyAtFirst = m_page->loadIndex() == 0 && !m_page->shownField();
        });
        QVERIFY(emptyAtFirst);
        QTRY_VERIFY(m_page->shownField());
        QCOMPARE(shown().first, QStringLiteral("Second song"));
    }
};

QTEST_MAIN(TestLyrics)
#include "tst_lyrics.moc"
