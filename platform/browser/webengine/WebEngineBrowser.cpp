// The browser engine behind platform::WebBrowser, built as a module of its own.

#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "platform/browser/BrowserEngine.h"

// Qt's own, exported from Qt GUI but declared in no public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The engine expects the context that Qt shares between all its OpenGL users, which an
// application only gets when it asks before it starts. This module is loaded long after, so it
// creates that context itself, before the engine's first page.
void shareOpenGLContexts() {
    if (!QOpenGLContext::globalShareContext()) {
        auto* context = new QOpenGLContext(QCoreApplication::instance());
        context->create();  // without OpenGL (offscreen) the engine draws in software
        qt_gl_set_global_share_context(context);
        QObject::connect(context, &QObject::destroyed,
                         [] { qt_gl_set_global_share_context(nullptr); });
    }
}

// Keeps page scripts' console output out of the program's messages.
class QuietPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}
};

// One profile for the whole process, kept in memory only: the program writes no files, and
// cookies of a signed-in session end with it.
QWebEngineProfile* sharedProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
    }
    return profile;
}

class WebEngineBrowser final : public platform::BrowserEngine {
public:
    explicit WebEngineBrowser(QWidget* parent)
        : m_view(new QWebEngineView(parent)), m_page(new QuietPage(sharedProfile(), m_view)) {
        m_view->setPage(m_page);
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_view, [this] {
            m_loading = true;
            // The load navigate() has counted already.
            if (!m_navigating) {
                ++m_loadsStarted;
            }
            m_navigating = false;
        });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool) {
            m_loading = false;
            m_navigating = false;
        });
    }

    ~WebEngineBrowser() override { delete m_view.data(); }

    QWidget* view() const override { return m_view; }

    void navigate(const QUrl& url) override {
        // Loading from now on, although the engine reports the start a little later.
        m_loading = true;
        m_navigating = true;
        ++m_loadsStarted;
        m_page->load(url);
    }

    QUrl url() const override { return m_page ? m_page->url() : QUrl(); }
    bool isLoading() const override { return m_loading; }
    quint64 loadsStarted() const override { return m_loadsStarted; }

    void runScript(const QString& script, std::function<void(const QVariant&)> done) override {
        if (!m_page) {
            return;
        }
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                              [done = std::move(done)](const QVariant& value) { done(value); });
    }

private:
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    bool m_loading = false;
    bool m_navigating = false;
    quint64 m_loadsStarted = 0;
};

}  // namespace

class WebEngineBrowserFactory final : public QObject, public platform::BrowserEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VANTREL_BROWSER_ENGINE_IID)
    Q_INTERFACES(platform::BrowserEngineFactory)

public:
    WebEngineBrowserFactory() { shareOpenGLContexts(); }

    std::unique_ptr<platform::BrowserEngine> create(QWidget* parent) override {
        return std::make_unique<WebEngineBrowser>(parent);
    }
};

#include "WebEngineBrowser.moc"
