#include "model/services/HtmlText.h"

#include <cstddef>
#include <cstdint>

// A post's HTML as rows show it: every link range lies within the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html
        = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const HtmlText::Text text = HtmlText::read(html);
    for (const PostLink &link : text.links) {
        if (link.start < 0 || link.length <= 0 || link.start + link.length > text.text.size())
            __builtin_trap();
    }
    return 0;
}
