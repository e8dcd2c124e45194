// The floor of the start-up benchmark: Qt Widgets and nothing of ours, showing one dialog of about
// the launcher's size and weight. Whatever Vantrel takes beyond this is start-up cost of our own.
// Speaks the same probe protocol as platform::Application, so the harness treats both alike.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>

namespace {

class ShownProbe final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_reported = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // Placed by coordinates, as our forms are, so the floor pays for no layout engine the
    // application does not use either.
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Floor"));
    dialog.resize(435, 402);

    auto* nameLabel = new QLabel(QStringLiteral("Name"), &dialog);
    nameLabel->setGeometry(24, 24, 120, 17);
    auto* nameEdit = new QLineEdit(&dialog);
    nameEdit->setGeometry(24, 44, 387, 23);

    auto* codeLabel = new QLabel(QStringLiteral("Code"), &dialog);
    codeLabel->setGeometry(24, 80, 120, 17);
    auto* codeEdit = new QLineEdit(&dialog);
    codeEdit->setGeometry(24, 100, 160, 23);

    auto* kindGroup = new QGroupBox(QStringLiteral("Kind"), &dialog);
    kindGroup->setGeometry(24, 140, 387, 150);
    const char* kinds[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kinds[i]), kindGroup);
        radio->setGeometry(16, 28 + i * 36, 200, 22);
        radio->setChecked(i == 0);
    }

    auto* okButton = new QPushButton(QStringLiteral("OK"), &dialog);
    okButton->setGeometry(230, 350, 85, 28);
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancelButton->setGeometry(326, 350, 85, 28);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);

    if (qEnvironmentVariableIsSet("VANTREL_STARTUP_PROBE")) {
        dialog.installEventFilter(new ShownProbe(&dialog));
    }
    // Shown modeless and run by the application loop, as the main form is.
    dialog.show();
    return app.exec();
}
