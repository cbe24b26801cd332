/*
 * Exercises a queue that loads items from local files and HTTP, checking what each item ends up
 * holding and which signals it and its queue emit. A typical test builds items, appends them,
 * attaches signal spies, calls start() and then spins the event loop until completed arrives, so
 * loads run while the test waits. The local files are written anew before each test, because some
 * tests overwrite them. HTTP cases talk to an in-process server that is told per path how to
 * misbehave. Tests with a decoder also track the thread it runs on or how often it is called,
 * using atomics or semaphores that reach across to the worker.
 */
#include "FaultServer.h"
#include "TestSupport.h"
#include "platform/LoaderQueue.h"

#include <QNetworkAccessManager>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

// Lets QTest::addColumn and QFETCH carry the enum through QVariant in httpOutcomes. The macro has
// to stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(FaultServer::Fault)

namespace {

// The path doubles as the item's name, which is why tests can look an item up with
// getLoader(path("a.txt")). Two items made from the same path therefore share a name. The item
// starts without a parent, and tests delete only those they have released from a queue.
LoaderItem *fileItem(const QString &path, LoaderItem::Kind kind = LoaderItem::Kind::Text)
{
    return new LoaderItem(kind, QUrl::fromLocalFile(path), path);
}

} // namespace

class TestLoaderQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. That matters
    // because sameFileIsLoadedOncePerRun overwrites b.png and decodedOnAWorker overwrites a.txt,
    // while the directory itself is kept for the whole run.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // "café" in UTF-8: 4 characters but 5 bytes, and the decoder tests below expect that 5.
        writeFile(QStringLiteral("a.txt"), "caf\xc3\xa9");
        writeFile(QStringLiteral("b.png"), TestSupport::png({3, 2}, Qt::red));
        // The explicit length is needed because the first byte is NUL; built from the bare
        // literal, the array would be empty.
        writeFile(QStringLiteral("c.bin"), QByteArray("\x00\x01\x02", 3));
    }

    void loadsFilesAndSkipsFailures()
    {
        // Five items share two slots and two of them fail, so completed arrives only if a failed
        // item frees its slot just as a loaded one does.
        LoaderQueue queue(QStringLiteral("files"), 2);
        auto *text = fileItem(path("a.txt"));
        auto *image = fileItem(path("b.png"), LoaderItem::Kind::Image);
        auto *missing = fileItem(path("nothing.txt"));
        // The file exists and can be read, but its text does not decode as a picture, so this
        // failure comes from a later stage than that of the missing file.
        auto *notPicture = fileItem(path("a.txt"), LoaderItem::Kind::Image);
        auto *bytes = fileItem(path("c.bin"), LoaderItem::Kind::Bytes);
        for (auto *item : {text, image, missing, notPicture, bytes})
            queue.append(item);
        QSignalSpy itemDone(text, &LoaderItem::completed);
        QSignalSpy failed(&queue, &LoaderQueue::itemFailed);
        QSignalSpy completed(&queue, &LoaderQueue::completed);

        queue.start();
        QVERIFY(completed.wait(5000));
        QCOMPARE(completed.size(), 1);
        QCOMPARE(itemDone.size(), 1);
        QCOMPARE(text->text(), QStringLiteral("caf\u00e9"));
        QCOMPARE(image->image().size(), QSize(3, 2));
        QCOMPARE(bytes->content(), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(failed.size(), 2);
        QVERIFY(missing->hasFailed());
        QVERIFY(notPicture->hasFailed());
        QVERIFY(notPicture->image().isNull());
        // Lookup by name finds the first item of that name.
        QCOMPARE(queue.getLoader(path("a.txt")), text);
        QCOMPARE(queue.getLoader(QStringLiteral("none")), nullptr);
    }

    void respectsParallelLimit()
    {
        LoaderQueue queue(QStringLiteral("limited"), 3);
        // Seven items against a limit of 3, so that a queue ignoring the limit would show up as a
        // higher count.
        for (int i = 0; i < 7; ++i)
            queue.append(fileItem(path("a.txt")));
        int maxLoading = 0;
        auto countLoading = [&] {
            int loading = 0;
            for (auto *item : queue.items())
                loading += item->state() == LoaderItem::State::Loading;
            maxLoading = qMax(maxLoading, loading);
        };
        // Samples at each completion, when a freed slot is being refilled. The exact comparison
        // with 3 at the end fails both if the limit is exceeded and if it is never reached.
        connect(&queue, &LoaderQueue::itemCompleted, this, countLoading);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        // Samples once more before the event loop has run, as the lambda is otherwise called only
        // when an item completes.
        countLoading();
        QVERIFY(completed.wait(5000));
        QCOMPARE(maxLoading, 3);
    }

    void emptyQueueCompletesLater()
    {
        LoaderQueue queue(QStringLiteral("empty"), 1);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        // Nothing may be emitted from inside start(), so that a caller who connects right after it
        // still hears the end of an empty run.
        QCOMPARE(completed.size(), 0);
        QVERIFY(completed.wait(1000));
    }

    void itemAppendedWhileRunningIsLoaded()
    {
        LoaderQueue queue(QStringLiteral("late"), 1);
        queue.append(fileItem(path("a.txt")));
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        auto *late = fileItem(path("c.bin"), LoaderItem::Kind::Bytes);
        // The only slot is taken by the first item and the event loop has not run since start(),
        // so this append lands in the middle of the run. The single completed signal has to wait
        // for both items.
        queue.append(late);
        QVERIFY(completed.wait(5000));
        QVERIFY(late->isLoaded());
        QCOMPARE(completed.size(), 1);
    }

    // A long-lived queue lets go of what ended: the item leaves it, the next of its name is the
    // one found, and the items after it still load.
    void releasedItemsLeaveTheQueue()
    {
        // With one slot the items load one after another, so the first is released while the other
        // two are still waiting.
        LoaderQueue queue(QStringLiteral("release"), 1);
        auto *first = fileItem(path("a.txt"));
        auto *second = fileItem(path("c.bin"), LoaderItem::Kind::Bytes);
        // Has the first item's name but is a separate object, so a lookup can find it only once
        // the first has left the queue.
        auto *third = new LoaderItem(LoaderItem::Kind::Text, QUrl::fromLocalFile(path("a.txt")),
                                     first->name());
        for (LoaderItem *item : {first, second, third})
            queue.append(item);
        std::unique_ptr<LoaderItem> released;
        // Releases the item from within its own completed signal. It is only stored here, not
        // deleted, because it is still emitting; the unique_ptr deletes it at the end of the test.
        connect(first, &LoaderItem::completed, &queue, [&](LoaderItem *item) {
            queue.release(item);
            released.reset(item);
        });
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        QVERIFY(completed.wait(5000));
        QCOMPARE(released.get(), first);
        QVERIFY(!first->parent());
        QCOMPARE(queue.items(), QList<LoaderItem *>({second, third}));
        QCOMPARE(queue.getLoader(first->name()), third);
        QVERIFY(second->isLoaded() && third->isLoaded());
        queue.release(second); // any ended item, also after the queue completed
        QCOMPARE(queue.items(), QList<LoaderItem *> {third});
        // Release hands the item back without a parent, so the caller has to delete it.
        delete second;
    }

    // Many rows show one picture: in a run its file is read and decoded once, every item
    // hears its own end, and the next run reads the file afresh.
    void sameFileIsLoadedOncePerRun()
    {
        LoaderQueue queue(QStringLiteral("shared"), 2);
        QList<LoaderItem *> pictures;
        for (int i = 0; i < 5; ++i)
            pictures.append(fileItem(path("b.png"), LoaderItem::Kind::Image));
        auto *text = fileItem(path("a.txt"));
        auto *missing = fileItem(path("nothing.png"), LoaderItem::Kind::Image);
        auto *missingAgain = fileItem(path("nothing.png"), LoaderItem::Kind::Image);
        for (LoaderItem *item : pictures)
            queue.append(item);
        for (LoaderItem *item : {text, missing, missingAgain})
            queue.append(item);
        // Written over once the first picture is in: the later ones must not read it again.
        connect(pictures.first(), &LoaderItem::completed, this,
                [this] { writeFile(QStringLiteral("b.png"), "not a picture any more"); });
        QSignalSpy itemDone(&queue, &LoaderQueue::itemCompleted);
        QSignalSpy itemFailed(&queue, &LoaderQueue::itemFailed);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        // Collects the items in the order they report, so that comparing with the list of pictures
        // checks both that each reported once and that they did so in the order of appending.
        QList<LoaderItem *> heard;
        for (LoaderItem *item : pictures)
            connect(item, &LoaderItem::completed, this, [&](LoaderItem *it) { heard.append(it); });

        queue.start();
        QVERIFY(completed.wait(5000));
        QCOMPARE(completed.size(), 1);
        // Five pictures and the text; the two missing files are counted as failures instead.
        QCOMPARE(itemDone.size(), 6);
        QCOMPARE(itemFailed.size(), 2);
        QCOMPARE(heard, pictures);
        for (LoaderItem *item : pictures) {
            QVERIFY(item->isLoaded());
            QCOMPARE(item->image().size(), QSize(3, 2));
            // QImage shares its pixels between copies and constBits() does not detach, so equal
            // pointers show that the items hold one decoded picture rather than five equal ones.
            QCOMPARE(item->image().constBits(), pictures.first()->image().constBits());
        }
        QCOMPARE(text->text(), QStringLiteral("caf\u00e9"));
        QVERIFY(missing->hasFailed() && missingAgain->hasFailed());
        QCOMPARE(missingAgain->errorString(), missing->errorString());

        // b.png holds plain text by now, so this item can load only if the picture survived from
        // the first run. Its failure shows that a new run reads the file again.
        auto *later = fileItem(path("b.png"), LoaderItem::Kind::Image);
        queue.append(later);
        queue.start();
        QVERIFY(completed.wait(5000));
        QVERIFY(later->hasFailed());
    }

    // A decoder runs on a worker; a prefetched file is decoded once unless it changed before
    // its load ran.
    void decodedOnAWorker_data()
    {
        QTest::addColumn<bool>("prefetch");
        QTest::addColumn<QByteArray>("changedTo"); // empty: the file stays as it was
        QTest::addColumn<QString>("decoded");
        QTest::addColumn<int>("decodes");
        // The decoder returns the text, a colon and the byte count, so the five bytes of a.txt
        // give "café:5".
        QTest::addRow("loaded, then decoded") << false << QByteArray() << "caf\u00e9:5" << 1;
        QTest::addRow("prefetched, unchanged") << true << QByteArray() << "caf\u00e9:5" << 1;
        // Two decodes: one for the prefetch of the old content, one for the load that finds the
        // file changed.
        QTest::addRow("prefetched, then replaced")
            << true << QByteArray("fresh bytes") << "fresh bytes:11" << 2;
        // QByteArray("") is empty but not null, so the isNull() check in the test still writes it
        // and the file shrinks to zero bytes. A null array, as in the first rows, leaves the file
        // alone.
        QTest::addRow("prefetched, then emptied") << true << QByteArray("") << ":0" << 2;
    }

    void decodedOnAWorker()
    {
        QFETCH(bool, prefetch);
        QFETCH(QByteArray, changedTo);
        QFETCH(QString, decoded);
        QFETCH(int, decodes);
        // Counter and flag are written on a worker while the test polls them, hence atomic. They
        // are shared by value with the decoder so that they outlive the test function if a failed
        // check returns early while the decoder is still running.
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto onMain = std::make_shared<std::atomic<bool>>(false);
        QThread *main = QThread::currentThread();
        auto *item = fileItem(path("a.txt"));
        item->setDecoder([calls, onMain, main](const QByteArray &content) {
            ++*calls;
            if (QThread::currentThread() == main)
                *onMain = true;
            return QVariant(QString::fromUtf8(content) + u':' + QString::number(content.size()));
        });
        if (prefetch) {
            item->prefetch();
            // The decoder gets the content as its argument, so once it has been called the early
            // read is over. Changing the file before that would make the expected number of
            // decodes a matter of timing.
            QTRY_COMPARE(calls->load(), 1);
        }
        if (!changedTo.isNull())
            writeFile(QStringLiteral("a.txt"), changedTo);
        LoaderQueue queue(QStringLiteral("decoded"), 1);
        queue.append(item);
        QSignalSpy done(item, &LoaderItem::completed);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        QVERIFY(completed.wait(5000));
        QCOMPARE(done.size(), 1);
        QCOMPARE(item->decoded().toString(), decoded);
        // The raw bytes stay available next to the decoded value, and they have to be those of the
        // file as it was at load time.
        QCOMPARE(item->content(), changedTo.isNull() ? QByteArray("caf\xc3\xa9") : changedTo);
        QCOMPARE(calls->load(), decodes);
        QVERIFY(!*onMain);
    }

    // The pool busy with other work before the early read could begin: the load decodes on
    // its own thread rather than wait.
    void decodedWhenThePoolIsBusy()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        // With a single thread, one blocked job is enough to keep whatever else is queued in the
        // pool from starting.
        pool->setMaxThreadCount(1);
        QSemaphore busy;
        // The semaphore starts at zero, so this job holds the thread until busy.release() below.
        pool->start([&busy] { busy.acquire(); });
        QThread *main = QThread::currentThread();
        bool onMain = false;
        auto *item = fileItem(path("a.txt"));
        item->setDecoder([&onMain, main](const QByteArray &content) {
            onMain = QThread::currentThread() == main;
            return QVariant(content.size());
        });
        item->prefetch();
        LoaderQueue queue(QStringLiteral("decoded"), 1);
        queue.append(item);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        // The result is kept and checked only after the cleanup. QVERIFY returns on failure, which
        // would leave the job waiting on a destroyed semaphore and the pool limited to one thread
        // for later tests.
        const bool done = completed.wait(5000);
        busy.release();
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
        QVERIFY(done);
        QCOMPARE(item->decoded().toInt(), 5);
        QVERIFY(onMain);
    }

    // A load that fails ends as one without a decoder would; one cancelled while its decoder
    // runs hears nothing.
    void decoderFailuresAndCancel()
    {
        // The gate holds a decoder in the middle of its work, and the other semaphore tells the
        // test that it got there. Both are shared with the decoder because it may still be running
        // on a worker when the test returns.
        auto gate = std::make_shared<QSemaphore>();
        auto started = std::make_shared<QSemaphore>();
        const auto decoder = [gate, started](const QByteArray &content) {
            started->release();
            gate->acquire();
            return QVariant(content.size());
        };
        auto *missing = fileItem(path("nothing.txt"));
        missing->setDecoder(decoder);
        missing->prefetch();
        auto *cancelled = fileItem(path("a.txt"));
        cancelled->setDecoder(decoder);
        LoaderQueue queue(QStringLiteral("decoded"), 2);
        queue.append(missing);
        queue.append(cancelled);
        QSignalSpy failed(missing, &LoaderItem::failed);
        QSignalSpy done(cancelled, &LoaderItem::completed);
        queue.start();
        QVERIFY(failed.wait(5000));
        QVERIFY(missing->decoded().isNull());
        // Exactly one start: the decoder of the cancelled item, now held at the gate. The missing
        // file had no content to decode, although it was prefetched with the same decoder.
        QTRY_COMPARE(started->available(), 1);
        cancelled->cancel();
        // Lets the decoder return its value after the cancel; that late result has to be dropped.
        gate->release();
        // Spins the event loop so that a signal sent late from the worker would be delivered
        // before the checks.
        QTest::qWait(50);
        QCOMPARE(done.size(), 0);
        QVERIFY(cancelled->decoded().isNull());
    }

    void cancelIsSilent()
    {
        FaultServer server;
        server.setFault(QStringLiteral("/slow"), FaultServer::Fault::Stall);
        // One slot, which the stalled request keeps, so the cancel meets one item that is loading
        // and one that is still waiting.
        LoaderQueue queue(QStringLiteral("cancelled"), 1);
        auto *slow = new LoaderItem(LoaderItem::Kind::Bytes, QUrl(server.baseUrl() + "slow"),
                                    QStringLiteral("slow"));
        auto *pending = fileItem(path("a.txt"));
        queue.append(slow);
        queue.append(pending);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        QSignalSpy failed(&queue, &LoaderQueue::itemFailed);
        queue.start();
        // Waits until the request has reached the server; otherwise the cancel might come before
        // anything was sent.
        QTRY_COMPARE(server.requests(QStringLiteral("/slow")), 1);
        queue.cancel();
        QTest::qWait(100);
        QCOMPARE(completed.size(), 0);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(slow->state(), LoaderItem::State::Cancelled);
        QCOMPARE(pending->state(), LoaderItem::State::Cancelled);
    }

    // Only a complete 200 reply counts as loaded. A reply that breaks off or falls short is a
    // failure even though part of the body has arrived.
    void httpOutcomes_data()
    {
        QTest::addColumn<FaultServer::Fault>("fault");
        QTest::addColumn<bool>("loaded");
        QTest::addRow("200") << FaultServer::Fault::None << true;
        QTest::addRow("500") << FaultServer::Fault::ServerError << false;
        QTest::addRow("reset mid-body") << FaultServer::Fault::ResetMidBody << false;
        QTest::addRow("short of Content-Length") << FaultServer::Fault::Truncated << false;
        QTest::addRow("one byte short") << FaultServer::Fault::OneByteShort << false;
        QTest::addRow("3xx") << FaultServer::Fault::MultipleChoices << false;
        QTest::addRow("stall") << FaultServer::Fault::Stall << false;
        QTest::addRow("trickle") << FaultServer::Fault::Trickle << false;
    }
    void httpOutcomes()
    {
        QFETCH(FaultServer::Fault, fault);
        QFETCH(bool, loaded);
        FaultServer server;
        const QByteArray body(400, 'x');
        server.setFault(QStringLiteral("/file"), fault, body);
        // Declared before the queue that is given a pointer to it, so it is destroyed after the
        // queue.
        QNetworkAccessManager network;
        LoaderQueue queue(QStringLiteral("http"), 2, &network);
        auto *item = new LoaderItem(LoaderItem::Kind::Bytes, QUrl(server.baseUrl() + "file"),
                                    QStringLiteral("file"));
        // Needed by the stalled and trickling rows: they have to fail by timeout well within the
        // 5000 ms that the test waits.
        item->setTimeout(400);
        queue.append(item);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        QVERIFY(completed.wait(5000));
        QCOMPARE(item->isLoaded(), loaded);
        QCOMPARE(item->hasFailed(), !loaded);
        // A failed item keeps no partial body: its content is empty even if bytes had come in.
        QCOMPARE(item->content(), loaded ? body : QByteArray());
    }

    // The limit is inclusive: 4096 bytes load and 4097 fail, over HTTP and from a file alike.
    void oversizedLoadsFail_data()
    {
        QTest::addColumn<bool>("http");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("loaded");
        QTest::addRow("http at the limit") << true << 4096 << true;
        QTest::addRow("http over the limit") << true << 4097 << false;
        // The 4 is a marker rather than a byte count; the test turns it into 4 << 20, that is
        // 4194304 bytes.
        QTest::addRow("http far over the limit") << true << 4 << false;
        QTest::addRow("file at the limit") << false << 4096 << true;
        QTest::addRow("file over the limit") << false << 4097 << false;
    }
    void oversizedLoadsFail()
    {
        QFETCH(bool, http);
        QFETCH(int, size);
        QFETCH(bool, loaded);
        // "far over": a body of 4 MiB against the same limit.
        const QByteArray body(size == 4 ? 4 << 20 : size, 'x');
        FaultServer server;
        server.setFault(QStringLiteral("/big"), FaultServer::Fault::None, body);
        writeFile(QStringLiteral("big"), body);
        LoaderQueue queue(QStringLiteral("limits"), 1);
        auto *item = new LoaderItem(LoaderItem::Kind::Bytes,
                                    http ? QUrl(server.baseUrl() + "big")
                                         : QUrl::fromLocalFile(path("big")),
                                    QStringLiteral("big"));
        item->setMaxBytes(4096);
        queue.append(item);
        QSignalSpy completed(&queue, &LoaderQueue::completed);
        queue.start();
        QVERIFY(completed.wait(5000));
        QCOMPARE(item->isLoaded(), loaded);
        // The expected text is 22 characters long, so anything that follows it in the message is
        // ignored. A loaded item has an empty error string, which left() leaves empty.
        QCOMPARE(item->errorString().left(22),
                 loaded ? QString() : QStringLiteral("larger than 4096 bytes"));
        // The size it showed: the declared length, as the server sends one.
        QCOMPARE(item->oversize(), loaded ? 0 : body.size());
    }

    void refusedConnectionFails()
    {
        // Started only to obtain an address that is then closed, so the connection goes to a port
        // where nothing listens any more. The URL is read while the server is still open.
        FaultServer closed;
        const QString url = closed.baseUrl();
        closed.close();
        LoaderQueue queue(QStringLiteral("refused"), 1);
        auto *item = new LoaderItem(LoaderItem::Kind::Text, QUrl(url + "x"), QStringLiteral("x"));
        queue.append(item);
        QSignalSpy failed(item, &LoaderItem::failed);
        queue.start();
        QVERIFY(failed.wait(5000));
    }

private:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Opening with WriteOnly truncates, so a shorter text fully replaces an older file, and the
    // file is closed when the function returns. A failing QVERIFY leaves only this helper: the
    // test is marked as failed, but its caller runs on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Lives as long as the test object, so all tests share one directory, which is removed with
    // its files at the end.
    QTemporaryDir m_dir;
};

// Creates a QCoreApplication, which gives the tests their event loop; QImage needs no GUI
// application. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestLoaderQueue)
#include "tst_loaderqueue.moc"
