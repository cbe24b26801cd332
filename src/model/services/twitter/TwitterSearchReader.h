#pragma once

#include <QByteArray>
#include <QVariantList>

#include <optional>

// Reads the search service's answer: the records of its top-level `results` list, numbers
// exact (tweet ids pass 2^53).
class TwitterSearchReader
{
public:
    // Nothing when the body is not JSON or holds no `results` list: the service answers its
    // errors that way, and such an answer is no content.
    [[nodiscard]] static std::optional<QVariantList> results(const QByteArray &body);
};
