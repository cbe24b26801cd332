#pragma once

#include "platform/LoaderQueue.h"

#include <memory>

// A loader queue that may be replaced from inside one of its own signals: the old one is
// cancelled at once and deleted once control is back in the event loop.
struct DeferredQueueDelete
{
    void operator()(LoaderQueue *queue) const
    {
        queue->cancel();
        queue->disconnect();
        queue->deleteLater();
    }
};

using QueuePtr = std::unique_ptr<LoaderQueue, DeferredQueueDelete>;
