#include "platform/browser/WebBrowser.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "platform/browser/BrowserEngine.h"
#include "platform/os/RootUser.h"

namespace platform {
namespace {

bool g_engineLoaded = false;

#ifdef Q_OS_WIN
const QString kModuleName = QStringLiteral("vantrel_browser.dll");
#else
const QString kModuleName = QStringLiteral("vantrel_browser.so");
#endif

BrowserEngineFactory* engineFactory() {
    static BrowserEngineFactory* factory = nullptr;
    if (factory) {
        return factory;
    }
    const QString path = WebBrowser::modulePath();
    // Never unloaded: the engine keeps threads and helper processes until the program ends.
    static QPluginLoader loader;
    loader.setFileName(path);
    factory = path.isEmpty() ? nullptr : qobject_cast<BrowserEngineFactory*>(loader.instance());
    if (!factory) {
        throw Exception(QStringLiteral("Não foi possível carregar o navegador: %1")
                            .arg(path.isEmpty()
                                     ? QStringLiteral("%1 não encontrado").arg(kModuleName)
                                     : loader.errorString()));
    }
    g_engineLoaded = true;
    return factory;
}

// The engine's own switch and environment variable for running without its sandbox; the
// program hands the engine no arguments of its own.
bool sandboxSwitchedOff() {
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        return true;
    }
    const QStringList flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return flags.contains(QStringLiteral("--no-sandbox"));
}

// A text as a script literal; the text never becomes part of the script's code.
QString literal(const QString& text) {
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString elementAt(int form, int element) {
    return QStringLiteral(
               "var f = document.forms[%1]; if (!f) throw 0;"
               "var e = f.elements[%2]; if (!e) throw 0;")
        .arg(form)
        .arg(element);
}

QString requireOrigin(const QString& origin) {
    return QStringLiteral("if (location.origin !== %1) throw 0;").arg(literal(origin));
}

// Reads a form's own property, which a field of the same name ("action", "method") would hide.
const QString kFormOwn = QStringLiteral(
    "function formOwn(f, property) {"
    "  return Object.getOwnPropertyDescriptor(HTMLFormElement.prototype, property).get.call(f);"
    "}");

QString formProperty(int form, const char* property) {
    return kFormOwn + QStringLiteral(
                          "var f = document.forms[%1]; if (!f) throw 0;"
                          "return formOwn(f, '%2');")
                          .arg(form)
                          .arg(QLatin1String(property));
}

}  // namespace

QString originOf(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.contains(QLatin1Char(':'))) {
        host = QLatin1Char('[') + host + QLatin1Char(']');
    }
    int defaultPort = -1;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
        defaultPort = 80;
    } else if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) {
        defaultPort = 443;
    }
    const int port = url.port(defaultPort);
    QString origin = scheme + QStringLiteral("://") + host;
    if (port != defaultPort) {
        origin += QLatin1Char(':') + QString::number(port);
    }
    return origin;
}

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](QWidget* widget) {
            return widget && (widget == this || isAncestorOf(widget));
        };
        if (inside(now) && !inside(old)) {
            Q_EMIT entered();
        }
    });
}

WebBrowser::~WebBrowser() = default;

bool WebBrowser::engineLoaded() {
    return g_engineLoaded;
}

QString WebBrowser::modulePath() {
    const QDir programs(QCoreApplication::applicationDirPath());
    for (const QString& folder : {QStringLiteral("."), QStringLiteral(VANTREL_BROWSER_FROM_BIN)}) {
        const QFileInfo module(programs.filePath(folder + QLatin1Char('/') + kModuleName));
        if (module.exists()) {
            return QDir::cleanPath(module.absoluteFilePath());
        }
    }
    return {};
}

QString WebBrowser::engineRefusal() {
    // As root the engine will not run with its sandbox on, and ends the whole process as it
    // refuses.
    if (runsAsRoot() && !sandboxSwitchedOff()) {
        return QStringLiteral(
            "O navegador não pode ser aberto: o programa está rodando como root (superusuário), "
            "e o navegador não funciona como root com a sua proteção (sandbox) ligada.\n\n"
            "Abra o programa com um usuário comum. Se for preciso rodá-lo como root, defina antes "
            "a variável de ambiente QTWEBENGINE_DISABLE_SANDBOX=1, que desliga essa proteção.");
    }
    return {};
}

void WebBrowser::navigate(const QString& address) {
    if (!m_engine) {
        if (!g_engineLoaded) {
            const QString refusal = engineRefusal();
            if (!refusal.isEmpty()) {
                showMessage(refusal);
                return;
            }
        }
        m_engine = engineFactory()->create(this);
        m_layout->addWidget(m_engine->view());
        setFocusProxy(m_engine->view());
    }
    if (m_message) {
        m_message->hide();
        m_message->clear();
        m_engine->view()->show();
    }
    m_engine->navigate(QUrl(address));
}

