#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <memory>

#include "platform/core/Exception.h"

class QLabel;
class QVBoxLayout;

namespace platform {

class BrowserEngine;

// A page call that failed: the element is missing, the script raised, the page went away.
class BrowserError : public Exception {
public:
    using Exception::Exception;
};

// A page call or a wait that did not end within its bound, or was cancelled.
class BrowserTimeout : public BrowserError {
public:
    using BrowserError::BrowserError;
};

// The origin of an address as pages name it: "scheme://host" with ":port" only when it is not
// the scheme's default; empty for an address without a host.
QString originOf(const QUrl& url);

// The embedded web browser. The engine lives in a module of its own (see modulePath()), loaded
// on the first navigation; until then this is an empty widget and the
// process holds nothing of the engine.
//
// Page calls wait for the page's answer while processing events, each for at most waitBound()
// milliseconds, so they may run any event handler of the program, timers included.
class WebBrowser final : public QWidget {
    Q_OBJECT

public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    static constexpr int kDefaultWaitBound = 15000;
    int waitBound() const { return m_waitBound; }
    void setWaitBound(int milliseconds) { m_waitBound = milliseconds; }

    // Whether this process has loaded the browser module.
    static bool engineLoaded();
    // The browser module this process would load, found without loading it: the one next to the
    // executable (the build tree), else the installed one, in the library folder taken relative
    // to the executable's. Empty when neither is there.
    static QString modulePath();

    // Why the engine would refuse to start in this process, in a sentence for the user; empty
    // when it can start. Asked before the module is loaded: the engine ends the whole process
    // where it refuses.
    static QString engineRefusal();

    // Starts loading `address` and returns at once. Where the engine would refuse to start, shows
    // why in place of the page and loads nothing. Raises Exception when the module cannot be
    // loaded.
    void navigate(const QString& address);
    bool hasNavigated() const { return m_engine != nullptr; }
    QUrl url() const;

    // Shows `text` in place of the page, until the next navigation.
    void showMessage(const QString& text);
    // The text shown in place of the page; empty while a page is shown.
    QString message() const;

    // 0 before the first navigation, 1 while a page loads, 4 once it is complete.
    int readyState() const;
    // Changes whenever a new page starts loading: tells one document from the next.
    quint64 pageNumber() const;

    // Waits until readyState() is 4; false when the bound passed or the waits were cancelled.
    bool waitUntilComplete();
    // Ends the waits running now, as failed: their caller is going away.
    void cancelWaits();

    // The document's forms, read and written by position, as the page holds them now. Writes
    // name the origin the page must have: a page that has moved elsewhere meanwhile is left
    // alone and the call raises BrowserError.
    int formCount();
    int formLength(int form);
    // Where and how the form is submitted: its address resolved against the page's base, and
    // "get", "post" or "dialog".
    QUrl formAction(int form);
    QString formMethod(int form);
    QString elementName(int form, int element);
    QString elementValue(int form, int element);
    void setElementValue(int form, int element, const QString& value, const QString& origin);
    // Clicks the `index`-th element of the document whose id or name is `name`, in any letter
    // case. A submit button is clicked only when it would post its form to `origin`.
    void click(const QString& name, int index, const QString& origin);

Q_SIGNALS:
    // The focus has moved into the browser from outside it.
    void entered();

private:
    QVariant call(const QString& body);
    bool waitFor(const std::function<bool()>& done);

    std::unique_ptr<BrowserEngine> m_engine;
    QVBoxLayout* m_layout;
    QLabel* m_message = nullptr;
    int m_waitBound = kDefaultWaitBound;
    quint64 m_cancels = 0;
};

}  // namespace platform
