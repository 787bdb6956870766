/*
 * Opens one numbered analysis window per request. A file-scope counter hands out the window
 * numbers, and a flag keeps a second open from starting while one runs. The window reads its own
 * file first. Only when that read succeeds is the window captioned, entered into the data
 * browser's tree, given the editor commands and placed in the main window's MDI area at a cascaded
 * offset. A failed read gives its number back, so the next open reuses it.
 */
#include "app/dispatcher.h"

#include "analysis/frm_tabchild.h"
#include "analysis/series/series_window.h"
#include "app/core/cascade.h"
#include "app/frame.h"
#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>

namespace app {
namespace {

using platform::px;
// Step between cascaded windows, in twips, both across and down.
constexpr int kCascadeTwips = 250;

// Number of the newest window; it goes back down by one when an open fails.
int counter = 0;
bool opening = false;

}  // namespace

int windowCounter() { return counter; }

int openAnalysisWindow(int kind, const QString& reloadPath)
{
    if (opening) return 0;  // an open in progress is not re-entered
    opening = true;
    // The destructor runs on every return below, including the early ones, so a refused or failed
    // open never locks out later opens.
    struct Reset {
        ~Reset() { opening = false; }
    } reset;

    MainWindow* main = mainWindow();
    DataBrowser* browser = dataBrowser();
    if (counter >= 32767) return 0;  // window numbers are 16-bit
    ++counter;
    const int n = counter;

    auto* window = new analysis::FrmTabchild;
    window->setTag(QString::number(n));
    // Counted before the new window is added. The first window therefore sits at offset 0; with
    // two already open it sits 500 twips down and 500 twips right of the visible browser's edge.
    const int older = main->openAnalysisWindowCount();

    bool loaded = false;
    if (kind == 1) loaded = window->ctdOpen(reloadPath);
    else if (kind == 2) loaded = analysis::ctsOpen(*window, reloadPath);

    if (!loaded) {
        --counter;
        window->discardFailedOpen();
        delete window;
        return 0;
    }

    const bool series = kind == 2;
    window->setWindowTitle((series ? QStringLiteral("Series ") : QStringLiteral("CTData ")) + QString::number(n));
    browser->addWindowNodes(n, series, window->lblCTDescrLabel[1]->text(), window->lblCTDescrLabel[0]->text());
    main->setSaveGraphEnabled(true);
    browser->cmdEdit->setEnabled(true);
    browser->cmbEditorFiles->setEnabled(true);

    const int left = older * kCascadeTwips + main->visibleBrowserWidth() * platform::kTwipsPerPixel;
    main->addAnalysisWindow(window, QRect(px(left), px(older * kCascadeTwips), px(kAnalysisWindowWidthTwips),
                                          px(kAnalysisWindowHeightTwips)));
    return n;
}

}  // namespace app
