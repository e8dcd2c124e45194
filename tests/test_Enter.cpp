/*
 * Tests for TMREnter, a component that hooks the application's message, idle and hint handlers.
 * Its key handling turns Enter, Down and Up on controls whose class name is in its list into focus
 * moves. It paints the focused edit box's Color property with FocusColor and puts white back when
 * focus leaves, and it jumps to the next box once a key fills a box's MaxLength. ListedEdit,
 * DerivedEdit and MemoBox supply class names through Q_CLASSINFO and a Color property, and Window
 * arranges them on a form whose key preview records what the form saw. Each test creates the
 * component before the Window, and cleanup clears the application handlers between tests.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "components/Enter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitButton.h"
#include "platform/ui/ClassName.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TextEdit.h"
#include "support/TestMain.h"

using platform::Application;
using platform::Message;

namespace {

// A single-line box of a listed class with a background colour and a text limit, as the form
// library's plain edit box has; it records the keys that reach it.
class ListedEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TEdit")
    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)

public:
    using QLineEdit::QLineEdit;
    // Back the Color property that the component reads and writes by name, not through this C++
    // type.
    int color() const { return m_color; }
    void setColor(int color) { m_color = color; }
    QList<int> keysSeen;

protected:
    // Records every key before the normal handling, so a test can tell whether a key reached the
    // box at all: Enter turned into a focus move leaves keysSeen empty.
    void keyPressEvent(QKeyEvent* event) override {
        keysSeen << event->key();
        QLineEdit::keyPressEvent(event);
    }

private:
    // 255 differs from both the default focus colour and kWhite, so a test can tell whether the
    // component painted or restored this box.
    int m_color = 255;  // red: anything but white
};

// Derived from a listed class without a name of its own.
class DerivedEdit : public ListedEdit {
    Q_OBJECT

public:
    using ListedEdit::ListedEdit;
};

// A multi-line box named TMemo with a Color property, used to check that Enter still inserts a
// line break and that focus colouring covers multi-line boxes too.
class MemoBox : public QPlainTextEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TMemo")
    Q_PROPERTY(int Color READ color WRITE setColor)

public:
    int color() const { return m_color; }
    void setColor(int color) { m_color = color; }

private:
    int m_color = 255;
};

// A form holding one of each kind of control, in tab order; it records the keys its preview saw.
struct Window {
    platform::Form form;
    ListedEdit* first = new ListedEdit(&form);
    ListedEdit* second = new ListedEdit(&form);
    DerivedEdit* derived = new DerivedEdit(&form);
    // Created without a parent; adding it to the form's layout makes the form its parent.
    MemoBox* memo = new MemoBox;
    platform::BitButton* button = new platform::BitButton(&form);
    platform::TextEdit* composite = new platform::TextEdit(&form);
    ListedEdit* last = new ListedEdit(&form);
    QList<int> previewed;

    // Object names let data rows and control() pick controls by name, and the layout stacks them
    // in member order, the order in which the key tests expect focus to move.
    Window() {
        first->setObjectName(QStringLiteral("first"));
        second->setObjectName(QStringLiteral("second"));
        derived->setObjectName(QStringLiteral("derived"));
        memo->setObjectName(QStringLiteral("memo"));
        button->setObjectName(QStringLiteral("button"));
        composite->setObjectName(QStringLiteral("composite"));
        last->setObjectName(QStringLiteral("last"));
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* control : std::initializer_list<QWidget*>{first, second, derived, memo,
                                                                button, composite, last}) {
            layout->addWidget(control);
        }
        // With key preview on, the form's OnKeyDown sees each key as a virtual key, so previewed
        // shows what a translated key became, such as Tab for Enter on a listed box.
        form.setKeyPreview(true);
        form.setOnKeyDown([this](int& key, Qt::KeyboardModifiers) { previewed << key; });
    }

    // Returns false if the form never becomes active; the focus check accepts the focus proxy
    // because a composite field hands focus to its inner editor.
    bool show(QWidget* focus) {
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form)) {
            return false;
        }
        focus->setFocus();
        return QApplication::focusWidget() == focus->focusProxy() ||
               QApplication::focusWidget() == focus;
    }

    // findChild searches all descendants, so inner widgets can be found too; an unknown name gives
    // null.
    QWidget* control(const QString& name) const { return form.findChild<QWidget*>(name); }
};

// Presses a key on whatever has the focus, as the keyboard would.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Any input message lets the component look at the focus again.
void nudge() {
    // Shift types nothing and moves no focus, so it only gives the component a message on which to
    // recheck the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
}

// An application message handler of the test's own, recognisable after it has been put back.
struct Recorder {
    // Shared so that the copy stored inside the application's handler and the test's own Recorder
    // fill the same list.
    std::shared_ptr<QList<int>> keys = std::make_shared<QList<int>>();
    // Only key-down messages are kept, and only their key code.
    void operator()(Message& message, bool&) const {
        if (message.message == platform::wm::KeyDown) {
            *keys << int(message.wParam);
        }
    }
};

// A plain function, so that its address can be recovered from a handler with target<>().
bool answerHelp(quint16, qintptr, bool&) {
    return true;
}

// target<>() gives null when the handler holds another callable type, so this is true only while
// the handler is still exactly answerHelp.
bool isAnswerHelp(const platform::HelpEvent& handler) {
    const auto* function = handler.target<bool (*)(quint16, qintptr, bool&)>();
    return function && *function == &answerHelp;
}

}  // namespace

// Each test builds its own component and forms; the component's effect on the application lasts
// only while it exists.
class TestEnter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test; handlers that captured a finished test's locals by reference must not
    // run in the next test.
    void cleanup() {
        Application* app = Application::instance();
        app->setOnMessage({});
        app->setOnIdle({});
        app->setOnHint({});
        app->setOnHelp({});
    }

    // The default list holds 55 entries, two names twice each, so its size counts duplicates.
    void defaultsAtCreation() {
        TMREnter enter;
        QCOMPARE(enter.FocusColor(), 65535);
        QVERIFY(enter.FocusEnabled());
        QVERIFY(enter.AutoSkip());
        QVERIFY(enter.KeyBoardArrows());
        QVERIFY(enter.Enabled());
        QVERIFY(enter.About().isEmpty());
        const QStringList list = enter.ClassList();
        QCOMPARE(list.size(), 55);
        QCOMPARE(list.first(), QStringLiteral("TMaskEdit"));
        QCOMPARE(list.last(), QStringLiteral("TDateEdit"));
        QCOMPARE(list.count(QStringLiteral("TDBDateEdit")), 2);
        QCOMPARE(list.count(QStringLiteral("TDBCheckDocEdit")), 2);
    }

    // Matching ignores letter case but needs the whole name; an empty list or an empty name never
    // matches.
    void classInList_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        const QStringList fromLauncher{"TcxDBMaskEdit", "TcxCustomInnerTextEdit"};
        QTest::newRow("same letters") << fromLauncher << "TcxDBMaskEdit" << true;
        QTest::newRow("other letter case") << fromLauncher << "TcxDBmaskEdit" << true;
        QTest::newRow("all lower case") << fromLauncher << "tcxcustominnertextedit" << true;
        QTest::newRow("not listed") << fromLauncher << "TcxButton" << false;
        QTest::newRow("a prefix is not the name") << fromLauncher << "TcxDBMask" << false;
        QTest::newRow("empty list") << QStringList() << "TEdit" << false;
        QTest::newRow("empty name") << fromLauncher << "" << false;
    }

    void classInList() {
        QFETCH(QStringList, list);
        QFETCH(QString, name);
        QFETCH(bool, found);
        TMREnter enter;
        enter.setClassList(list);
        QCOMPARE(enter.ClassInList(name), found);
    }

    // The names our controls answer: a name is the control's own, never inherited.
    void controlClassNames_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("inner editor of a text field") << "inner"
                                                      << "TcxCustomInnerTextEdit";
        QTest::newRow("radio group button") << "radio"
                                            << "TcxCustomRadioGroupButton";
        QTest::newRow("command button") << "button"
                                        << "TBitBtn";
        QTest::newRow("derived without a name") << "derived"
                                                << "DerivedEdit";
        QTest::newRow("plain Qt box") << "qt"
                                      << "QLineEdit";
    }

    // A class's own ClassName info is used, while a class without one, such as DerivedEdit,
    // answers its C++ class name rather than its base's listed name.
    void controlClassNames() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        platform::TextEdit field;
        platform::RadioGroup group;
        group.setItems({QStringLiteral("a")});
        platform::BitButton button;
        DerivedEdit derived;
        QLineEdit plain;
        // value() returns null for an unknown kind; every row names a key present here.
        const QMap<QString, QObject*> controls{{"inner", field.innerEdit()},
                                               {"radio", group.button(0)},
                                               {"button", &button},
                                               {"derived", &derived},
                                               {"qt", &plain}};
        QCOMPARE(platform::controlClassName(controls.value(kind)), name);
    }

    // Where the focus goes and what the control and the form see, key by key.
    void keyTranslation_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("arrows");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("controlSaw");  // key the start control received, 0 for none
        QTest::addColumn<int>("formSaw");     // virtual key the form's preview saw

        // Most rows use the default list, which must contain TEdit for an Enter on "second" to
        // move on.
        const QStringList defaults = TMREnter::defaultClassList();
        const int tab = platform::vk::Tab;
        QTest::newRow("Enter on a listed box moves on as Tab")
            << "second" << int(Qt::Key_Return) << true << true << defaults << "derived" << 0 << tab;
        QTest::newRow("keypad Enter too")
            << "second" << int(Qt::Key_Enter) << true << true << defaults << "derived" << 0 << tab;
        QTest::newRow("Down moves on as Tab")
            << "second" << int(Qt::Key_Down) << true << true << defaults << "derived" << 0 << tab;
        // Up moves focus back to "first" yet is not swallowed: the start box and the form's
        // preview both still get it.
        QTest::newRow("Up moves back and the key goes on")
            << "second" << int(Qt::Key_Up) << true << true << defaults << "first" << int(Qt::Key_Up)
            << int(platform::vk::Up);
        QTest::newRow("Down untouched with arrows off")
            << "second" << int(Qt::Key_Down) << false << true << defaults << "second"
            << int(Qt::Key_Down) << int(platform::vk::Down);
        QTest::newRow("Up untouched with arrows off")
            << "second" << int(Qt::Key_Up) << false << true << defaults << "second"
            << int(Qt::Key_Up) << int(platform::vk::Up);
        QTest::newRow("Enter still moves with arrows off")
            << "second" << int(Qt::Key_Return) << false << true << defaults << "derived" << 0
            << tab;
        QTest::newRow("Backspace is never translated")
            << "second" << int(Qt::Key_Backspace) << true << true << defaults << "second"
            << int(Qt::Key_Backspace) << int(platform::vk::Back);
        QTest::newRow("nothing translated when disabled")
            << "second" << int(Qt::Key_Return) << true << false << defaults << "second"
            << int(Qt::Key_Return) << int(platform::vk::Return);
        QTest::newRow("empty list translates nothing")
            << "second" << int(Qt::Key_Return) << true << true << QStringList() << "second"
            << int(Qt::Key_Return) << int(platform::vk::Return);
        QTest::newRow("list entry in other letter case")
            << "second" << int(Qt::Key_Return) << true << true << QStringList{"tEDIT"} << "derived"
            << 0 << tab;
        // "derived" answers DerivedEdit, which is not listed even though its base TEdit is, so
        // Enter stays with it.
        QTest::newRow("derived class is not its listed base")
            << "derived" << int(Qt::Key_Return) << true << true << defaults << "derived"
            << int(Qt::Key_Return) << int(platform::vk::Return);
        QTest::newRow("multi-line box keeps Enter for a new line")
            << "memo" << int(Qt::Key_Return) << true << true << defaults << "memo"
            << int(Qt::Key_Return) << int(platform::vk::Return);
        // Focus sits in the composite's inner editor, so it is the inner editor's class that must
        // be listed for Enter to move on to "last".
        QTest::newRow("inner editor of a field, when listed")
            << "composite" << int(Qt::Key_Return) << true << true
            << QStringList{"TcxCustomInnerTextEdit"} << "last" << 0 << tab;
        QTest::newRow("inner editor of a field, not listed")
            << "composite" << int(Qt::Key_Return) << true << true << defaults << "composite"
            << int(Qt::Key_Return) << int(platform::vk::Return);
    }

    void keyTranslation() {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(bool, arrows);
        QFETCH(bool, enabled);
        QFETCH(QStringList, list);
        QFETCH(QString, focusAfter);
        QFETCH(int, controlSaw);
        QFETCH(int, formSaw);

        TMREnter enter;
        enter.setKeyBoardArrows(arrows);
        enter.setEnabled(enabled);
        enter.setClassList(list);
        // AutoSkip is off so that only the translation under test can move the focus.
        enter.setAutoSkip(false);
        // Built after the component, as the hook acts on forms created after it.
        Window window;
        QWidget* startControl = window.control(start);
        QVERIFY(window.show(startControl));
        // Null for the memo, button and composite, whose received keys are not recorded, so the
        // keysSeen checks run only for ListedEdit starts.
        auto* startEdit = qobject_cast<ListedEdit*>(startControl);
        if (startEdit) {
            // Known text shows whether a key leaked into the box; Backspace rightly edits it, so
            // that row skips the text check.
            startEdit->setText(QStringLiteral("ab"));
        }

        press(Qt::Key(key));

        QWidget* expected = window.control(focusAfter);
        // For the composite the focus lands on its proxy, the inner editor.
        QCOMPARE(QApplication::focusWidget(),
                 expected->focusProxy() ? expected->focusProxy() : expected);
        QCOMPARE(window.previewed, QList<int>{formSaw});
        if (startEdit) {
            QCOMPARE(startEdit->keysSeen, controlSaw ? QList<int>{controlSaw} : QList<int>{});
            if (key != Qt::Key_Backspace) {
                QCOMPARE(startEdit->text(), QStringLiteral("ab"));
            }
        }
        if (start == QLatin1String("memo")) {
            // A single line break shows Enter reached the memo as a plain key.
            QCOMPARE(window.memo->toPlainText(), QStringLiteral("\n"));
        }
    }

    // Shift with Enter moves backwards, from "second" to "first".
    void shiftEnterMovesBack() {
        TMREnter enter;
        Window window;
        QVERIFY(window.show(window.second));
        press(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), window.first);
    }

    // A command button is not listed: Enter reaches it and presses it.
    void enterPressesAFocusedButton() {
        TMREnter enter;
        Window window;
        QVERIFY(window.show(window.button));
        QSignalSpy clicked(window.button, &QPushButton::clicked);
        press(Qt::Key_Return);
        // One click and unchanged focus show Enter was left alone on an unlisted button.
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), window.button);
    }

    // The hook is the application's: it acts on forms created after it, and on radio groups.
    void radioGroupMovesOnWithEnterAndDown_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Down") << int(Qt::Key_Down);
    }

    void radioGroupMovesOnWithEnterAndDown() {
        QFETCH(int, key);
        TMREnter enter;
        enter.setClassList({QStringLiteral("TcxCustomRadioGroupButton")});
        platform::Form form;
        auto* group = new platform::RadioGroup(&form);
        group->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // Item 1 is chosen and focused; the index is checked again after the key to show it moved
        // focus without changing the chosen item.
        group->setItemIndex(1);
        auto* after = new QLineEdit(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(group);
        layout->addWidget(after);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        group->button(1)->setFocus();

        press(Qt::Key(key));

        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(group->itemIndex(), 1);
    }

    void focusColour() {
        TMREnter enter;
        // A colour other than the default, so the painted value proves this setting is used.
        enter.setFocusColor(15531775);
        Window window;
        QVERIFY(window.show(window.first));
        // The focused box is picked up only when a message passes, hence the nudge before
        // checking.
        nudge();
        QCOMPARE(enter.FocusControl(), window.first);
        QCOMPARE(window.first->color(), 15531775);
        QCOMPARE(window.second->color(), 255);

        press(Qt::Key_Return);
        // The box being left is restored to white at once, while the new one waits for the next
        // message.
        QCOMPARE(window.first->color(), TMREnter::kWhite);
        QCOMPARE(window.second->color(), 255);  // painted when the next message passes
        nudge();
        QCOMPARE(window.second->color(), 15531775);

        // Leaving for a control that is no edit box ends the tracking.
        window.button->setFocus();
        nudge();
        QCOMPARE(window.second->color(), TMREnter::kWhite);
        QCOMPARE(enter.FocusControl(), nullptr);

        // A multi-line box is an edit box too.
        window.memo->setFocus();
        nudge();
        QCOMPARE(window.memo->color(), 15531775);
    }

    // Colouring follows FocusEnabled alone: with translation off, "first" still takes the default
    // colour 65535.
    void colouringSwitches_data() {
        QTest::addColumn<bool>("focusEnabled");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("firstAfter");
        QTest::newRow("colouring off") << false << true << 255;
        QTest::newRow("translation off, colouring on") << true << false << 65535;
    }

    void colouringSwitches() {
        QFETCH(bool, focusEnabled);
        QFETCH(bool, enabled);
        QFETCH(int, firstAfter);
        TMREnter enter;
        enter.setFocusEnabled(focusEnabled);
        enter.setEnabled(enabled);
        Window window;
        QVERIFY(window.show(window.first));
        nudge();
        QCOMPARE(window.first->color(), firstAfter);
    }

    // The inner editor of a composite field has no colour of its own: nothing is set on it.
    void boxWithoutColourKeepsItsLook() {
        TMREnter enter;
        Window window;
        QVERIFY(window.show(window.composite));
        const QPalette before = window.composite->innerEdit()->palette();
        nudge();
        // The inner editor is tracked though it has no Color property, and its palette must stay
        // as it was.
        QCOMPARE(enter.FocusControl(), window.composite->innerEdit());
        QVERIFY(!window.composite->innerEdit()->property("Color").isValid());
        QCOMPARE(window.composite->innerEdit()->palette(), before);
    }

    // A tracked box that is destroyed is dropped at once and never touched again.
    void destroyedTrackedBox() {
        TMREnter enter;
        Window window;
        QVERIFY(window.show(window.first));
        nudge();
        QCOMPARE(enter.FocusControl(), window.first);

        // Tracking is dropped as soon as the box is destroyed, before any further message.
        delete window.first;
        QCOMPARE(enter.FocusControl(), nullptr);

        window.second->setFocus();
        nudge();
        press(Qt::Key_Return);
        // "derived" is tracked although its class is not listed: colouring depends on being an
        // edit box, not on the class list.
        QCOMPARE(window.second->color(), TMREnter::kWhite);
        QCOMPARE(enter.FocusControl(), window.derived);
    }

    // "first" holds at most 3 characters: "123" fills it and moves focus to "second", and with
    // "1234" the 4 then lands in "second"; with AutoSkip off the 4 is refused and focus stays.
    void autoSkip_data() {
        QTest::addColumn<bool>("autoSkip");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("nextText");
        QTest::newRow("off") << false << "1234"
                             << "123"
                             << "first"
                             << "";
        QTest::newRow("short of the limit") << true << "12"
                                            << "12"
                                            << "first"
                                            << "";
        QTest::newRow("the last character jumps after it is typed") << true << "123"
                                                                    << "123"
                                                                    << "second"
                                                                    << "";
        QTest::newRow("only the filling key jumps") << true << "1234"
                                                    << "123"
                                                    << "second"
                                                    << "4";
    }

    void autoSkip() {
        QFETCH(bool, autoSkip);
        QFETCH(QString, typed);
        QFETCH(QString, textAfter);
        QFETCH(QString, focusAfter);
        QFETCH(QString, nextText);
        TMREnter enter;
        enter.setAutoSkip(autoSkip);
        Window window;
        window.first->setMaxLength(3);
        QVERIFY(window.show(window.first));
        for (const QChar character : typed) {
            // Each character is sent to the current focus widget, and processEvents lets a pending
            // focus move finish first, so later characters follow the jump.
            QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
            QCoreApplication::processEvents();
        }
        QCOMPARE(window.first->text(), textAfter);
        QCOMPARE(QApplication::focusWidget(), window.control(focusAfter));
        QCOMPARE(window.second->text(), nextText);
    }

    // The box is already full; a cursor key that types nothing must not make it jump.
    void autoSkipNotOnKeysThatTypeNothing() {
        TMREnter enter;
        Window window;
        window.first->setMaxLength(3);
        window.first->setText(QStringLiteral("123"));
        QVERIFY(window.show(window.first));
        window.first->setCursorPosition(2);
        press(Qt::Key_Right);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), window.first);
    }

    // The handler found at creation runs first, with the rewritten key; the component's own
    // event after it; nobody's handled flag is set by the component.
    void forwardsMessagesInOrder() {
        // Set before the component is built, since it forwards to the handler present when it is
        // created.
        Application* app = Application::instance();
        QStringList calls;
        // Starts true, so the later check proves the application handler received false.
        bool handledSeen = true;
        app->setOnMessage([&](Message& message, bool& handled) {
            if (message.message == platform::wm::KeyDown) {
                calls << QStringLiteral("application %1").arg(message.wParam);
                handledSeen = handled;
            }
        });
        TMREnter enter;
        enter.setOnMessage([&](Message& message, bool&) {
            if (message.message == platform::wm::KeyDown) {
                calls << QStringLiteral("own %1").arg(message.wParam);
            }
        });
        Window window;
        QVERIFY(window.show(window.first));
        press(Qt::Key_Return);
        // Both calls see 9, the rewritten key rather than Enter, and the application's handler
        // runs first.
        QCOMPARE(calls, QStringList({"application 9", "own 9"}));
        QVERIFY(!handledSeen);
        QCOMPARE(QApplication::focusWidget(), window.second);
    }

    void forwardsIdleAndHint() {
        Application* app = Application::instance();
        QStringList calls;
        app->setOnIdle([&](QObject*, bool& done) {
            calls << QStringLiteral("application idle");
            // The application's idle handler clears done, and the component's own handler must see
            // that same flag.
            done = false;
        });
        app->setOnHint([&](QObject*) { calls << QStringLiteral("application hint"); });
        app->setOnHelp(&answerHelp);
        {
            TMREnter enter;
            bool doneSeen = true;
            enter.setOnIdle([&](QObject*, bool& done) {
                calls << QStringLiteral("own idle");
                doneSeen = done;
            });
            enter.setOnHint([&](QObject*) { calls << QStringLiteral("own hint"); });
            bool done = true;
            // app->onIdle() and onHint() are the component's hooks here, which call the
            // application's handlers and then its own.
            app->onIdle()(app, done);
            app->onHint()(app);
            QCOMPARE(calls,
                     QStringList({"application idle", "own idle", "application hint", "own hint"}));
            QVERIFY(!doneSeen);
            QVERIFY(isAnswerHelp(app->onHelp()));  // help requests are not hooked
        }
        calls.clear();
        bool done = true;
        // With the component gone, only the application's handlers remain.
        app->onIdle()(app, done);
        app->onHint()(app);
        QCOMPARE(calls, QStringList({"application idle", "application hint"}));
        QVERIFY(isAnswerHelp(app->onHelp()));
    }

    // Several components chain; whichever goes first, the application ends with its own handlers
    // and every key is translated once and forwarded once while any component lives.
    void chainsAndRestores_data() {
        QTest::addColumn<bool>("firstGoesFirst");
        QTest::newRow("destroyed in creation order") << true;
        QTest::newRow("destroyed in reverse order") << false;
    }

    void chainsAndRestores() {
        QFETCH(bool, firstGoesFirst);
        Application* app = Application::instance();
        Recorder recorder;
        // Installed before either component, so both chain back to it.
        app->setOnMessage(recorder);
        auto outer = std::make_unique<TMREnter>();
        auto inner = std::make_unique<TMREnter>();
        Window window;
        QVERIFY(window.show(window.first));

        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.second);
        // One Tab despite two components: the key is translated and forwarded only once.
        QCOMPARE(*recorder.keys, QList<int>{platform::vk::Tab});

        (firstGoesFirst ? outer : inner).reset();
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.derived);
        QCOMPARE(*recorder.keys, QList<int>({platform::vk::Tab, platform::vk::Tab}));

        (firstGoesFirst ? inner : outer).reset();
        // Once both are gone, the Recorder is back and idle and hint are empty again, as cleanup
        // left them.
        QVERIFY(app->onMessage().target<Recorder>());
        QVERIFY(!app->onIdle());
        QVERIFY(!app->onHint());
        window.second->setFocus();
        // No component is left, so Enter stays on "second" and reaches the Recorder untranslated.
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window.second);
        QCOMPARE(recorder.keys->last(), int(platform::vk::Return));
    }
};

VANTREL_TEST_MAIN(TestEnter)
#include "test_Enter.moc"
