#pragma once

#include <QApplication>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Dispatch.h"
#include "platform/ui/Events.h"

class QInputEvent;
class QKeyEvent;

namespace platform {

class Form;

// The application object: owns the forms, runs the event loop and is the single dispatch point
// through which every event reaches the program.
class Application final : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* instance();

    // Creates a form owned by the application and stores it in `reference`, the program-wide
    // reference of that form. The first form created becomes the main form.
    template <class F>
    void createForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        adoptForm(std::move(form));
    }

    Form* mainForm() const { return m_mainForm; }
    const std::vector<std::unique_ptr<Form>>& forms() const { return m_forms; }

    // Shows the main form and dispatches events until it closes; then destroys the forms, the
    // last created first. Returns the process exit code.
    int run();
    // Runs `createForms`, then run(). An error while the forms are created is shown in the
    // standard error box and ends the program with exit code 1, before any window opens.
    int run(const std::function<void()>& createForms);
    void destroyForms();

    void processMessages();
    void bringToFront();

    // Runs `wait`, which blocks the thread without processing events, under a busy cursor.
    // Clicks and keys that reached the program meanwhile are dropped when it returns: they were
    // aimed at a window that could not answer, and would otherwise repeat what started the wait.
    void runBlocking(const std::function<void()>& wait);

    const MessageEvent& onMessage() const { return m_onMessage; }
    void setOnMessage(MessageEvent handler) { m_onMessage = std::move(handler); }
    const IdleEvent& onIdle() const { return m_onIdle; }
    void setOnIdle(IdleEvent handler) { m_onIdle = std::move(handler); }
    const NotifyEvent& onHint() const { return m_onHint; }
    void setOnHint(NotifyEvent handler) { m_onHint = std::move(handler); }
    const HelpEvent& onHelp() const { return m_onHelp; }
    void setOnHelp(HelpEvent handler) { m_onHelp = std::move(handler); }

    // With VANTREL_STARTUP_PROBE=relatorio the start-up probe prints, after "shown", where the
    // program found what it loads at run time: the Qt translation, the design font, and a line
    // from each `line` added here.
    void addStartupReport(std::function<QString()> line);

    // The default error handler: shows the error's text in the standard error box.
    void showException(const std::exception& error);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void adoptForm(std::unique_ptr<Form> form);
    bool deliverKey(QWidget* receiver, QKeyEvent* event);
    bool runMessageHook(QObject* receiver, QEvent* event, unsigned message);
    void installStartupProbe();
    // Whether `event` was made while a blocking wait ran, and is to be dropped.
    bool dropsInput(const QInputEvent* event);

    std::vector<std::unique_ptr<Form>> m_forms;
    QString m_translationFile;
    std::vector<std::function<QString()>> m_startupReport;
    Form* m_mainForm = nullptr;
    MessageEvent m_onMessage;
    IdleEvent m_onIdle;
    NotifyEvent m_onHint;
    HelpEvent m_onHelp;
    quint64 m_lastInputTime = 0;
    quint64 m_dropInputUntil = 0;
    bool m_droppingInput = false;
};

}  // namespace platform
