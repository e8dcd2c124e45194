#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "platform/ui/Application.h"

// Makes Enter (and the arrow keys) move between fields and paints the focused edit box, for
// every window of the program: it hooks the application's message handling while it exists.
class TMREnter final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString About READ About WRITE setAbout)
    Q_PROPERTY(bool AutoSkip READ AutoSkip WRITE setAutoSkip)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QStringList ClassList READ ClassList WRITE setClassList)
    Q_PROPERTY(bool KeyBoardArrows READ KeyBoardArrows WRITE setKeyBoardArrows)
    Q_PROPERTY(int FocusColor READ FocusColor WRITE setFocusColor)
    Q_PROPERTY(bool FocusEnabled READ FocusEnabled WRITE setFocusEnabled)

public:
    static constexpr int kYellow = 65535;
    static constexpr int kWhite = 16777215;

    explicit TMREnter(QObject* owner = nullptr);
    ~TMREnter() override;

    QString About() const { return FAbout; }
    void setAbout(const QString& about) { FAbout = about; }
    bool AutoSkip() const { return FAutoSkip; }
    void setAutoSkip(bool on) { FAutoSkip = on; }
    bool Enabled() const { return FEnabled; }
    void setEnabled(bool on) { FEnabled = on; }
    QStringList ClassList() const { return FClassList; }
    void setClassList(const QStringList& list) { FClassList = list; }
    bool KeyBoardArrows() const { return FKeyBoardArrows; }
    void setKeyBoardArrows(bool on) { FKeyBoardArrows = on; }
    // A Windows colour value: blue in the high byte, red in the low byte.
    int FocusColor() const { return FFocusColor; }
    void setFocusColor(int color) { FFocusColor = color; }
    bool FocusEnabled() const { return FFocusEnabled; }
    void setFocusEnabled(bool on) { FFocusEnabled = on; }

    const platform::MessageEvent& OnMessage() const { return FOnMessage; }
    void setOnMessage(platform::MessageEvent handler) { FOnMessage = std::move(handler); }
    const platform::IdleEvent& OnIdle() const { return FOnIdle; }
    void setOnIdle(platform::IdleEvent handler) { FOnIdle = std::move(handler); }
    const platform::NotifyEvent& OnHint() const { return FOnHint; }
    void setOnHint(platform::NotifyEvent handler) { FOnHint = std::move(handler); }
    // Kept for the form files; help requests are left to the application's own handler.
    const platform::HelpEvent& OnHelp() const { return FOnHelp; }
    void setOnHelp(platform::HelpEvent handler) { FOnHelp = std::move(handler); }

    // The edit box being tracked for colouring; null once it has been destroyed.
    QWidget* FocusControl() const { return FFocusControl; }

    // True when `className` is an entry of ClassList, ignoring letter case.
    bool ClassInList(const QString& className) const;

    void AppMessage(platform::Message& message, bool& handled);
    void AppIdle(QObject* sender, bool& done);
    void AppHint(QObject* sender);

    // The class names whose keys are translated when nothing else is set.
    static QStringList defaultClassList();

    // The application handlers found at creation, shared with the hooks installed over them.
    struct Hooks;

private:
    void trackFocus();
    void translateKey(platform::Message& message);
    void skipWhenFull(QWidget* box);

    QPointer<QWidget> FFocusControl;
    int FFocusColor = kYellow;
    bool FFocusEnabled = true;
    QString FAbout;
    bool FAutoSkip = true;
    bool FKeyBoardArrows = true;
    platform::MessageEvent FOnMessage;
    platform::IdleEvent FOnIdle;
    platform::NotifyEvent FOnHint;
    platform::HelpEvent FOnHelp;
    platform::HelpEvent FOnHelpRescue;
    QStringList FClassList;
    bool FEnabled = true;
    // The handlers found at creation live beside the installed hooks, so a hook that outlives
    // its component (another hook was installed over it) still forwards to them.
    std::shared_ptr<Hooks> m_hooks;
};
