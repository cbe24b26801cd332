#pragma once

#include "pages/abstract/ScrollablePage.h"

class DynamicImage;
class TextField;

// A picture of the artist above the formatted biography text, shown once the content store has
// loaded its content.
class BioPage : public ScrollablePage
{
    Q_OBJECT

public:
    BioPage(Model *model, Controller *controller, const QString &pageName, quint32 index = 0);

    // Null when the module names none (or no text).
    [[nodiscard]] DynamicImage *picture() const { return m_picture; }
    // Null until the content has loaded.
    [[nodiscard]] TextField *textField() const { return m_textField; }

private:
    void showContent();

    DynamicImage *m_picture = nullptr;
    TextField *m_textField = nullptr;
    QString m_text;
};
