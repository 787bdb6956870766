#include "app/startup.h"

#include "app/frame.h"
#include "app/splash.h"
#include "platform/controls.h"
#include "platform/key_rules.h"
#include "platform/plain_text_edit.h"
#include "resources/artwork.h"

#include <QApplication>

namespace app {

void setUpApplication(QApplication& application)
{
    QApplication::setWindowIcon(artwork::applicationIcon());
    QApplication::setFont(platform::applicationFont());
    // The program ends with the main window, whatever else (About box, hidden forms) is open.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every text box pastes through the platform clipboard, never through Qt's own paste.
    platform::installPasteGuard(&application);
    // Enter presses the focused button; Alt never types into a text box.
    platform::installKeyRules(&application);
}

}  // namespace app

int runTarnwell(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarnwell"));
    QApplication::setApplicationName(QStringLiteral("Tarnwell"));
    app::setUpApplication(application);

    auto* splash = new app::Frmstart;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();

    app::MainWindow* main = app::mainWindow();
    splash->setTarget(main);
    QObject::connect(main, &app::MainWindow::closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);

    const int rc = QApplication::exec();
    app::resetFrame();
    return rc;
}
