#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// One page of the browser module: what WebBrowser needs of an engine, and no more. The module is
// built apart from the program and loaded on the first navigation, so nothing here may name a
// type of the engine.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;

    // The widget that shows the page; owned by the engine.
    virtual QWidget* view() const = 0;
    virtual void navigate(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    virtual bool isLoading() const = 0;
    // Loads begun so far, by navigate() or by the page itself (a submitted form, a redirect).
    virtual quint64 loadsStarted() const = 0;
    // Runs `script` in a world of its own beside the page's scripts; `done` gets its value, or
    // an invalid variant when the script could not run. `done` may never be called.
    virtual void runScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

class BrowserEngineFactory {
public:
    virtual ~BrowserEngineFactory() = default;
    virtual std::unique_ptr<BrowserEngine> create(QWidget* parent) = 0;
};

}  // namespace platform

#define VANTREL_BROWSER_ENGINE_IID "vantrel.platform.BrowserEngineFactory/1"
Q_DECLARE_INTERFACE(platform::BrowserEngineFactory, VANTREL_BROWSER_ENGINE_IID)
