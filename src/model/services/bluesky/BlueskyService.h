#pragma once

#include "model/services/FeedService.h"
#include "model/services/PostRecord.h"

// The public AppView of Bluesky, no account needed: an author's feed without replies. Hashtag
// search needs an account there, so a hashtag entry asks for nothing and reads as unsupported.
class BlueskyService : public FeedService<PostRecord>
{
public:
    // Where a post's page is.
    static inline const QString WEB = QStringLiteral("https://bsky.app");

    enum class Kind { Author, Hashtag };

    // base: the AppView's base URL; what: the author's handle or DID, or the tag.
    BlueskyService(QString base, Kind kind, QString what);

    [[nodiscard]] QList<FeedRequest> requests() const override;
    [[nodiscard]] FeedStep<PostRecord> read(const QList<FeedRequest> &step,
                                            const QList<FeedReply> &replies) const override;

    // The posts of a getAuthorFeed answer; nothing when it has no feed list.
    [[nodiscard]] static std::optional<QList<PostRecord>> posts(const QByteArray &body);

private:
    QString m_base;
    Kind m_kind = Kind::Author;
    QString m_what;
};
