/*
 * Runs small jobs through ClaimableTask and checks which thread does the work, how often it runs
 * and what the asker gets back. A pool limited to one thread makes the timing predictable:
 * blocking that thread keeps a task queued, and semaphores hold a running one at a known point.
 * Atomic counters record the runs, since the work may happen on the worker or on the asking
 * thread.
 */
#include "platform/ClaimableTask.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <stdexcept>
#include <thread>

// Work handed to a worker that the asking thread takes over when no worker has begun it.
class TestClaimableTask : public QObject
{
    Q_OBJECT

    enum When { Queued, Finished, Running };

private Q_SLOTS:
    void resultOnceWhoeverRuns_data()
    {
        QTest::addColumn<int>("when");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("onAsker");
        QTest::addRow("taken over before a worker began") << int(Queued) << false << true;
        QTest::addRow("finished on the worker") << int(Finished) << false << false;
        QTest::addRow("running on the worker when asked") << int(Running) << false << false;
        QTest::addRow("throws when taken over") << int(Queued) << true << true;
        QTest::addRow("throws on the worker") << int(Finished) << true << false;
        QTest::addRow("throws while the asker waits") << int(Running) << true << false;
    }
    void resultOnceWhoeverRuns()
    {
        QFETCH(int, when);
        QFETCH(bool, throws);
        QFETCH(bool, onAsker);
        // One thread, kept busy for the queued case, so that the task cannot begin there.
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        QSemaphore poolFree;
        QSemaphore began;
        QSemaphore proceed;
        // Occupies the sole worker until poolFree is released, which happens after the result has
        // been asked for.
        if (when == Queued)
            pool.start([&poolFree] { poolFree.acquire(); });
        std::atomic<int> runs {0};
        std::atomic<bool> ranOnAsker {false};
        QThread *asker = QThread::currentThread();
        // The work captures locals by reference, so the pool must be done with it before the
        // function ends.
        ClaimableTask<int> task([&]() -> int {
            ++runs;
            ranOnAsker = QThread::currentThread() == asker;
            began.release();
            if (when == Running)
                proceed.acquire();
            if (throws)
                throw std::runtime_error("broken");
            return 42;
        });
        task.start(&pool);
        std::thread releaser;
        // Polls instead of asking for the result, because asking could itself run work that no
        // worker has begun.
        if (when == Finished)
            QTRY_VERIFY(task.isFinished());
        if (when == Running) {
            // Returns once the worker is inside the work, where it stays blocked on proceed; the
            // two checks that follow therefore cannot race with it.
            began.acquire();
            QVERIFY(task.hasBegun());
            QVERIFY(!task.isFinished());
            // The asker is about to block in result(), so another thread has to let the work go
            // on. The delay of 100 ms gives the asker time to be waiting by then.
            releaser = std::thread([&proceed] {
                QThread::msleep(100);
                proceed.release();
            });
        }
        // Returns whether the work threw. In that case value is left as it was, which is why 0 is
        // expected below for the throwing rows.
        const auto ask = [&task](int *value) {
            try {
                *value = task.result();
                return false;
            } catch (const std::runtime_error &) {
                return true;
            }
        };
        int value = 0;
        const bool threw = ask(&value);
        // Destroying a std::thread that is still joinable ends the program, so it is joined before
        // any check can return.
        if (releaser.joinable())
            releaser.join();
        // Frees the worker to reach the queued entry of a task the asker has already run; the
        // count of 1 below shows that it did not run again.
        poolFree.release();
        pool.waitForDone();

        QCOMPARE(threw, throws);
        QCOMPARE(value, throws ? 0 : 42);
        QCOMPARE(runs.load(), 1);
        QCOMPARE(ranOnAsker.load(), onAsker);
        QVERIFY(task.isFinished());
        // Asked again: the same outcome, and the work does not run again.
        int again = 0;
        QCOMPARE(ask(&again), throws);
        QCOMPARE(again, value);
        QCOMPARE(runs.load(), 1);
    }

    // Claimed before any worker began it, the work never runs; once begun it cannot be claimed.
    void claimedWorkNeverRuns()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        QSemaphore poolFree;
        pool.start([&poolFree] { poolFree.acquire(); });
        std::atomic<int> runs {0};
        ClaimableTask<int> claimed([&runs] { return ++runs; });
        claimed.start(&pool);
        // A successful claim marks the task as begun and finished though its work never ran, and a
        // second claim fails.
        QVERIFY(claimed.claim());
        QVERIFY(claimed.hasBegun());
        QVERIFY(claimed.isFinished());
        QVERIFY(!claimed.claim());
        QVERIFY(!claimed.runUnlessClaimed());
        // The worker now gets its chance at the claimed task, so a count of 0 afterwards means it
        // was passed over.
        poolFree.release();
        pool.waitForDone();
        QCOMPARE(runs.load(), 0);

        // Here the worker is free and the pool is waited for, so the work is over before the claim
        // is tried. The shared counter goes from 0 to 1, the value take() returns.
        ClaimableTask<int> begun([&runs] { return ++runs; });
        begun.start(&pool);
        pool.waitForDone();
        QVERIFY(!begun.claim());
        QCOMPARE(begun.take(), 1);
    }

    // A result that cannot be copied is handed over whole.
    void takeHandsOverAMoveOnlyResult()
    {
        ClaimableTask<std::unique_ptr<QString>> task(
            [] { return std::make_unique<QString>(QStringLiteral("made")); });
        task.start();
        // A unique_ptr cannot be copied, so take() has to move the result out; which thread made
        // it does not matter here.
        const std::unique_ptr<QString> made = task.take();
        QVERIFY(made);
        QCOMPARE(*made, QStringLiteral("made"));
    }
};

QTEST_GUILESS_MAIN(TestClaimableTask)
#include "tst_claimabletask.moc"
