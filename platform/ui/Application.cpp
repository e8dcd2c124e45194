#include "platform/ui/Application.h"

#include <QAbstractEventDispatcher>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <cstdio>

#include "platform/core/Exception.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Localization.h"
#include "platform/ui/StdDialogs.h"

namespace platform {
namespace {

Form* formOf(QWidget* widget) {
    return widget ? qobject_cast<Form*>(widget->window()) : nullptr;
}

QString keyText(Qt::Key key) {
    if (key == Qt::Key_Tab) {
        return QStringLiteral("\t");
    }
    if (key == Qt::Key_Return) {
        return QStringLiteral("\r");
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        return QString(QChar(key));
    }
    return {};
}

// Clicks, keys and touches: input events that act, each with the time it was made.
bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

unsigned mouseMessage(QEvent::Type type, Qt::MouseButton button) {
    const bool right = button == Qt::RightButton;
    switch (type) {
        case QEvent::MouseButtonPress:
            return right ? wm::RButtonDown : wm::LButtonDown;
        case QEvent::MouseButtonRelease:
            return right ? wm::RButtonUp : wm::LButtonUp;
        case QEvent::MouseButtonDblClick:
            return wm::LButtonDblClk;
        case QEvent::MouseMove:
            return wm::MouseMove;
        default:
            return 0;
    }
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    setErrorHandler([this](const std::exception& error) { showException(error); });
    m_translationFile = installPortugueseTranslations();
    installDesignFont();
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] {
                if (m_onIdle) {
                    bool done = true;
                    dispatch([&] { m_onIdle(this, done); });
                }
            });
}

Application::~Application() {
    destroyForms();
    setErrorHandler({});
}

Application* Application::instance() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void Application::adoptForm(std::unique_ptr<Form> form) {
    if (!m_mainForm) {
        m_mainForm = form.get();
        m_mainForm->setMainForm(true);
    }
    m_forms.push_back(std::move(form));
}

int Application::run() {
    if (!m_mainForm) {
        return 0;
    }
    connect(m_mainForm, &Form::formClosed, this, &QCoreApplication::quit, Qt::QueuedConnection);
    installStartupProbe();
    m_mainForm->show();
    exec();
    destroyForms();
    return 0;
}

int Application::run(const std::function<void()>& createForms) {
    try {
        createForms();
    } catch (const std::exception& error) {
        showException(error);
        destroyForms();
        return 1;
    }
    return run();
}

void Application::destroyForms() {
    while (!m_forms.empty()) {
        std::unique_ptr<Form> last = std::move(m_forms.back());
        m_forms.pop_back();
        if (last.get() == m_mainForm) {
            m_mainForm = nullptr;
        }
        last.reset();
    }
}

void Application::processMessages() {
    QCoreApplication::processEvents();
}

