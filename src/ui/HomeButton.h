#pragma once

#include "ui/GenericButton.h"

#include <QSizeF>

class DynamicImage;
class Controller;
class Model;

// A home-page button: the target module's picture, swapped for its highlighted picture while a
// touch is on it. Its size is the size of its pictures; it draws no text.
class HomeButton : public GenericButton
{
    Q_OBJECT

public:
    // The size a home page's spacers and layout start from, before any button is measured.
    static constexpr QSizeF DEFAULT_SIZE {106, 90};

    HomeButton(const QString &section, Model *model, Controller *controller,
               View *parent = nullptr);

    const QString section;

    [[nodiscard]] DynamicImage *normalImage() const { return m_normal; }
    [[nodiscard]] DynamicImage *highlightedImage() const { return m_highlighted; }

protected:
    void clickHandler(QPointF stagePos) override;
    void overHandler() override;
    void outHandler() override;

private:
    void setHighlighted(bool highlighted);

    Model *m_model = nullptr;
    Controller *m_controller = nullptr;
    DynamicImage *m_normal = nullptr;
    DynamicImage *m_highlighted = nullptr;
};
