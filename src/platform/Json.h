#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QString>

// JSON as the content server and the outside services write it: raw line breaks may stand
// inside strings and are kept as part of the value.
namespace Json {

// Lists and records nested deeper than this are refused like text that is not JSON: no answer
// or module needs more than a handful of levels, and every reader of the tree (Qt's parser,
// the conversion to variants) recurses once per level, so a deep document could exhaust a
// small thread stack.
inline constexpr int MAX_DEPTH = 64;

// A null document and a message in error when the text is not JSON or nests deeper than
// maxDepth.
QJsonDocument parse(const QByteArray &text, QString *error = nullptr, int maxDepth = MAX_DEPTH);

// Whether the text's lists and records nest deeper than maxDepth, found by one pass over its
// bytes without parsing (brackets inside strings do not count).
[[nodiscard]] bool nestsDeeperThan(QByteArrayView text, int maxDepth);

// JSON text in which every character outside US-ASCII is a \u escape and slashes are escaped,
// so it survives being written as US-ASCII.
QByteArray toAscii(const QJsonDocument &document);

} // namespace Json
