/*
 * Rewrites key presses in the application's message stream and tints the focused edit box, by
 * putting itself in front of the application's message, idle and hint handlers. The constructor
 * saves each handler the application had into a shared Hooks block and installs a hook that calls
 * the component while it lives and the saved handler after it is gone. Each message goes through
 * trackFocus, then translateKey, then the saved handler, then the component's own FOnMessage. The
 * destructor puts a saved handler back only while its own hook is still the installed one.
 */
#include "components/Enter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "platform/ui/ClassName.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Keys.h"

using platform::Application;
using platform::IdleEvent;
using platform::Message;
using platform::MessageEvent;
using platform::NotifyEvent;

// The application handlers found at creation. The installed hooks share them with the
// component: a hook that another hook was installed over outlives its component and then only
// forwards.
struct TMREnter::Hooks {
    // Set to null by the destructor; from then on every hook skips the component and calls only
    // the saved handler.
    TMREnter* owner;
    MessageEvent FOnMessageRescue;
    IdleEvent FOnIdleRescue;
    NotifyEvent FOnHintRescue;
};

namespace {

using SharedHooks = std::shared_ptr<TMREnter::Hooks>;

// Holding the shared block keeps it alive after the component dies, so a handler installed later
// that saved this hook can still call through it.
struct MessageHook {
    SharedHooks hooks;
    void operator()(Message& message, bool& handled) const {
        if (hooks->owner) {
            hooks->owner->AppMessage(message, handled);
        } else if (hooks->FOnMessageRescue) {
            hooks->FOnMessageRescue(message, handled);
        }
    }
};

struct IdleHook {
    SharedHooks hooks;
    void operator()(QObject* sender, bool& done) const {
        if (hooks->owner) {
            hooks->owner->AppIdle(sender, done);
        } else if (hooks->FOnIdleRescue) {
            hooks->FOnIdleRescue(sender, done);
        }
    }
};

struct HintHook {
    SharedHooks hooks;
    void operator()(QObject* sender) const {
        if (hooks->owner) {
            hooks->owner->AppHint(sender);
        } else if (hooks->FOnHintRescue) {
            hooks->FOnHintRescue(sender);
        }
    }
};

// The handler to put back: hooks of components already gone are skipped, so the chain sheds
// them whatever the order in which several components are destroyed.
template <class Hook, class Event>
Event withoutOrphans(Event handler, Event TMREnter::Hooks::*rescue) {
    // Example: A is created, then B, so the chain is B's hook, then A's hook, then the original
    // handler. When A dies first it leaves the chain alone, because B's hook is installed. When B
    // dies, its saved handler is A's hook, whose owner is null, so the loop steps on to the
    // original handler.
    while (const Hook* hook = handler.template target<Hook>()) {
        if (hook->hooks->owner) {
            break;
        }
        handler = (*hook->hooks).*rescue;
    }
    return handler;
}

// True while the application's handler is the one `hooks` installed.
template <class Hook, class Event>
bool isInstalled(const Event& current, const SharedHooks& hooks) {
    // target<Hook> is non-null only when the stored callable is exactly this hook type, so any
    // other handler counts as not ours.
    const Hook* hook = current.template target<Hook>();
    return hook && hook->hooks == hooks;
}

bool isEditBox(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

// Controls expose their background colour as the property "Color", looked up by name; a
// control without one keeps its look.
void paint(QWidget* control, int color) {
    const QMetaObject* meta = control->metaObject();
    const int index = meta->indexOfProperty("Color");
    if (index < 0) {
        return;
    }
    const QMetaProperty property = meta->property(index);
    // The write happens only on a change, because trackFocus calls this on every message.
    if (property.read(control).toInt() != color) {
        property.write(control, color);
    }
}

}  // namespace

// With no Application instance nothing is hooked, and the destructor also finds nothing to undo.
TMREnter::TMREnter(QObject* owner)
    : QObject(owner), FClassList(defaultClassList()), m_hooks(std::make_shared<Hooks>()) {
    m_hooks->owner = this;
    Application* app = Application::instance();
    if (!app) {
        return;
    }
    m_hooks->FOnMessageRescue = app->onMessage();
    app->setOnMessage(MessageHook{m_hooks});
    m_hooks->FOnIdleRescue = app->onIdle();
    app->setOnIdle(IdleHook{m_hooks});
    m_hooks->FOnHintRescue = app->onHint();
    app->setOnHint(HintHook{m_hooks});
    // The help handler is only recorded here, so that the destructor can set it back.
    FOnHelpRescue = app->onHelp();
}

TMREnter::~TMREnter() {
    m_hooks->owner = nullptr;
    Application* app = Application::instance();
    if (!app) {
        return;
    }
    // A handler installed over ours keeps forwarding through our hook, which outlives us.
    if (isInstalled<MessageHook>(app->onMessage(), m_hooks)) {
        app->setOnMessage(
            withoutOrphans<MessageHook>(m_hooks->FOnMessageRescue, &Hooks::FOnMessageRescue));
    }
    if (isInstalled<IdleHook>(app->onIdle(), m_hooks)) {
        app->setOnIdle(withoutOrphans<IdleHook>(m_hooks->FOnIdleRescue, &Hooks::FOnIdleRescue));
    }
    if (isInstalled<HintHook>(app->onHint(), m_hooks)) {
        app->setOnHint(withoutOrphans<HintHook>(m_hooks->FOnHintRescue, &Hooks::FOnHintRescue));
    }
    // An empty saved help handler is not written back.
    if (FOnHelpRescue) {
        app->setOnHelp(FOnHelpRescue);
    }
}

QStringList TMREnter::defaultClassList() {
    return {
        QStringLiteral("TMaskEdit"),
        QStringLiteral("TEdit"),
        QStringLiteral("TDBEdit"),
        QStringLiteral("TDBCheckBox"),
        QStringLiteral("TTabbedNoteBook"),
        QStringLiteral("TDBCheckDocEdit"),
        QStringLiteral("TMRDBExtEdit"),
        QStringLiteral("TDBDateEdit"),
        QStringLiteral("TwwDBGrid"),
        QStringLiteral("TwwDBEdit"),
        QStringLiteral("TwwDBComboBox"),
        QStringLiteral("TwwDBSpinEdit"),
        QStringLiteral("TwwDBComboDlg"),
        QStringLiteral("TwwDBLookupCombo"),
        QStringLiteral("TwwDBLookupComboDlg"),
        QStringLiteral("TwwIncrementalSearch"),
        QStringLiteral("TwwDBRitchEdit"),
        QStringLiteral("TwwKeyCombo"),
        QStringLiteral("TRxDBLookupList"),
        QStringLiteral("TRxDBGrid"),
        QStringLiteral("TRxDBLookupCombo"),
        QStringLiteral("TRxDBCalcEdit"),
        QStringLiteral("TRxDBComboBox"),
        QStringLiteral("TRxDBComboEdit"),
        QStringLiteral("TDBDateEdit"),
        QStringLiteral("TRxCalcEdit"),
        QStringLiteral("TCurrencyEdit"),
        QStringLiteral("TRxLookupEdit"),
        QStringLiteral("TStringGrid"),
        QStringLiteral("TDrawGrid"),
        QStringLiteral("TDBGrid"),
        QStringLiteral("TeDBExZeroPesquisa"),
        QStringLiteral("TeDBEdtExNumero"),
        QStringLiteral("TeDBEditData"),
        QStringLiteral("TeDBEditNumero"),
        QStringLiteral("TeDBEditZero"),
        QStringLiteral("TeDBEdit"),
        QStringLiteral("TeDBEdtExZero"),
        QStringLiteral("TDBCheckDocEdit"),
        QStringLiteral("TeDBExEdit"),
        QStringLiteral("TeDBExZero"),
        QStringLiteral("TDbButton"),
        QStringLiteral("TDBBitBtn"),
        QStringLiteral("TDBRadioButton"),
        QStringLiteral("TDBLabel3D"),
        QStringLiteral("TDbMaskEdit"),
        QStringLiteral("TeDateEdit"),
        QStringLiteral("TeDBDateEdit"),
        QStringLiteral("TDBZeroEdit"),
        QStringLiteral("TDBTimeEdit"),
        QStringLiteral("TDBNumEdit"),
        QStringLiteral("TDBFind"),
        QStringLiteral("TDBLookupComboBox"),
        QStringLiteral("TDComboBox"),
        QStringLiteral("TDateEdit"),
    };
}

// The match ignores case, and a name listed twice still only matches once.
bool TMREnter::ClassInList(const QString& className) const {
    for (const QString& entry : FClassList) {
        if (entry.compare(className, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Keys are translated before the saved handler and FOnMessage run, so those handlers see Tab where
// the user pressed Return.
void TMREnter::AppMessage(Message& message, bool& handled) {
    trackFocus();
    translateKey(message);
    if (m_hooks->FOnMessageRescue) {
        m_hooks->FOnMessageRescue(message, handled);
    }
    if (FOnMessage) {
        FOnMessage(message, handled);
    }
}

void TMREnter::AppIdle(QObject* sender, bool& done) {
    if (m_hooks->FOnIdleRescue) {
        m_hooks->FOnIdleRescue(sender, done);
    }
    if (FOnIdle) {
        FOnIdle(sender, done);
    }
}

void TMREnter::AppHint(QObject* sender) {
    if (m_hooks->FOnHintRescue) {
        m_hooks->FOnHintRescue(sender);
    }
    if (FOnHint) {
        FOnHint(sender);
    }
}

void TMREnter::trackFocus() {
    QWidget* focused = QApplication::focusWidget();
    // The first edit box that takes focus is adopted even when tinting is off, so tinting can
    // start later with a box already known.
    if (!FFocusControl && isEditBox(focused)) {
        FFocusControl = focused;
    }
    if (!FFocusEnabled || !FFocusControl) {
        return;
    }
    if (FFocusControl == focused) {
        paint(FFocusControl, FFocusColor);
        return;
    }
    // White, not the colour it had: the box is painted when the next message passes.
    paint(FFocusControl, kWhite);
    // Focus that moves to anything other than an edit box leaves no box tracked until an edit box
    // gains focus again.
    FFocusControl = isEditBox(focused) ? focused : nullptr;
}

void TMREnter::translateKey(Message& message) {
    QWidget* focused = QApplication::focusWidget();
    if (!FEnabled || !focused || message.message != platform::wm::KeyDown ||
        !ClassInList(platform::controlClassName(focused))) {
        return;
    }
    // Only key-down messages for controls whose class name is listed reach this switch.
    switch (int(message.wParam)) {
        case platform::vk::Back:
            // Backspace is listed on its own so that it never triggers the auto-skip in the
            // default case.
            break;
        case platform::vk::Return:
            message.wParam = platform::vk::Tab;
            break;
        case platform::vk::Down:
            if (FKeyBoardArrows) {
                message.wParam = platform::vk::Tab;
            }
            break;
        case platform::vk::Up:
            // The focus moves back and the Up key itself goes on.
            if (FKeyBoardArrows) {
                platform::nextDialogControl(focused->parentWidget(), true);
            }
            break;
        default:
            if (FAutoSkip) {
                skipWhenFull(focused);
            }
            break;
    }
}

// The jump happens once the key has typed the last character the box takes, so nothing typed
// is lost; keys that leave the text as it was (arrows, Shift) never jump.
void TMREnter::skipWhenFull(QWidget* box) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    const int index = box->metaObject()->indexOfProperty("MaxLength");
    if (!edit || index < 0) {
        return;
    }
    const int limit = box->metaObject()->property(index).read(box).toInt();
    // Example: with a limit of 5 and the cursor at 4, this key may type the fifth character. At
    // any other cursor position nothing is scheduled.
    if (limit <= 0 || edit->cursorPosition() + 1 != limit) {
        return;
    }
    // A zero-delay timer runs after the key has been applied, and `before` captures the text as it
    // was before the key.
    QTimer::singleShot(0, edit, [edit, before = edit->text(), limit] {
        const QString after = edit->text();
        // The jump requires that the text changed, is exactly full, ends at the cursor and that
        // the box still has focus. A key that did not type anything, or that moved the focus away,
        // therefore never jumps.
        if (edit->hasFocus() && after != before && after.size() == limit &&
            edit->cursorPosition() == limit) {
            // The Tab is sent to the box itself, so focus moves on the same way as a real Tab
            // press.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QCoreApplication::sendEvent(edit, &tab);
        }
    });
}
