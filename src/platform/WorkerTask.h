#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

// Work handed to a pool thread, and its result handed back to a thread with an event loop.
namespace WorkerTask {

// Runs work on the pool (the global one by default); the future holds its result.
template<typename T>
QFuture<T> run(std::function<T()> work, QThreadPool *pool = QThreadPool::globalInstance())
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// Calls done on the context's thread once the future has finished; nothing when the context
// goes first.
template<typename T>
void whenFinished(QObject *context, const QFuture<T> &future, std::function<void()> done)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done();
                     });
    watcher->setFuture(future);
}

// Runs work on the pool and hands its result to then on the context's thread.
template<typename T>
void runThen(QObject *context, std::function<T()> work, std::function<void(T)> then,
             QThreadPool *pool = QThreadPool::globalInstance())
{
    QFuture<T> future = run<T>(std::move(work), pool);
    whenFinished<T>(context, future,
                    [future, then = std::move(then)]() mutable { then(future.takeResult()); });
}

} // namespace WorkerTask
