#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

// A real MediaWiki of Debian's package (content language pt-br, SQLite), set up afresh in a
// temporary folder and served on loopback by PHP's own server (support/mediawiki/serve), with
// /qvwiki/index.php as the wiki's index.php. The server ends with the object.
class MediaWiki final {
public:
    // Why no wiki can be served on this machine; empty when one can.
    static QString unavailable();

    MediaWiki();
    ~MediaWiki();

    // Sets the wiki up with this administrator and waits until it answers.
    bool start(const QString& admin, const QString& password);
    // "http://127.0.0.1:<port>"
    QString origin() const;
    // The requests answered so far, as "METHOD URI USER": USER is the name the wiki took the
    // visitor for on its pages (the address when not signed in), "-" on other entry points.
    QStringList requests() const;

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    quint16 m_port = 0;
};

}  // namespace testing_support
