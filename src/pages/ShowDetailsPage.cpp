#include "pages/ShowDetailsPage.h"

#include "display/ShowDetailsContainer.h"
#include "model/shows/Show.h"

ShowDetailsPage::ShowDetailsPage(Model *model, Controller *controller, const QString &pageName,
                                 quint32 index)
    : ScrollablePage(model, controller, pageName, index)
{
}

// The containers delete their rows before the page's views go.
ShowDetailsPage::~ShowDetailsPage() = default;

void ShowDetailsPage::inject(const QVariant &params)
{
    ScrollablePage::inject(params);
    // Kept rows leave the list before it is cleared, which would delete them.
    if (m_current) {
        for (View *row : m_current->listItems())
            scrollArea()->removeChild(row);
    }
    clearList();
    m_current = containerFor(params);
    if (!m_current)
        return;
    for (View *row : m_current->listItems())
        addToList(row);
}

ShowDetailsContainer *ShowDetailsPage::containerFor(const QVariant &params)
{
    if (!params.canConvert<Show>())
        return nullptr;
    const Show show = params.value<Show>();
    auto &slot = m_containers[show.showID()];
    if (!slot)
        slot = std::make_unique<ShowDetailsContainer>(show, model(), controller());
    return slot.get();
}
