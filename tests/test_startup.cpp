#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/Startup.h"
#include "app/sPrincipal.h"
#include "components/Enter.h"
#include "forms/chart/utiConfGrafico.h"
#include "forms/dialogs/UMessage.h"
#include "forms/dialogs/utiAguardeGeral.h"
#include "forms/dialogs/utiInputBoxQV.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "forms/search/utiPesquisaGeral.h"
#include "forms/wiki/sQVwiki.h"
#include "platform/browser/WebBrowser.h"
#include "platform/core/Exception.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextEdit.h"
#include "support/LoadedModules.h"
#include "support/ModalDriver.h"
#include "support/TestMain.h"

using testing_support::answerNextMessage;
using testing_support::processHasMapped;
using testing_support::SeenMessage;

namespace {

// A control whose key handler fails, as an event handler of the program may. Like every control
// of the program it runs the handler through the dispatch point, then leaves the key to Qt.
class FailingField : public QWidget {
public:
    explicit FailingField(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        platform::dispatch([] { throw platform::Exception(QStringLiteral("falha na tecla")); });
        QWidget::keyPressEvent(event);
    }
};

class FailingForm : public platform::Form {
public:
    FailingForm() { throw platform::Exception(QStringLiteral("falha ao criar o formulário")); }
};

// Counts the keys its children pass on to it.
class KeyCountingWindow : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

QList<QWidget*> visibleWindows() {
    QList<QWidget*> windows;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget* widget : all) {
        if (widget->isVisible()) {
            windows << widget;
        }
    }
    return windows;
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorInAHandlerIsShownAndTheProgramGoesOn() {
        QPushButton button;
        int calls = 0;
        QObject::connect(&button, &QPushButton::clicked, &button, [&calls] {
            platform::dispatch([&calls] {
                ++calls;
                throw platform::Exception(QStringLiteral("Falhou: %1").arg(calls));
            });
        });
        for (int round = 1; round <= 2; ++round) {
            SeenMessage seen;
            auto watch = answerNextMessage(seen);
            button.click();
            QVERIFY(seen.seen);
            QCOMPARE(seen.title, QStringLiteral("Erro"));
            QCOMPARE(seen.text, QStringLiteral("Falhou: %1").arg(round));
        }

        // An error in a control's key handler stops there too, before it reaches Qt: the error
        // is shown and Qt goes on delivering the key, which the control left to its window.
        KeyCountingWindow window;
        auto* field = new FailingField(&window);
        window.show();
        field->setFocus();
        SeenMessage seen;
        auto watch = answerNextMessage(seen);
        QTest::keyClick(field, Qt::Key_A);
        QVERIFY(seen.seen);
        QCOMPARE(seen.text, QStringLiteral("falha na tecla"));
        QCOMPARE(window.keys, 1);

        // The message hook runs in the application's own delivery, before any of Qt's: an
        // error there ends at that backstop.
        auto* app = platform::Application::instance();
        const auto restoreHook =
            qScopeGuard([app, saved = app->onMessage()] { app->setOnMessage(saved); });
        app->setOnMessage([](platform::Message& message, bool&) {
            if (message.message == platform::wm::KeyDown) {
                throw platform::Exception(QStringLiteral("falha no gancho"));
            }
        });
        SeenMessage hooked;
        watch = answerNextMessage(hooked);
        QTest::keyClick(field, Qt::Key_B);
        QCOMPARE(hooked.text, QStringLiteral("falha no gancho"));
    }

    // A form that cannot be created ends the program before any window opens: its error is
    // shown, the forms made so far are destroyed and the exit code tells the failure.
    void errorWhileCreatingTheFormsEndsTheProgram() {
        auto* app = platform::Application::instance();
        platform::Form* first = nullptr;
        FailingForm* second = nullptr;
        SeenMessage seen;
        const auto watch = answerNextMessage(seen);
        const int exitCode = app->run([&] {
            app->createForm(first);
            app->createForm(second);
        });
        QCOMPARE(exitCode, 1);
        QVERIFY(seen.seen);
        QCOMPARE(seen.title, QStringLiteral("Erro"));
        QCOMPARE(seen.text, QStringLiteral("falha ao criar o formulário"));
        QVERIFY(app->forms().empty());
        QCOMPARE(app->mainForm(), nullptr);
    }

