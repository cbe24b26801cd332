#pragma once

#include "events/Event.h"

#include <QList>

class BasePage;

// Announced by the page container once a page has been brought in.
class PageChangeEvent : public Event
{
public:
    static inline const EventType<PageChangeEvent> PAGE_CHANGE {QStringLiteral("pageChange")};

    PageChangeEvent(BasePage *currentPage, BasePage *lastPage, QList<BasePage *> history)
        : Event(PAGE_CHANGE),
          currentPage(currentPage),
          lastPage(lastPage),
          history(std::move(history))
    {
    }

    BasePage *currentPage = nullptr;
    BasePage *lastPage = nullptr;
    QList<BasePage *> history;
};