void WebBrowser::showMessage(const QString& text) {
    if (!m_message) {
        m_message = new QLabel(this);
        m_message->setTextFormat(Qt::PlainText);
        m_message->setWordWrap(true);
        m_message->setAlignment(Qt::AlignCenter);
        m_message->setMargin(24);
        // The names of settings and variables in it can be copied.
        m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_layout->addWidget(m_message);
    }
    if (m_engine) {
        m_engine->view()->hide();
    }
    m_message->setText(text);
    m_message->show();
}

QString WebBrowser::message() const {
    return m_message ? m_message->text() : QString();
}

QUrl WebBrowser::url() const {
    return m_engine ? m_engine->url() : QUrl();
}

int WebBrowser::readyState() const {
    if (!m_engine) {
        return 0;
    }
    return m_engine->isLoading() ? 1 : 4;
}

quint64 WebBrowser::pageNumber() const {
    return m_engine ? m_engine->loadsStarted() : 0;
}

bool WebBrowser::waitUntilComplete() {
    return m_engine && waitFor([this] { return readyState() >= 4; });
}

void WebBrowser::cancelWaits() {
    ++m_cancels;
}

bool WebBrowser::waitFor(const std::function<bool()>& done) {
    if (done()) {
        return true;
    }
    QPointer<WebBrowser> self(this);
    const quint64 cancels = m_cancels;
    const QDeadlineTimer deadline(m_waitBound);
    bool reached = false;
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!self || self->m_cancels != cancels) {
            loop.quit();
        } else if (done()) {
            reached = true;
            loop.quit();
        } else if (deadline.hasExpired()) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    return reached;
}

QVariant WebBrowser::call(const QString& body) {
    if (!m_engine) {
        throw BrowserError(QStringLiteral("O navegador não tem página."));
    }
    const QString script = QStringLiteral(
                               "(function () { try { return { ok: true, value: (function () {"
                               " %1 })() }; } catch (e) { return { ok: false }; } })()")
                               .arg(body);
    auto answer = std::make_shared<std::optional<QVariant>>();
    m_engine->runScript(script, [answer](const QVariant& value) { *answer = value; });
    if (!waitFor([answer] { return answer->has_value(); })) {
        throw BrowserTimeout(QStringLiteral("A página não respondeu."));
    }
    const QVariantMap result = (*answer)->toMap();
    if (!result.value(QStringLiteral("ok")).toBool()) {
        throw BrowserError(QStringLiteral("A página recusou a operação."));
    }
    return result.value(QStringLiteral("value"));
}

int WebBrowser::formCount() {
    return call(QStringLiteral("return document.getElementsByTagName('FORM').length;")).toInt();
}

int WebBrowser::formLength(int form) {
    return call(QStringLiteral("var f = document.forms[%1]; if (!f) throw 0; return f.length;")
                    .arg(form))
        .toInt();
}

QUrl WebBrowser::formAction(int form) {
    return QUrl(call(formProperty(form, "action")).toString());
}

QString WebBrowser::formMethod(int form) {
    return call(formProperty(form, "method")).toString();
}

QString WebBrowser::elementName(int form, int element) {
    return call(elementAt(form, element) +
                QStringLiteral("return typeof e.name === 'string' ? e.name"
                               " : (e.getAttribute('name') || '');"))
        .toString();
}

QString WebBrowser::elementValue(int form, int element) {
    return call(elementAt(form, element) +
                QStringLiteral("return e.value === undefined ? '' : String(e.value);"))
        .toString();
}

void WebBrowser::setElementValue(int form, int element, const QString& value,
                                 const QString& origin) {
    call(requireOrigin(origin) + elementAt(form, element) +
         QStringLiteral("e.value = %1; return true;").arg(literal(value)));
}

void WebBrowser::click(const QString& name, int index, const QString& origin) {
    // Attributes, not properties: a form's field named "id" or "name" hides the form's own. A
    // submit button's formaction and formmethod, when present, decide over its form's.
    call(requireOrigin(origin) + kFormOwn +
         QStringLiteral(
             "var n = %1.toLowerCase(), k = 0, all = document.getElementsByTagName('*');"
             "function named(e, attribute) {"
             "  var v = e.getAttribute(attribute); return v !== null && v.toLowerCase() === n;"
             "}"
             "for (var i = 0; i < all.length; ++i) {"
             "  var e = all[i];"
             "  if (!(named(e, 'id') || named(e, 'name')) || k++ !== %2) continue;"
             "  if (e.form && (e.type === 'submit' || e.type === 'image')) {"
             "    var action = e.hasAttribute('formaction') ? e.formAction"
             "                                              : formOwn(e.form, 'action');"
             "    var method = e.hasAttribute('formmethod') ? e.formMethod"
             "                                              : formOwn(e.form, 'method');"
             "    if (new URL(action).origin !== location.origin || method !== 'post') throw 0;"
             "  }"
             "  e.click(); return true;"
             "}"
             "throw 0;")
             .arg(literal(name), QString::number(index)));
}

}  // namespace platform
