#pragma once

#include "model/services/PostRecord.h"

#include <QString>

// A post's HTML as the text a row shows: paragraphs and line breaks become line breaks, links
// keep their place in the text and their http(s) target, entities are decoded, and everything
// else (scripts, styles, pictures, frames, any other tag) is dropped, so nothing of it is loaded
// or run.
class HtmlText
{
public:
    struct Text
    {
        QString text;
        QList<PostLink> links;
    };

    [[nodiscard]] static Text read(const QString &html);
};
