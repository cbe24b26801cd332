#include "model/ModuleDecoder.h"

#include "platform/Json.h"
#include "platform/JsonReader.h"

#include <QJsonObject>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Below this a text is read on the calling thread alone; above it, in runs of about this size on
// the pool as well.
constexpr qsizetype kParallelRunBytes = 128 * 1024;
constexpr int kMaxRuns = 8;

// "QX" + record name + "[" + digits + "]": the record name and the identifier, or false.
bool splitKeyedName(const QString &key, QString *recordName, QString *identifier)
{
    if (key.size() < 6 || !key.startsWith(QLatin1String("QX")) || !key.endsWith(u']'))
        return false;
    const qsizetype open = key.lastIndexOf(u'[');
    if (open <= 2 || open + 1 >= key.size() - 1)
        return false;
    for (qsizetype i = open + 1; i < key.size() - 1; ++i) {
        if (key[i] < u'0' || key[i] > u'9')
            return false;
    }
    *recordName = key.mid(2, open - 2);
    *identifier = key.mid(open + 1, key.size() - open - 2);
    return true;
}

// Null, false, zero and empty text decode to an empty record, not to an error.
bool isEmptyValue(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed == "null" || trimmed == "false" || trimmed == "0";
}

QJsonObject parseObject(const QByteArray &text, bool *ok)
{
    QString error;
    const QJsonDocument document = Json::parse(text, &error);
    if (ok)
        *ok = error.isEmpty();
    return document.object();
}

// Regroups keyed records as they come; the collections join the result at the end. A large
// text is read in runs, each into a regrouper of its own, joined in the runs' order.
class Regrouper
{
public:
    // False when a keyed record repeats: the result would depend on which copy wins.
    bool add(QString &&key, QVariant &&value)
    {
        if (!splitKeyedName(key, &m_recordName, &m_identifier)) {
            m_plain.insert_or_assign(m_plain.end(), std::move(key), std::move(value));
            return true;
        }
        // Records of one collection come one after another.
        if (m_recordName != m_lastRecordName) {
            m_lastRecordName = m_recordName;
            m_collectionName = m_recordName.toLower();
        }
        Collection &collection = find(m_collectionName);
        if (value.typeId() != QMetaType::QVariantMap)
            value = QVariantMap();
        static_cast<QVariantMap *>(value.data())->insert(QStringLiteral("id"), m_identifier);
        std::map<QString, QVariant> &records = collection.records;
        // Identifiers mostly come in order: then the insert at the end needs no search.
        if (records.empty() || records.rbegin()->first < m_identifier) {
            collection.list.append(value);
            records.emplace_hint(records.end(), m_identifier, std::move(value));
            return true;
        }
        if (!records.try_emplace(m_identifier, value).second)
            return false;
        collection.list.append(std::move(value));
        return true;
    }

    // Takes over what a regrouper of the following members holds; false when a keyed record
    // repeats one held here.
    bool join(Regrouper &&next)
    {
        for (auto &[key, value] : next.m_plain)
            m_plain.insert_or_assign(m_plain.end(), key, std::move(value));
        for (Collection &from : next.m_collections) {
            Collection &to = find(from.name);
            while (!from.records.empty()) {
                auto node = from.records.extract(from.records.begin());
                if (to.records.empty() || to.records.rbegin()->first < node.key()) {
                    to.records.insert(to.records.end(), std::move(node));
                } else if (!to.records.insert(std::move(node)).inserted) {
                    return false;
                }
            }
            to.list.append(std::move(from.list));
        }
        return true;
    }

    QVariantMap take()
    {
        QVariantMap result(std::move(m_plain));
        for (Collection &collection : m_collections) {
            result.insert(collection.name, QVariantMap(std::move(collection.records)));
            result.insert(collection.name + QLatin1String("Array"), std::move(collection.list));
        }
        return result;
    }

private:
    struct Collection
    {
        QString name;
        std::map<QString, QVariant> records;
        QVariantList list;
    };

