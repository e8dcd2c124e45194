#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Glyphs.h"
#include "platform/ImageList.h"
#include "platform/Keys.h"
#include "platform/StdDialogs.h"
#include "platform/ToolBar.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

using platform::DialogButton;
using platform::DialogButtons;
using platform::DialogType;
using testing_support::answerNextMessage;
using testing_support::SeenMessage;

Q_DECLARE_METATYPE(DialogType)
Q_DECLARE_METATYPE(DialogButtons)

namespace {

std::vector<QString> destructionOrder;

class NamedForm : public platform::Form {
public:
    NamedForm() { setCaption(QStringLiteral("form %1").arg(++created)); }
    ~NamedForm() override { destructionOrder.push_back(caption()); }
    static inline int created = 0;
};

// Two fields on a form: enough to see where a key goes.
struct TwoFields {
    platform::Form form;
    QLineEdit* first = new QLineEdit(&form);
    QLineEdit* second = new QLineEdit(&form);
    bool active = false;
    TwoFields() {
        second->move(0, 30);
        form.show();
        form.activateWindow();
        active = QTest::qWaitForWindowActive(&form);
        first->setFocus();
    }
};

}  // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { platform::Application::instance()->setOnMessage({}); }

    void messageBoxTitlesAndButtons_data() {
        QTest::addColumn<DialogType>("type");
        QTest::addColumn<DialogButtons>("buttons");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("escapeResult");
        QTest::newRow("information") << DialogType::Information << DialogButtons(DialogButton::Ok)
                                     << "Informação" << QStringList{"OK"} << platform::mr::Ok;
        QTest::newRow("confirmation")
            << DialogType::Confirmation << (DialogButton::Yes | DialogButton::No) << "Confirme"
            << QStringList{"&Sim", "&Não"} << platform::mr::No;
        QTest::newRow("warning") << DialogType::Warning << (DialogButton::Ok | DialogButton::Cancel)
                                 << "Atenção" << QStringList{"OK", "Cancelar"}
                                 << platform::mr::Cancel;
        QTest::newRow("error with every other button")
            << DialogType::Error
            << (DialogButton::Abort | DialogButton::Retry | DialogButton::Ignore |
                DialogButton::All | DialogButton::NoToAll | DialogButton::YesToAll |
                DialogButton::Help | DialogButton::Close | DialogButton::Ok)
            << "Erro" << QStringList{"OK",     "&Abortar",        "&Repetir operação", "&Ignorar",
                                     "&Todos", "Não para todos.", "Sim para todos.",   "&Ajuda",
                                     "&Fechar"}
            << platform::mr::Ok;
    }

    void messageBoxTitlesAndButtons() {
        QFETCH(DialogType, type);
        QFETCH(DialogButtons, buttons);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        QFETCH(int, escapeResult);

        SeenMessage seen;
        answerNextMessage(seen);
        QCOMPARE(platform::messageDlg(QStringLiteral("texto"), type, buttons),
                 captions.first() == "&Sim" ? platform::mr::Yes : platform::mr::Ok);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, QStringLiteral("texto"));
        QCOMPARE(seen.buttons, captions);

        testing_support::onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(platform::messageDlg(QStringLiteral("texto"), type, buttons), escapeResult);
    }

    void modalResults() {
        platform::Form form;
        int closeHandlerCalls = 0;
        form.setOnClose([&closeHandlerCalls] { ++closeHandlerCalls; });
        testing_support::onNextModal([&form](QWidget*) { form.setModalResult(platform::mr::Yes); });
        QCOMPARE(form.showModal(), platform::mr::Yes);
        QCOMPARE(closeHandlerCalls, 1);

        testing_support::onNextModal([](QWidget* modal) { modal->close(); });
        QCOMPARE(form.showModal(), platform::mr::Cancel);

        // The dialog's own Esc handling is off: Esc alone does not end a modal form.
        testing_support::onNextModal([&form](QWidget* modal) {
            QTest::keyClick(modal, Qt::Key_Escape);
            QTimer::singleShot(0, &form, [&form] {
                if (form.isVisible()) {
                    form.setModalResult(platform::mr::Close);
                }
            });
        });
        QCOMPARE(form.showModal(), platform::mr::Close);
    }

    // The message hook sees the key first; a key it rewrites travels as a press of the new key.
    void messageHookRewritesKeys() {
        TwoFields fields;
        QVERIFY(fields.active);
        QSignalSpy returnPressed(fields.first, &QLineEdit::returnPressed);
        std::vector<int> seenKeys;
        platform::Application::instance()->setOnMessage([&](platform::Message& message, bool&) {
            if (message.message == platform::wm::KeyDown) {
                seenKeys.push_back(int(message.wParam));
                if (message.wParam == platform::vk::Return) {
                    message.wParam = platform::vk::Tab;
                }
            }
        });
        QTest::keyClick(fields.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), fields.second);
        QCOMPARE(returnPressed.count(), 0);
        QCOMPARE(seenKeys, std::vector<int>{platform::vk::Return});
    }

    void handledMessageAndZeroedPreviewKeyNeverArrive_data() {
        QTest::addColumn<bool>("byHook");
        QTest::newRow("handled by the message hook") << true;
        QTest::newRow("key set to 0 by the form's preview") << false;
    }

    void handledMessageAndZeroedPreviewKeyNeverArrive() {
        QFETCH(bool, byHook);
        TwoFields fields;
        QVERIFY(fields.active);
        if (byHook) {
            platform::Application::instance()->setOnMessage(
                [](platform::Message&, bool& handled) { handled = true; });
        } else {
            fields.form.setKeyPreview(true);
            fields.form.setOnKeyDown([](int& key, Qt::KeyboardModifiers) {
                if (key == 'X') {
                    key = 0;
                }
            });
        }
        QTest::keyClicks(fields.first, QStringLiteral("X"));
        QCOMPARE(fields.first->text(), QString());
    }

    // Characters without a virtual-key code ("!", "@", …) still reach the control of a previewing
    // form.
    void previewLetsCharactersWithoutKeyCodeThrough() {
        TwoFields fields;
        QVERIFY(fields.active);
        fields.form.setKeyPreview(true);
        fields.form.setOnKeyDown([](int&, Qt::KeyboardModifiers) {});
        QTest::keyClicks(fields.first, QStringLiteral("a!@#("));
        QCOMPARE(fields.first->text(), QStringLiteral("a!@#("));
    }

    void previewSeesTheRewrittenKey() {
        TwoFields fields;
        QVERIFY(fields.active);
        int previewed = 0;
        fields.form.setKeyPreview(true);
        fields.form.setOnKeyDown(
            [&previewed](int& key, Qt::KeyboardModifiers) { previewed = key; });
        platform::Application::instance()->setOnMessage([](platform::Message& message, bool&) {
            if (message.wParam == platform::vk::Down) {
                message.wParam = platform::vk::Tab;
            }
        });
        QTest::keyClick(fields.first, Qt::Key_Down);
        QCOMPARE(previewed, platform::vk::Tab);
        QCOMPARE(QApplication::focusWidget(), fields.second);
    }

    void formsAreDestroyedLastCreatedFirst() {
        auto* app = platform::Application::instance();
        NamedForm* a = nullptr;
        NamedForm* b = nullptr;
        NamedForm* c = nullptr;
        app->createForm(a);
        app->createForm(b);
        app->createForm(c);
        QCOMPARE(static_cast<platform::Form*>(a), app->mainForm());
        QVERIFY(a->isMainForm() && !b->isMainForm());
        destructionOrder.clear();
        app->destroyForms();
        QCOMPARE(destructionOrder, (std::vector<QString>{"form 3", "form 2", "form 1"}));
    }

    // Forms created hidden at start-up read no picture: a file is read when first asked for,
    // here written only after it was added, and fitted to the list's size.
    void imageListReadsFilesWhenFirstAsked() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("late.png"));
        platform::ImageList images(QSize(27, 27));
        platform::ToolBar bar;
        auto* button = new platform::ToolButton(&bar);
        button->setImageIndex(images.addFile(path));
        bar.setImages(&images);

        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));

        QCOMPARE(images.image(0).size(), QSize(27, 27));
        const QImage shown = button->icon().pixmap(QSize(27, 27)).toImage();
        QCOMPARE(shown.size(), QSize(27, 27));
        QCOMPARE(shown.pixelColor(13, 13), QColor(Qt::red));
        QVERIFY(images.image(1).isNull());
    }

    void glyphsFoundByNameIgnoringCase_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("as stored") << "eCALCULADORA2" << true;
        QTest::newRow("other letter case") << "ecalculadora2" << true;
        QTest::newRow("unknown") << "nenhum" << false;
        QTest::newRow("empty") << "" << false;
    }

    void glyphsFoundByNameIgnoringCase() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QCOMPARE(!platform::loadGlyph(name).isNull(), found);
    }
};

VANTREL_TEST_MAIN(TestPlatform)
#include "test_platform.moc"
