#include "HttpServer.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing_support {

HttpServer::HttpServer() : m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

HttpServer::~HttpServer() = default;

bool HttpServer::listen() {
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString HttpServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void HttpServer::route(const QByteArray& path, Handler handler) {
    m_routes.insert(path, std::move(handler));
}

void HttpServer::page(const QByteArray& path, const QByteArray& html) {
    route(path, [html](const HttpRequest&) { return HttpResponse{200, html, {}, 0}; });
}

QList<HttpRequest> HttpServer::requests(const QByteArray& method) const {
    QList<HttpRequest> found;
    for (const HttpRequest& request : m_requests) {
        if (request.method == method) {
            found << request;
        }
    }
    return found;
}

void HttpServer::readFrom(QTcpSocket* socket) {
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        return;
    }
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    qsizetype contentLength = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") {
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
        }
    }
    if (buffer.size() < headerEnd + 4 + contentLength) {
        return;
    }
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    HttpRequest request;
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.body = buffer.mid(headerEnd + 4, contentLength);
    m_pending.remove(socket);
    m_requests << request;
    answer(socket, request);
}

void HttpServer::answer(QTcpSocket* socket, const HttpRequest& request) {
    const auto route = m_routes.constFind(request.path);
    const HttpResponse response =
        route != m_routes.constEnd() ? (*route)(request) : HttpResponse{404, "Not found", {}, 0};
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\n";
    reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    reply += "Cache-Control: no-store\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        reply += name + ": " + value + "\r\n";
    }
    reply += "\r\n" + response.body;
    QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(response.delayMs, this, [this, target, reply] {
        ++m_answered;
        if (target) {
            target->write(reply);
            target->disconnectFromHost();
        }
    });
}

}  // namespace testing_support