    Collection &find(const QString &name)
    {
        if (m_current < m_collections.size() && m_collections[m_current].name == name)
            return m_collections[m_current];
        for (m_current = 0; m_current < m_collections.size(); ++m_current) {
            if (m_collections[m_current].name == name)
                return m_collections[m_current];
        }
        return m_collections.emplace_back(Collection {name, {}, {}});
    }

    std::map<QString, QVariant> m_plain;
    // In order of first appearance.
    std::vector<Collection> m_collections;
    size_t m_current = 0;
    QString m_recordName;
    QString m_lastRecordName;
    QString m_collectionName;
    QString m_identifier;
};

// One run of members read into its own regrouper.
struct Run
{
    Regrouper regrouper;
    bool read = false;
    bool unique = true;
};

void readRun(QByteArrayView text, Run &run)
{
    run.read = JsonReader::readMembers(text, [&run](QString &&key, QVariant &&value) {
        run.unique = run.regrouper.add(std::move(key), std::move(value)) && run.unique;
    });
}

// Reads the runs of a large text on the pool's threads and on the calling thread, which takes
// whatever run no thread has taken yet, so it never waits for a busy pool to begin.
std::vector<Run> readRuns(const QByteArray &text, const QList<QByteArrayView> &runs)
{
    struct Shared
    {
        QByteArray text; // keeps the runs' bytes alive for a thread that starts late
        QList<QByteArrayView> runs;
        std::vector<Run> results;
        std::atomic<int> next {0};
        std::mutex mutex;
        std::condition_variable finished;
        qsizetype done = 0;
    };
    auto shared = std::make_shared<Shared>();
    shared->text = text;
    shared->runs = runs;
    shared->results.resize(size_t(runs.size()));
    const auto work = [](Shared &s) {
        for (int i = s.next++; i < s.runs.size(); i = s.next++) {
            readRun(s.runs.at(i), s.results[size_t(i)]);
            const std::lock_guard lock(s.mutex);
            if (++s.done == s.runs.size())
                s.finished.notify_all();
        }
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    const int helpers = std::min(int(runs.size()) - 1, pool->maxThreadCount());
    for (int i = 0; i < helpers; ++i)
        pool->start([shared, work] { work(*shared); });
    work(*shared);
    std::unique_lock lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == shared->runs.size(); });
    return std::move(shared->results);
}

// The fast reader's result, or false when it declines the text or a keyed record repeats.
bool readFast(const QByteArray &text, QVariantMap *result)
{
    const qsizetype runBytes = std::max(kParallelRunBytes, text.size() / kMaxRuns);
    const QList<QByteArrayView> runs = text.size() >= 2 * kParallelRunBytes
        ? JsonReader::splitMembers(text, runBytes)
        : QList<QByteArrayView>();
    Regrouper regrouper;
    if (runs.size() > 1) {
        std::vector<Run> read = readRuns(text, runs);
        for (Run &run : read) {
            if (!run.read || !run.unique || !regrouper.join(std::move(run.regrouper)))
                return false;
        }
    } else {
        bool unique = true;
        if (!JsonReader::readObject(text,
                                    [&](QString &&key, QVariant &&value) {
                                        unique = regrouper.add(std::move(key), std::move(value))
                                            && unique;
                                    })
            || !unique)
            return false;
    }
    *result = regrouper.take();
    return true;
}

} // namespace

QVariantMap ModuleDecoder::decodePlain(const QByteArray &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (isEmptyValue(text))
        return {};
    QVariantMap result;
    if (JsonReader::readObject(
            text, [&](QString &&key, QVariant &&value) { result.insert(key, std::move(value)); })) {
        return result;
    }
    return parseObject(text, ok).toVariantMap();
}

QVariantMap ModuleDecoder::decode(const QByteArray &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (isEmptyValue(text))
        return {};
    QVariantMap fast;
    if (readFast(text, &fast))
        return fast;
    // Qt's parser has the last word on what the fast reader declined, and on which copy of a
    // repeated key counts.
    const QJsonObject object = parseObject(text, ok);
    Regrouper regrouper;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        regrouper.add(it.key(), it.value().toVariant());
    return regrouper.take();
}
