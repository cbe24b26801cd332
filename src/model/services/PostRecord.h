#pragma once

#include <QList>
#include <QString>

// A link inside a post's text: the characters [start, start + length) of the text open url.
struct PostLink
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString url;
};

// One post of a timeline, whatever service wrote it.
struct PostRecord
{
    // What one page of a timeline holds: no answer builds more rows than that.
    static constexpr qsizetype MAX_PER_ANSWER = 100;

    // As the service wrote it, every digit kept.
    QString id;
    // The name a row shows.
    QString author;
    // Plain text, line breaks as '\n'; nothing in it loads anything.
    QString text;
    QList<PostLink> links;
    // The service's date text: ISO 8601 or the search service's own form.
    QString createdAt;
    QString avatarUrl;
    // The post's own page, opened by a tap on its row.
    QString url;
};
