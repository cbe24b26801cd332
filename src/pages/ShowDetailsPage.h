#pragma once

#include "pages/abstract/ScrollablePage.h"

#include <map>
#include <memory>

class ShowDetailsContainer;

// Date, venue, address, description and links of one show. Each show's rows are built on its
// first visit and kept for every later one.
class ShowDetailsPage : public ScrollablePage
{
    Q_OBJECT

public:
    ShowDetailsPage(Model *model, Controller *controller, const QString &pageName,
                    quint32 index = 0);
    ~ShowDetailsPage() override;

    // params: the Show chosen in the list.
    void inject(const QVariant &params) override;

    // The rows shown now; null before any show was chosen.
    [[nodiscard]] ShowDetailsContainer *current() const { return m_current; }

private:
    ShowDetailsContainer *containerFor(const QVariant &params);

    std::map<QString, std::unique_ptr<ShowDetailsContainer>> m_containers;
    ShowDetailsContainer *m_current = nullptr;
};
