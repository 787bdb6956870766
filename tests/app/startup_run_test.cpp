// The program as it starts: runTarnwell with its application object, splash, main window and event
// loop. Once the loop runs, a push button takes Enter and a text box pastes what the platform
// clipboard holds, as the set-up's key rules and paste guard make them; then the program ends as
// when its main window closes. The platform's services are the scripted ones from the moment the
// application exists, so the placement goes to memory, not to the user's settings.
#include "app/frame.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "platform/fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

int failures = 0;
bool checked = false;

void expect(bool ok, const char* what)
{
    if (ok) return;
    ++failures;
    std::fprintf(stderr, "FAILED: %s\n", what);
}

void whileTheProgramRuns()
{
    checked = true;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    auto* box = new QPlainTextEdit(&window);
    layout->addWidget(button);
    layout->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);

    // Return presses a focused button outside a dialog only by the key rules.
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    button->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    expect(clicks == 1, "Return presses the focused button (the key rules are installed)");

    // The desktop's clipboard holds other text than the platform's: Qt's own paste would take it.
    QGuiApplication::clipboard()->setText(QStringLiteral("desktop"));
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    expect(box->toPlainText() == QStringLiteral("copied"), "the paste key pastes the platform clipboard (the paste guard is installed)");
    QGuiApplication::clipboard()->clear();

    app::mainWindow()->close();
}

std::unique_ptr<platform::ScopedFakes> fakes;

void atStart()
{
    fakes = std::make_unique<platform::ScopedFakes>();
    fakes->clipboard.setText(QStringLiteral("copied"));
    QTimer::singleShot(0, whileTheProgramRuns);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(atStart)

int main(int argc, char** argv)
{
    const int rc = runTarnwell(argc, argv);
    fakes.reset();
    expect(checked, "the program ran its event loop");
    expect(rc == 0, "the program ended with status 0");
    return failures == 0 ? 0 : 1;
}
