#pragma once

#include "platform/View.h"

class Model;
class Spinner;

// The one "Loading..." screen, laid over a page while its network data is on the way.
class PageLoadingScreen : public View
{
    Q_OBJECT

public:
    static inline const QString LABEL = QStringLiteral("Loading...");
    // Label top and spinner centre, in pixels whatever the screen.
    static constexpr qreal LABEL_TOP = 180;
    static constexpr qreal SPINNER_TOP = 187;
    static constexpr qreal SPINNER_GAP = 3;

    explicit PageLoadingScreen(Model *model, View *parent = nullptr);

    [[nodiscard]] View *label() const { return m_label; }
    [[nodiscard]] Spinner *spinner() const { return m_spinner; }

private:
    View *m_label = nullptr;
    Spinner *m_spinner = nullptr;
};
