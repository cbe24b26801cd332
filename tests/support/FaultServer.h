#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A tiny HTTP server on loopback that stages faults by path; other paths are served from a
// folder (200) or answered 404.
class FaultServer : public QTcpServer
{
public:
    enum class Fault {
        None, // 200 with the body
        ServerError, // 500 with a body
        ResetMidBody, // headers and half the body (of the range asked for), then a reset
        Truncated, // Content-Length larger than the body, then the connection closes
        OneByteShort, // like Truncated, with a Content-Length one byte over the body
        MultipleChoices, // 300 with the body, a 3xx that is not followed
        Stall, // accepts and never answers
        Trickle, // the body one byte every 50 ms
        Throttled, // the body THROTTLE_BYTES every 100 ms
        Slow, // 200 with the body, after SLOW_MS
    };
    static constexpr int SLOW_MS = 300;
    static constexpr int THROTTLE_BYTES = 2048;

    explicit FaultServer(QString root = {}) : m_root(std::move(root))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                serve(socket);
        });
        listen(QHostAddress::LocalHost);
    }

    // path alone, or path and query as they arrive ("/search.json?q=%23x"), which wins.
    void setFault(const QString &path, Fault fault, QByteArray body = {})
    {
        m_rules.insert(path, {fault, std::move(body)});
    }
    // Extra header lines ("Name: value\r\n" each) of the 200 answers of one path.
    void setHeaders(const QString &path, QByteArray lines)
    {
        m_headers.insert(path, std::move(lines));
    }
    // The fault for the first request (or that many) of path only; later ones are served from
    // the folder.
    void setFaultOnce(const QString &path, Fault fault, QByteArray body = {}, int times = 1)
    {
        m_rules.insert(path, {fault, std::move(body), times});
    }
    void clearFaults() { m_rules.clear(); }
    [[nodiscard]] QString baseUrl() const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort());
    }
    // Requests for the path, any query; or for that path and query exactly.
    [[nodiscard]] int requests(const QString &path) const { return m_counts.value(path); }
    // Request targets in the order they arrived, as sent (path and query, still encoded).
    [[nodiscard]] QList<QByteArray> targets() const { return m_targets; }
    // The first byte each request asked for ("Range: bytes=N-"), 0 when it asked for the whole.
    [[nodiscard]] QList<qint64> rangeStarts() const { return m_rangeStarts; }

private:
    struct Rule
    {
        Fault fault = Fault::None;
        QByteArray body;
        int times = -1; // -1: every request
    };

    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
            qint64 from = 0;
            for (const QByteArray &header : buffer->split('\n')) {
                const QByteArray field = header.trimmed().toLower();
                if (field.startsWith("range: bytes="))
                    from = field.mid(13).split('-').first().toLongLong();
            }
            buffer->clear();
            answer(socket, line.value(1), from);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void answer(QTcpSocket *socket, const QByteArray &target, qint64 from)
    {
        m_targets.append(target);
        m_rangeStarts.append(from);
        const QString path
            = QString::fromUtf8(QByteArray::fromPercentEncoding(target.split('?').first()));
        const QString full = QString::fromLatin1(target);
        ++m_counts[path];
        if (full != path)
            ++m_counts[full];
        const QString key = m_rules.contains(full) ? full : path;
        auto found = m_rules.find(key);
        if (found != m_rules.end() && found->times == 0)
            m_rules.erase(found);
        else if (found != m_rules.end() && found->times > 0)
            --found->times;
        Rule rule = m_rules.value(key);
        if (!m_rules.contains(key)) {
            QFile file(m_root + path);
            if (m_root.isEmpty() || path.contains(QLatin1String(".."))
                || !file.open(QIODevice::ReadOnly)) {
                reply(socket, "404 Not Found", "missing");
                return;
            }
            rule.body = file.readAll();
        }
        switch (rule.fault) {
        case Fault::None:
            if (from > 0 && from < rule.body.size()) {
                const QByteArray range = "Content-Range: bytes " + QByteArray::number(from) + '-'
                    + QByteArray::number(rule.body.size() - 1) + '/'
                    + QByteArray::number(rule.body.size()) + "\r\n";
                socket->write(header("206 Partial Content", rule.body.size() - from,
                                     m_headers.value(path) + range)
                              + rule.body.mid(from));
                break;
            }
            socket->write(header("200 OK", rule.body.size(), m_headers.value(path)) + rule.body);
            break;
        case Fault::ServerError:
            reply(socket, "500 Internal Server Error", rule.body);
            break;
        case Fault::MultipleChoices:
            reply(socket, "300 Multiple Choices", rule.body);
            break;
        case Fault::ResetMidBody:
            if (from > 0 && from < rule.body.size()) {
                const QByteArray rest = rule.body.mid(from);
                socket->write(header("206 Partial Content", rest.size(),
                                     "Content-Range: bytes " + QByteArray::number(from) + '-'
                                         + QByteArray::number(rule.body.size() - 1) + '/'
                                         + QByteArray::number(rule.body.size()) + "\r\n")
                              + rest.left(rest.size() / 2));
            } else {
                socket->write(header("200 OK", rule.body.size())
                              + rule.body.left(rule.body.size() / 2));
            }
            socket->flush();
            QTimer::singleShot(30, socket, [socket] { socket->abort(); });
            break;
        case Fault::Truncated:
        case Fault::OneByteShort:
            socket->write(
                header("200 OK",
                       rule.fault == Fault::Truncated ? rule.body.size() * 2 : rule.body.size() + 1)
                + rule.body);
            socket->flush();
            QTimer::singleShot(30, socket, [socket] { socket->disconnectFromHost(); });
            break;
        case Fault::Stall:
            break;
        case Fault::Slow:
            QTimer::singleShot(SLOW_MS, socket,
                               [socket, body = rule.body] { reply(socket, "200 OK", body); });
            break;
        case Fault::Throttled: {
            socket->write(header("200 OK", rule.body.size()));
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = rule.body] {
                socket->write(body.mid(*sent, THROTTLE_BYTES));
                *sent += THROTTLE_BYTES;
                if (*sent >= body.size())
                    timer->stop();
            });
            timer->start(100);
            break;
        }
        case Fault::Trickle: {
            socket->write(header("200 OK", rule.body.size()));
            auto *timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = rule.body] {
                if (*sent >= body.size()) {
                    timer->stop();
                    return;
                }
                socket->write(body.mid((*sent)++, 1));
            });
            timer->start(50);
            break;
        }
        }
    }

    static QByteArray header(const char *status, qsizetype length, const QByteArray &extra = {})
    {
        return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: application/octet-stream"
            + "\r\nContent-Length: " + QByteArray::number(length) + "\r\n" + extra + "\r\n";
    }
    static void reply(QTcpSocket *socket, const char *status, const QByteArray &body)
    {
        socket->write(header(status, body.size()) + body);
    }

    QString m_root;
    QHash<QString, Rule> m_rules;
    QHash<QString, QByteArray> m_headers;
    QHash<QString, int> m_counts;
    QList<QByteArray> m_targets;
    QList<qint64> m_rangeStarts;
};
