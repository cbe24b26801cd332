#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

// One GET of an outside service, and the feed-cache key its answer is kept under for the day.
struct FeedRequest
{
    QUrl url;
    QString cacheKey;
    // Sent as "Authorization: Bearer <token>" when set. A request that carries one follows no
    // redirect: that could hand the token to another host, or lead to a login page.
    QString bearerToken = {};
};

// What came back for one request: the body of a 2xx answer, or the status of another answer (0
// when the service never answered).
struct FeedReply
{
    std::optional<QByteArray> body;
    int status = 0;
    // Taken from the feed cache, not from the network.
    bool cached = false;
};

// Why a service gave no records. Pages show their empty placeholder for each.
enum class FeedFailure {
    // No answer at all: offline, refused, timed out, cut short.
    Unreachable,
    // The service refuses the request (401, 403, 404, 422): asking again today changes nothing.
    Refused,
    // Too many requests or a server fault (429, 5xx): the next visit asks again.
    Busy,
    // An answer that is not the documented shape.
    Unreadable,
    // The entry asks for something this service cannot give.
    Unsupported,
    // The service does not take the access token sent: 401, 403, or a redirect (to its login
    // page), which is not followed.
    Unauthorized,
};

// Whether asking again later may give what the failure withheld: no answer, or a busy service.
[[nodiscard]] constexpr bool mayPass(FeedFailure failure)
{
    return failure == FeedFailure::Unreachable || failure == FeedFailure::Busy;
}

// What a service made of the answers of one step: its records, the requests of the next step
// (which depend on these answers), or a failure. Replies are stored in the feed cache only when
// the step gave records or a next step.
template<class Record>
using FeedStep = std::variant<QList<Record>, QList<FeedRequest>, FeedFailure>;

// The one shape of an outside service: the requests of an entry, and a reader of their answers
// into plain value records. A service object holds only what its requests need (host, key, the
// entry's account, tag or ids); it is immutable and its reading has no side effects, so that the
// loader may read on any thread.
template<class Record>
class FeedService
{
public:
    using RecordType = Record;

    virtual ~FeedService() = default;

    // The requests of the first step, sent together. None: the entry cannot be asked for (the
    // loader then reports the failure of read({}) at once).
    [[nodiscard]] virtual QList<FeedRequest> requests() const = 0;
    // Reads the replies of one step, one per request in the order the step named them.
    [[nodiscard]] virtual FeedStep<Record> read(const QList<FeedRequest> &step,
                                                const QList<FeedReply> &replies) const = 0;
};

template<class Record>
using FeedServicePtr = std::shared_ptr<const FeedService<Record>>;

// The failure a non-2xx reply stands for; nothing when it carries a body to read.
[[nodiscard]] inline std::optional<FeedFailure> replyFailure(const FeedReply &reply)
{
    if (reply.body)
        return std::nullopt;
    if (reply.status == 0)
        return FeedFailure::Unreachable;
    if (reply.status == 429 || reply.status >= 500)
        return FeedFailure::Busy;
    return FeedFailure::Refused;
}

// Whether a reply to a request that carried an access token says the token was not taken.
[[nodiscard]] inline bool refusesToken(const FeedReply &reply)
{
    return !reply.body
        && (reply.status == 401 || reply.status == 403
            || (reply.status >= 300 && reply.status <= 399));
}

// The body of the one reply of a one-request step, or the failure that reply stands for.
[[nodiscard]] inline std::variant<QByteArray, FeedFailure> onlyBody(const QList<FeedReply> &replies)
{
    if (replies.size() != 1)
        return FeedFailure::Unsupported;
    if (const auto failure = replyFailure(replies.first()))
        return *failure;
    return *replies.first().body;
}
