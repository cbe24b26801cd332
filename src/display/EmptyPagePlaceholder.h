#pragma once

#include "platform/View.h"

class Model;
class TextField;

// The picture and caption a list page shows when it has nothing to list. It has the page's
// size; the page adds it over its list and shows or hides it.
class EmptyPagePlaceholder : public View
{
    Q_OBJECT

public:
    // The store's app module gives the caption its colours; without a store they are black.
    EmptyPagePlaceholder(const Model *model, View *picture, const QString &firstLine = {},
                         const QString &secondLine = {}, View *parent = nullptr);

    [[nodiscard]] View *picture() const { return m_picture; }
    [[nodiscard]] TextField *firstLine() const { return m_firstLine; }
    [[nodiscard]] TextField *secondLine() const { return m_secondLine; }

private:
    View *m_picture = nullptr;
    TextField *m_firstLine = nullptr;
    TextField *m_secondLine = nullptr;
};
