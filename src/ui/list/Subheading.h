/*
 * Pairs a title with a bar sized to fit it; both exist once the constructor returns, so the
 * accessors then give non-null pointers.
 */
#pragma once

#include "platform/View.h"

class Shape;
class TextField;

// A grey, untappable section heading.
class Subheading : public View
{
    Q_OBJECT

public:
    explicit Subheading(const QString &title, View *parent = nullptr);

    [[nodiscard]] TextField *titleField() const { return m_titleField; }
    [[nodiscard]] Shape *background() const { return m_bg; }

private:
    TextField *m_titleField = nullptr;
    Shape *m_bg = nullptr;
};