void Application::bringToFront() {
    QWidget* window = activeModalWidget();
    if (!window) {
        window = m_mainForm;
    }
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

void Application::runBlocking(const std::function<void()>& wait) {
    setOverrideCursor(Qt::WaitCursor);
    // The cursor reaches the window system before the thread stops answering it. Input waiting
    // in the queue stays there, to be dropped after the wait with what comes meanwhile.
    processEvents(QEventLoop::ExcludeUserInputEvents);
    QElapsedTimer waited;
    waited.start();
    const auto restore = qScopeGuard([&] {
        // Input times run on the window system's clock in milliseconds: whatever was made
        // before the wait ended carries a time up to that of the input that began it plus
        // the time waited.
        m_dropInputUntil = m_lastInputTime + quint64(waited.elapsed());
        m_droppingInput = true;
        restoreOverrideCursor();
    });
    wait();
}

bool Application::dropsInput(const QInputEvent* event) {
    const quint64 time = event->timestamp();
    if (time == 0) {
        return false;
    }
    if (m_droppingInput && time <= m_dropInputUntil) {
        return true;
    }
    m_droppingInput = false;
    m_lastInputTime = time;
    return false;
}

void Application::showException(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString text = own ? own->message() : QString::fromLocal8Bit(error.what());
    messageDlg(text, DialogType::Error, DialogButton::Ok);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (isUserInput(event->type()) && dropsInput(static_cast<QInputEvent*>(event))) {
        event->accept();
        return true;
    }
    try {
        if (receiver->isWidgetType()) {
            switch (event->type()) {
                case QEvent::KeyPress:
                case QEvent::KeyRelease:
                    return deliverKey(static_cast<QWidget*>(receiver),
                                      static_cast<QKeyEvent*>(event));
                case QEvent::MouseButtonPress:
                case QEvent::MouseButtonRelease:
                case QEvent::MouseButtonDblClick:
                case QEvent::MouseMove: {
                    const auto* mouse = static_cast<QMouseEvent*>(event);
                    if (runMessageHook(receiver, event,
                                       mouseMessage(event->type(), mouse->button()))) {
                        return true;
                    }
                    break;
                }
                case QEvent::Wheel:
                    if (runMessageHook(receiver, event, wm::MouseWheel)) {
                        return true;
                    }
                    break;
                case QEvent::ToolTip:
                case QEvent::StatusTip:
                    if (m_onHint) {
                        m_onHint(receiver);
                    }
                    break;
                default:
                    break;
            }
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    } catch (...) {
        showException(Exception(QStringLiteral("Erro desconhecido")));
    }
    return false;
}

bool Application::runMessageHook(QObject* receiver, QEvent* event, unsigned message) {
    if (!m_onMessage) {
        return false;
    }
    Message record{receiver, message, 0, 0, event};
    bool handled = false;
    m_onMessage(record, handled);
    return handled;
}

bool Application::deliverKey(QWidget* receiver, QKeyEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    const int original = virtualKeyOf(*event);
    int key = original;
    if (m_onMessage) {
        Message record{receiver, press ? wm::KeyDown : wm::KeyUp, quintptr(original),
                       qintptr(event->count()), event};
        bool handled = false;
        m_onMessage(record, handled);
        if (handled) {
            return true;
        }
        key = int(record.wParam);
    }
    if (press) {
        if (Form* form = formOf(receiver); form && form->keyPreview()) {
            form->previewKeyDown(key, event->modifiers());
            // Keys without a virtual-key code ("!", "@", …) arrive as 0; only a key the preview
            // turned into 0 is taken away from the control.
            if (key == 0 && original != 0) {
                return true;
            }
        }
    }
    if (key == original) {
        return QApplication::notify(receiver, event);
    }
    // A rewritten key travels on as a press of the new key: the control never sees the old one.
    const Qt::Key qtKey = qtKeyOf(key);
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QKeyEvent replaced(event->type(), qtKey, modifiers, keyText(qtKey), event->isAutoRepeat(),
                       ushort(event->count()));
    const bool delivered = QApplication::notify(receiver, &replaced);
    event->setAccepted(replaced.isAccepted());
    return delivered;
}

void Application::addStartupReport(std::function<QString()> line) {
    m_startupReport.push_back(std::move(line));
}

void Application::installStartupProbe() {
    // Benchmarks and the package's check: report the moment the main form has painted for the
    // first time, then quit. The benchmarks read the plain "shown" alone.
    if (!qEnvironmentVariableIsSet("VANTREL_STARTUP_PROBE")) {
        return;
    }
    QStringList report;
    if (qEnvironmentVariable("VANTREL_STARTUP_PROBE") == QLatin1String("relatorio")) {
        const QString missing = QStringLiteral("ausente");
        report << QStringLiteral("traducao: %1")
                      .arg(m_translationFile.isEmpty() ? missing : m_translationFile)
               << QStringLiteral("fonte: %1")
                      .arg(hasDesignFont() ? QStringLiteral("Tahoma") : missing);
        for (const auto& line : m_startupReport) {
            report << line();
        }
    }
    class Probe final : public QObject {
    public:
        Probe(QWidget* window, QStringList report, QObject* parent)
            : QObject(parent), m_window(window), m_report(std::move(report)) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Any paint inside the main form counts: opaque children may spare the form its own.
            if (event->type() == QEvent::Paint && !m_reported && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == m_window) {
                m_reported = true;
                std::fprintf(stdout, "shown\n");
                for (const QString& line : m_report) {
                    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
                }
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return false;
        }

    private:
        QWidget* m_window;
        QStringList m_report;
        bool m_reported = false;
    };
    installEventFilter(new Probe(m_mainForm, std::move(report), this));
}

}  // namespace platform
