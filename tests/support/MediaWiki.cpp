#include "MediaWiki.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace testing_support {
namespace {

const QString kPackagedWiki = QStringLiteral("/usr/share/mediawiki/maintenance/install.php");
constexpr int kStartBound = 60000;

// A port free now; the server takes it a moment later.
quint16 freePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

}  // namespace

QString MediaWiki::unavailable() {
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty() ||
        !QFileInfo::exists(kPackagedWiki)) {
        return QStringLiteral(
            "no MediaWiki to sign in to: the Debian packages mediawiki, php-cli and php-sqlite3 "
            "are not installed (./scripts/test installs them)");
    }
    return {};
}

MediaWiki::MediaWiki() {
    m_server.setProcessChannelMode(QProcess::ForwardedChannels);
}

MediaWiki::~MediaWiki() {
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }
}

bool MediaWiki::start(const QString& admin, const QString& password) {
    m_port = freePort();
    if (!m_folder.isValid() || m_port == 0) {
        return false;
    }
    m_server.start(
        QStringLiteral(VANTREL_MEDIAWIKI_SERVE),
        {m_folder.filePath(QStringLiteral("wiki")), QString::number(m_port), admin, password});
    const QDeadlineTimer deadline(kStartBound);
    while (!deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200)) {
            return true;
        }
        // A pause between tries that also notices a setup that failed.
        m_server.waitForFinished(100);
    }
    return false;
}

QString MediaWiki::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QStringList MediaWiki::requests() const {
    QFile log(m_folder.filePath(QStringLiteral("wiki/requests.log")));
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace testing_support
