#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace testing_support {

struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QByteArray query;
    QByteArray body;
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;  // held back this long, so the page stays loading meanwhile
};

// A small HTTP/1.1 server on the loopback interface, one request per connection. Pages are
// answered by the handler registered for their path, anything else with 404; every request is
// kept for the test to read.
class HttpServer final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer();
    ~HttpServer() override;

    bool listen();
    // "http://127.0.0.1:<port>"
    QString origin() const;
    void route(const QByteArray& path, Handler handler);
    void page(const QByteArray& path, const QByteArray& html);

    const QList<HttpRequest>& requests() const { return m_requests; }
    QList<HttpRequest> requests(const QByteArray& method) const;
    // Responses sent so far; a held-back one counts once it has gone out.
    int answered() const { return m_answered; }

private:
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpRequest& request);

    QTcpServer* m_server;
    QMap<QByteArray, Handler> m_routes;
    QList<HttpRequest> m_requests;
    QMap<QTcpSocket*, QByteArray> m_pending;
    int m_answered = 0;
};

}  // namespace testing_support