    // Runs last: the event loop ends with the launcher and the forms are destroyed.
    void launcherIsTheOnlyWindowAndEscEndsTheProgram() {
        auto* app = platform::Application::instance();
        FocoMensagem = 2;
        CriaFormularios(*app);
        QCOMPARE(static_cast<QWidget*>(app->mainForm()), static_cast<QWidget*>(frmPrincipal));
        QCOMPARE(static_cast<QWidget*>(app->forms()[1].get()), static_cast<QWidget*>(frmQVwiki));

        // The shared forms exist, hidden, in start-up order after the launcher.
        QStringList captions;
        for (const auto& form : app->forms()) {
            captions << form->caption();
            QVERIFY(!form->isVisible());
        }
        QCOMPARE(captions, QStringList({"Vantrel", "QVwiki", "DoVA", "Aguarde", "Opções de Gráfico",
                                        "Parcelas", "Entrada de Dados", "Pesquisa"}));
        QVERIFY(frmMensagemQV && frmAguarde && frmNewConfGrafico && frmUtiDivideParcelas &&
                frmInputBoxQV && frmPesquisaGeral);
        // The launcher's Enter navigation is the only one: the shared forms made none of theirs.
        QCOMPARE(frmPrincipal->findChildren<TMREnter*>().size(), 1);
        QCOMPARE(app->findChildren<TMREnter*>().size(), 0);
        QCOMPARE(frmPesquisaGeral->Confirma, false);
        QCOMPARE(FocoMensagem, 0);
        QCOMPARE(frmAguarde->lblVersao->text(), QStringLiteral("Versão: 1.0.0.0"));
        QCOMPARE(frmAguarde->CancelaProcesso, false);
        QCOMPARE(frmNewConfGrafico->MultipGraf, false);
        QCOMPARE(frmUtiDivideParcelas->confirma, false);
        QCOMPARE(frmUtiDivideParcelas->cdsParcelas->state(), platform::DataSetState::Browse);
        QCOMPARE(frmUtiDivideParcelas->cdsParcelas->recordCount(), 0);

        QStringList windowsShown;
        QRect launcherFrame;
        QString focusedField;
        bool browserLoaded = true;
        // Runs inside the event loop, once the launcher has been shown.
        QTimer::singleShot(0, [&] {
            // The wiki form's ticks run from start-up; on a form that never navigated they load
            // nothing of the browser.
            frmQVwiki->tmrQVwikiTimer();
            browserLoaded = platform::WebBrowser::engineLoaded() ||
                            processHasMapped(QStringLiteral("vantrel_browser")) ||
                            processHasMapped(QStringLiteral("WebEngine"));
            for (QWidget* window : visibleWindows()) {
                windowsShown << window->windowTitle();
            }
            launcherFrame = frmPrincipal->geometry();
            const QWidget* focused = frmPrincipal->focusWidget();
            focusedField = focused && focused->parentWidget()
                               ? focused->parentWidget()->objectName()
                               : QString();
            QTest::keyClick(frmPrincipal->edtDiretorio->innerEdit(), Qt::Key_Escape);
        });
        const int exitCode = app->run();

        QCOMPARE(exitCode, 0);
        QCOMPARE(windowsShown, QStringList{QStringLiteral("Vantrel")});
        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        QVERIFY2((launcherFrame.center() - screenCentre).manhattanLength() <= 2,
                 "the launcher is centred on the screen");
        QCOMPARE(focusedField, QStringLiteral("edtPesqNF"));
        QVERIFY2(!browserLoaded, "start-up loads nothing of the browser");
        QVERIFY(app->forms().empty());
    }

    // The real program: options on the command line change nothing, not even the platform.
    void argumentsHaveNoEffect() {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VANTREL_STARTUP_PROBE"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        program.start(
            qEnvironmentVariable("VANTREL_BIN_DIR") + QStringLiteral("/Vantrel"),
            {QStringLiteral("-platform"), QStringLiteral("nonexistent"), QStringLiteral("-style"),
             QStringLiteral("nonexistent"), QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("shown"));
    }
};

VANTREL_TEST_MAIN(TestStartup)
#include "test_startup.moc"
