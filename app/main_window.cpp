/*
 * Builds the program's main window and routes its commands. The window holds menus, a toolbar
 * whose positions double as indices, a status bar with a clock, and an MDI area that hosts the
 * data browser and the analysis windows. Menu and toolbar commands go to hooks from
 * commandHooks(), which may be unset, and the Edit commands go to the focused control. Analysis
 * windows are found by casting each sub-window's widget to frame::AnalysisWindowApi, and only the
 * open ones count. The enable switches keep each menu entry and its matching toolbar control in
 * step. Closing saves or keeps the notepad first, then closes the children, stores the placement
 * and emits closed().
 */
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/clipboard_commands.h"
#include "app/commands.h"
#include "app/core/screen_fit.h"
#include "app/data_browser.h"
#include "app/placement_store.h"
#include "app/window_arrangement.h"
#include "diagram/core/defaults.h"
#include "frame_api/analysis_window_api.h"
#include "platform/controls.h"
#include "platform/plain_text_edit.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "resources/artwork.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace app {

namespace {

using platform::px;

// The object name lets the entry be found with findChild; an empty key sequence leaves the entry
// without a shortcut.
QAction* addEntry(QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {})
{
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

// Separators are named as well, like the entries.
void addBar(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QLatin1String(name)); }

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Tarnwell"));
    setWindowIcon(artwork::applicationIcon());
    setContextMenuPolicy(Qt::NoContextMenu);

    mdiArea = platform::make<QMdiArea>(this, QStringLiteral("mdiArea"));
    mdiArea->setBackground(palette().brush(QPalette::Dark));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Closing a window brings back the one that was active before it.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea);
    // Connected before the browser exists; onSubWindowActivated checks for a null browser for that
    // reason.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);

    buildMenus();
    buildToolbar();
    buildStatusBar();
    // Watched for FocusOut, together with the focusChanged hook below; eventFilter uses both to
    // decide when the Edit commands go off.
    menuBar()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Remembers the control that had the focus just before the menu bar took it.
        if (now && now == menuBar()) focusBeforeMenuBar_ = old;
    });

    // Load handler: diagram defaults first, then the placement, then the data browser.
    diagram::initDiagramDefaults();
    // The placement is read before the browser is added, so the browser's sub-window is placed
    // inside the restored frame.
    loadPlacement(this);

    browser = new DataBrowser;
    // The title bar's close box and the window menu's Close need the window menu itself.
    browserWindow = mdiArea->addSubWindow(browser, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    browserWindow->setObjectName(QStringLiteral("frmTreeviewchildWindow"));
    browserWindow->setWindowTitle(QStringLiteral("Datafiles"));
    browserWindow->setWindowIcon(artwork::treeIcon(1));
    // The filter turns the browser's Close into hiding it (see eventFilter).
    browserWindow->installEventFilter(this);
    browserWindow->adjustSize();
    // The browser sits at the top left; openAnalysisWindow offsets new windows to the right by its
    // visible width.
    browserWindow->move(0, 0);
    browserWindow->show();
    // The MDI area maximises the window it activates after a maximised one (closing that one, or
    // choosing the browser from the Window menu): the browser keeps its frame and its place.
    connect(browserWindow, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        // A maximised or minimised browser is put straight back to normal.
        if (now & (Qt::WindowMaximized | Qt::WindowMinimized)) browserWindow->showNormal();
    });

    // Nothing needs an analysis window yet.
    setAnalysisCommandsEnabled(false);
}

MainWindow::~MainWindow()
{
    // No activation may reach this object while its children go.
    mdiArea->disconnect(this);
    // qApp outlives this window, so the focusChanged connection is cut by hand.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    browserWindow->removeEventFilter(this);
    menuBar()->removeEventFilter(this);
    // The analysis windows go first, while the main window and the browser they talk to are
    // still whole.
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList();
    // The browser's own sub-window is left to go with the MDI area as a child, after these.
    for (QMdiSubWindow* sub : subs)
        if (sub != browserWindow) delete sub;
    // about_ stays null until showAbout first makes it; deleting null does nothing.
    delete about_;
}

Frmabout* MainWindow::aboutBox() const { return about_; }

// ---- building -------------------------------------------------------------------------------

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // F2 to F5 reach the New and Open commands without the menu.
    mnuFileNewCTD = addEntry(mnuFile, "mnuFileNewCTD", QStringLiteral("&New CTD..."), Qt::Key_F2);
    mnuFileNewCTS = addEntry(mnuFile, "mnuFileNewCTS", QStringLiteral("Ne&w CTS..."), Qt::Key_F3);
    addBar(mnuFile, "mnuFileBar0");
    mnuFileOpenCTD = addEntry(mnuFile, "mnuFileOpenCTD", QStringLiteral("Open CT&D..."), Qt::Key_F4);
    mnuFileOpenCTS = addEntry(mnuFile, "mnuFileOpenCTS", QStringLiteral("Open CT&S..."), Qt::Key_F5);
    addBar(mnuFile, "mnuFileBar1");
    // Save is a submenu, so each of its two entries can be switched on and off alone.
    mnuFileSave = mnuFile->addMenu(QStringLiteral("Sa&ve"));
    mnuFileSave->setObjectName(QStringLiteral("mnuFileSave"));
    mnuFileSave->setIcon(artwork::toolIcon(artwork::Tool::Save));
    mnuFileSaveGraph = addEntry(mnuFileSave, "mnuFileSaveGraph", QStringLiteral("Save graph..."));
    mnuFileSaveNotepad = addEntry(mnuFileSave, "mnuFileSaveNotepad", QStringLiteral("Save notepad..."));
    addBar(mnuFile, "mnuFileBar2");
    mnuFileExit = addEntry(mnuFile, "mnuFileExit", QStringLiteral("&Exit"));
    mnuFileNewCTD->setIcon(artwork::toolIcon(artwork::Tool::New));
    mnuFileOpenCTD->setIcon(artwork::toolIcon(artwork::Tool::Open));
    // Off until openAnalysisWindow has loaded a window and turns it on.
    mnuFileSaveGraph->setEnabled(false);

    mnuEdit = bar->addMenu(QStringLiteral("E&dit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEditCut = addEntry(mnuEdit, "mnuEditCut", QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy = addEntry(mnuEdit, "mnuEditCopy", QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste = addEntry(mnuEdit, "mnuEditPaste", QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuEditCut->setIcon(artwork::toolIcon(artwork::Tool::Cut));
    mnuEditCopy->setIcon(artwork::toolIcon(artwork::Tool::Copy));
    mnuEditPaste->setIcon(artwork::toolIcon(artwork::Tool::Paste));
    // Text fields handle these keys themselves while they have the focus.
    for (QAction* a : {mnuEditCut, mnuEditCopy, mnuEditPaste}) a->setEnabled(false);

    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewGraph = addEntry(mnuView, "mnuViewGraph", QStringLiteral("Graph sheet"));
    mnuViewCalculation = addEntry(mnuView, "mnuViewCalculation", QStringLiteral("Calculation sheet"));
    mnuViewProtocol = addEntry(mnuView, "mnuViewProtocol", QStringLiteral("Protocol sheet"));
    mnuViewGraph->setIcon(artwork::toolIcon(artwork::Tool::Graph));
    mnuViewCalculation->setIcon(artwork::toolIcon(artwork::Tool::Calculation));
    mnuViewProtocol->setIcon(artwork::toolIcon(artwork::Tool::Protocol));
    addBar(mnuView, "mnuViewBar0");
    mnuViewToolbar = addEntry(mnuView, "mnuViewToolbar", QStringLiteral("&Toolbar"));
    mnuViewStatusBar = addEntry(mnuView, "mnuViewStatusBar", QStringLiteral("&Statusbar"));
    mnuViewDataBrowser = addEntry(mnuView, "mnuViewDataBrowser", QStringLiteral("&Databrowser"));
    // All three start checked, since the toolbar, the status bar and the browser start visible.
    for (QAction* a : {mnuViewToolbar, mnuViewStatusBar, mnuViewDataBrowser}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuWindowCascade = addEntry(mnuWindow, "mnuWindowCascade", QStringLiteral("&Cascade"));
    mnuWindowTileHorizontal = addEntry(mnuWindow, "mnuWindowTileHorizontal", QStringLiteral("Tile &horizontal"));
    mnuWindowTileVertical = addEntry(mnuWindow, "mnuWindowTileVertical", QStringLiteral("Tile &vertical"));
    // The list of windows is rebuilt each time the menu is about to open, so it always matches the
    // current children.
    connect(mnuWindow, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);

    mnuHelp = bar->addMenu(QStringLiteral("&?"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = addEntry(mnuHelp, "mnuHelpContents", QStringLiteral("&Help"), Qt::Key_F1);
    mnuHelpAbout = addEntry(mnuHelp, "mnuHelpAbout", QStringLiteral("&About"));
    mnuHelpContents->setIcon(artwork::toolIcon(artwork::Tool::Help));

    connect(mnuFileNewCTD, &QAction::triggered, this, &MainWindow::newDataFile);
    connect(mnuFileNewCTS, &QAction::triggered, this, &MainWindow::newSeries);
    connect(mnuFileOpenCTD, &QAction::triggered, this, &MainWindow::openDataFile);
    connect(mnuFileOpenCTS, &QAction::triggered, this, &MainWindow::openSeries);
    connect(mnuFileSaveGraph, &QAction::triggered, this, &MainWindow::saveGraph);
    connect(mnuFileSaveNotepad, &QAction::triggered, this, &MainWindow::saveNotes);
    connect(mnuFileExit, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(mnuEditCut, &QAction::triggered, this, &MainWindow::editCut);
    connect(mnuEditCopy, &QAction::triggered, this, &MainWindow::editCopy);
    connect(mnuEditPaste, &QAction::triggered, this, &MainWindow::editPaste);
    connect(mnuViewGraph, &QAction::triggered, this, [this] { showPage(0); });
    connect(mnuViewCalculation, &QAction::triggered, this, [this] { showPage(1); });
    connect(mnuViewProtocol, &QAction::triggered, this, [this] { showPage(2); });
    connect(mnuViewToolbar, &QAction::triggered, this, [this](bool on) { tbToolBar->setVisible(on); });
    connect(mnuViewStatusBar, &QAction::triggered, this, [this](bool on) { sbStatusBar->setVisible(on); });
    // Passing true also moves the other windows and switches Save notepad (see setBrowserVisible).
    connect(mnuViewDataBrowser, &QAction::triggered, this, [this](bool on) { setBrowserVisible(on, true); });
    connect(mnuWindowCascade, &QAction::triggered, this, &MainWindow::cascade);
    connect(mnuWindowTileHorizontal, &QAction::triggered, this, &MainWindow::tileHorizontal);
    connect(mnuWindowTileVertical, &QAction::triggered, this, &MainWindow::tileVertical);
    connect(mnuHelpContents, &QAction::triggered, this, &MainWindow::showHelp);
    connect(mnuHelpAbout, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::buildToolbar()
{
    tbToolBar = addToolBar(QStringLiteral("Toolbar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    tbToolBar->setIconSize(QSize(16, 16));
    // The toolbar's own show and hide entry is hidden; only View > Toolbar switches it.
    tbToolBar->toggleViewAction()->setVisible(false);

    struct Def {
        int position;
        const char* key;
        const char* tip;
        artwork::Tool tool;
    };
    // The positions run from 1 to 13. The gaps at 4, 8 and 12 become separators, and each position
    // is also the index into buttons_, so tbButton(5) is Cut.
    static const Def defs[] = {
        {1, "New", "New...", artwork::Tool::New},
        {2, "Open", "Open...", artwork::Tool::Open},
        {3, "Save", "Save...", artwork::Tool::Save},
        {5, "Cut", "Cut", artwork::Tool::Cut},
        {6, "Copy", "Copy", artwork::Tool::Copy},
        {7, "Paste", "Paste", artwork::Tool::Paste},
        {9, "Graph", "Graph view", artwork::Tool::Graph},
        {10, "Calculation", "Calculation view", artwork::Tool::Calculation},
        {11, "Protocol", "Protocol view", artwork::Tool::Protocol},
        {13, "Help", "Help", artwork::Tool::Help},
    };
    struct MenuDef {
        int position;
        const char* text;
        const char* key;
    };
    // Entries are grouped by button position; their order within a position is the 1-based entry
    // number that tbMenuEntry uses. For example, (3, 1) is Save graph and (3, 2) is Save notes.
    static const MenuDef menuDefs[] = {
        {1, "New CTD...", "New CTD"},   {1, "New CTS...", "New CTS"},
        {2, "Open CTD...", "Open CTD"}, {2, "Open CTS...", "Open CTS"},
        {3, "Save graph as picture...", "Save graph"}, {3, "Save notepad...", "Save notes"},
    };

    int position = 1;
    for (const Def& d : defs) {
        while (position < d.position) {  // separators fill the gaps (positions 4, 8, 12)
            tbToolBar->addSeparator();
            ++position;
        }
        const QString key = QLatin1String(d.key);
        auto* b = platform::make<QToolButton>(tbToolBar, QStringLiteral("tbToolBar_") + key);
        // The key is the text the click handlers compare against.
        b->setProperty("key", key);
        b->setToolTip(QLatin1String(d.tip));
        b->setIcon(artwork::toolIcon(d.tool));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Positions 1 to 3 (New, Open, Save) get drop-down menus instead of a direct command.
        if (d.position <= 3) {
            auto* menu = platform::make<QMenu>(b, QStringLiteral("tbToolBarMenu_") + key);
            for (const MenuDef& m : menuDefs) {
                if (m.position != d.position) continue;
                QAction* a = menu->addAction(QLatin1String(m.text));
                const QString entryKey = QLatin1String(m.key);
                // Spaces become underscores in the object name, so "Save graph" gives
                // tbToolBarMenu_Save_graph.
                a->setObjectName(QStringLiteral("tbToolBarMenu_") + QString(entryKey).replace(QLatin1Char(' '), QLatin1Char('_')));
                a->setData(entryKey);
                connect(a, &QAction::triggered, this, [this, entryKey] { tbToolBar_ButtonMenuClick(entryKey); });
            }
            b->setMenu(menu);
            b->setPopupMode(QToolButton::MenuButtonPopup);
            // Indexed by position, like buttons_; tbMenuEntry reads only indices 1 to 3.
            buttonMenus_[static_cast<size_t>(d.position)] = menu;
            // The button's body opens the same menu as its arrow: its commands sit in the menu,
            // and a click that did nothing would leave the user guessing.
            connect(b, &QToolButton::clicked, b, &QToolButton::showMenu);
        } else {
            connect(b, &QToolButton::clicked, this, [this, key] { tbToolBar_ButtonClick(key); });
        }
        tbToolBar->addWidget(b);
        buttons_[static_cast<size_t>(d.position)] = b;
        ++position;
    }
    // Save graph in the toolbar menu starts off, like its File menu entry.
    tbMenuEntry(3, 1)->setEnabled(false);
    // Cut, Copy and Paste start off, like the Edit menu.
    for (int p : {5, 6, 7}) tbButton(p)->setEnabled(false);
}

void MainWindow::buildStatusBar()
{
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(true);
    // 1440 twips converted to pixels is the least width of each panel.
    const int minWidth = px(1440);
    for (size_t i = 0; i < sbPanels.size(); ++i) {
        auto* panel = platform::make<QLabel>(sbStatusBar, QStringLiteral("sbStatusBarPanel%1").arg(i + 1));
        panel->setMinimumWidth(minWidth);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        sbPanels[i] = panel;
    }
    sbPanels[0]->setText(QStringLiteral("Coast-down test evaluation"));
    sbPanels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sbPanels[0]->setMinimumWidth(minWidth);
    sbPanels[1]->setAlignment(Qt::AlignCenter);
    sbPanels[2]->setAlignment(Qt::AlignCenter);
    // The text panel takes the spare width (stretch 1); date and time stay at the right as
    // permanent widgets.
    sbStatusBar->addWidget(sbPanels[0], 1);
    sbStatusBar->addPermanentWidget(sbPanels[1]);
    sbStatusBar->addPermanentWidget(sbPanels[2]);
    // Ticks once a second, so the time panel changes within a second of the minute turning.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &MainWindow::updateClock);
    clock_->start();
    // Filled at once, so the panels are not blank during the first second.
    updateClock();
}

void MainWindow::updateClock()
{
    // The default locale gives the user's short date and time formats.
    const QLocale locale;
    sbPanels[1]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    sbPanels[2]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

// ---- toolbar --------------------------------------------------------------------------------

QToolButton* MainWindow::tbButton(int position) const
{
    // Positions outside the array give null. Callers such as setEditCommands dereference the
    // result directly, so they may only use positions that hold buttons (5 to 7 and 9 to 11).
    if (position < 1 || position >= static_cast<int>(buttons_.size())) return nullptr;
    return buttons_[static_cast<size_t>(position)];
}

QAction* MainWindow::tbMenuEntry(int position, int entry) const
{
    // Only positions 1 to 3 have menus. The entry number is 1-based, so entry 2 of position 3 is
    // actions.at(1).
    if (position < 1 || position > 3) return nullptr;
    const QMenu* menu = buttonMenus_[static_cast<size_t>(position)];
    const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
    if (entry < 1 || entry > actions.size()) return nullptr;
    return actions.at(entry - 1);
}

// The body of New, Open and Save opens its menu and never reaches here. Only the Graph button also
// switches the browser's tab, through showPage(0, true); keys not listed do nothing.
void MainWindow::tbToolBar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Cut")) editCut();
    else if (key == QLatin1String("Copy")) editCopy();
    else if (key == QLatin1String("Paste")) editPaste();
    else if (key == QLatin1String("Graph")) showPage(0, true);
    else if (key == QLatin1String("Calculation")) showPage(1);
    else if (key == QLatin1String("Protocol")) showPage(2);
    else if (key == QLatin1String("Help")) showHelp();
}

void MainWindow::tbToolBar_ButtonMenuClick(const QString& key)
{
    // The keys are the third field of menuDefs; a key that matches none does nothing.
    if (key == QLatin1String("New CTD")) newDataFile();
    else if (key == QLatin1String("New CTS")) newSeries();
    else if (key == QLatin1String("Open CTD")) openDataFile();
    else if (key == QLatin1String("Open CTS")) openSeries();
    else if (key == QLatin1String("Save graph")) saveGraph();
    else if (key == QLatin1String("Save notes")) saveNotes();
}

// ---- command switching ----------------------------------------------------------------------

void MainWindow::setEditCommands(bool cut, bool copy, bool paste)
{
    // Toolbar and Edit menu are set together, so both always show the same state.
    tbButton(5)->setEnabled(cut);
    tbButton(6)->setEnabled(copy);
    tbButton(7)->setEnabled(paste);
    mnuEditCut->setEnabled(cut);
    mnuEditCopy->setEnabled(copy);
    mnuEditPaste->setEnabled(paste);
}

void MainWindow::setSaveGraphEnabled(bool enabled)
{
    // The toolbar side is entry 1 of the Save drop-down.
    mnuFileSaveGraph->setEnabled(enabled);
    tbMenuEntry(3, 1)->setEnabled(enabled);
}

void MainWindow::setAnalysisCommandsEnabled(bool enabled)
{
    // Save graph and the three View pages, in both menu and toolbar, follow whether an analysis
    // window is open.
    setSaveGraphEnabled(enabled);
    mnuViewGraph->setEnabled(enabled);
    mnuViewCalculation->setEnabled(enabled);
    mnuViewProtocol->setEnabled(enabled);
    for (int p : {9, 10, 11}) tbButton(p)->setEnabled(enabled);
}

// ---- child windows --------------------------------------------------------------------------

bool MainWindow::isBrowserActive() const { return mdiArea->activeSubWindow() == browserWindow; }

// 0 when the browser is hidden, so new windows then start at the left edge.
int MainWindow::visibleBrowserWidth() const { return browserWindow->isVisible() ? browserWindow->width() : 0; }

QMdiSubWindow* MainWindow::addChildWindow(QWidget* widget)
{
    QMdiSubWindow* sub = mdiArea->addSubWindow(widget);
    // The MDI area tells of the restore before it puts the window back at its old geometry.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [sub](Qt::WindowStates, Qt::WindowStates now) {
        // Neither minimised nor maximised means a restore. The move is queued so that it runs
        // after the MDI area has put back the old geometry.
        if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)))
            QMetaObject::invokeMethod(sub, [sub] { moveRestoredSubWindow(sub); }, Qt::QueuedConnection);
    });
    return sub;
}

void MainWindow::addAnalysisWindow(frame::AnalysisWindowApi* window, const QRect& geometry)
{
    QWidget* widget = window->windowWidget();
    QMdiSubWindow* sub = addChildWindow(widget);
    sub->setGeometry(geometry);
    // The widget is the connection's context, so the connection goes with the window.
    // Form_Activate runs only when this window's own sub-window becomes active.
    connect(mdiArea, &QMdiArea::subWindowActivated, widget, [window, sub](QMdiSubWindow* active) {
        if (active == sub) window->Form_Activate();
    });
    sub->show();
    // The connection exists before show and activation, so whichever of the two activates the
    // window runs its Form_Activate.
    mdiArea->setActiveSubWindow(sub);
}

QList<frame::AnalysisWindowApi*> MainWindow::analysisWindows(const frame::AnalysisWindowApi* excluding) const
{
    QList<frame::AnalysisWindowApi*> list;
    // Creation order. The cast leaves out the browser, and windows that are no longer open are
    // skipped. excluding lets a window being unloaded leave itself out.
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* w = dynamic_cast<frame::AnalysisWindowApi*>(sub->widget());
        if (w && w != excluding && w->isOpen()) list << w;
    }
    return list;
}

int MainWindow::openAnalysisWindowCount(const frame::AnalysisWindowApi* excluding) const
{
    return static_cast<int>(analysisWindows(excluding).size());
}

frame::AnalysisWindowApi* MainWindow::findAnalysisWindow(int windowNumber) const
{
    // The first open window with that number, or null when none has it.
    for (frame::AnalysisWindowApi* w : analysisWindows())
        if (w->windowNumber() == windowNumber) return w;
    return nullptr;
}

frame::AnalysisWindowApi* MainWindow::activeAnalysisWindow() const
{
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (!sub) return nullptr;
    auto* w = dynamic_cast<frame::AnalysisWindowApi*>(sub->widget());
    // Null while the browser, or a window that is no longer open, is the active child.
    return w && w->isOpen() ? w : nullptr;
}

frame::AnalysisWindowApi* MainWindow::lastActivatedAnalysisWindow(const frame::AnalysisWindowApi* excluding) const
{
    const QList<QMdiSubWindow*> history = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The history list ends with the most recently activated window, so walking it backwards finds
    // the latest open analysis window first.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        auto* w = dynamic_cast<frame::AnalysisWindowApi*>((*it)->widget());
        if (w && w != excluding && w->isOpen()) return w;
    }
    return nullptr;
}

QMdiSubWindow* MainWindow::subWindowOf(const frame::AnalysisWindowApi* window) const
{
    if (!window) return nullptr;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (dynamic_cast<frame::AnalysisWindowApi*>(sub->widget()) == window) return sub;
    return nullptr;
}

void MainWindow::activateAnalysisWindow(frame::AnalysisWindowApi* window, bool restoreMinimised)
{
    QMdiSubWindow* sub = subWindowOf(window);
    if (!sub) return;
    // A hidden sub-window is shown before it is activated.
    if (!sub->isVisible()) sub->show();
    // A page asked for is shown: a minimised window would keep it, and the focus, out of reach.
    if (restoreMinimised && sub->isMinimized()) sub->showNormal();
    mdiArea->setActiveSubWindow(sub);
    // The control that had the focus in the window last takes it again (a page just chosen
    // has put it on the page's control).
    QWidget* widget = window->windowWidget();
    QWidget* control = widget->focusWidget();
    // The remembered focus is used only if it is still inside this window and visible; otherwise
    // the window itself takes the focus.
    if (control && widget->isAncestorOf(control) && control->isVisible()) control->setFocus(Qt::OtherFocusReason);
    else widget->setFocus(Qt::OtherFocusReason);
}

void MainWindow::setFrameEnabled(bool enabled)
{
    if (!enabled) {
        // Only the change from enabled to disabled records the state. A second disable therefore
        // keeps what was active before the first one.
        if (isEnabled()) {
            activeWhileDisabled_ = mdiArea->activeSubWindow();
            focusWhileDisabled_ = QApplication::focusWidget();
        }
        setEnabled(false);
        return;
    }
    setEnabled(true);
    // Copied and cleared first, so a later enable that had no disable before it restores nothing.
    // The QPointers turn null if the window or control was deleted meanwhile.
    const QPointer<QMdiSubWindow> active = activeWhileDisabled_;
    const QPointer<QWidget> focus = focusWhileDisabled_;
    activeWhileDisabled_ = nullptr;
    focusWhileDisabled_ = nullptr;
    // Nothing to restore if that child was deleted or left the MDI area.
    if (!active || !mdiArea->subWindowList().contains(active.data())) return;
    if (mdiArea->activeSubWindow() != active) mdiArea->setActiveSubWindow(active);
    // The focus must come back inside that child, or the next activation of the main window
    // (after a program the operation opened, say) hands it to the data browser again.
    if (focus && active->isAncestorOf(focus) && focus->isEnabled()) focus->setFocus();
    else if (!active->isAncestorOf(QApplication::focusWidget())) active->setFocus();
}

void MainWindow::onSubWindowActivated(QMdiSubWindow* window)
{
    // The same sub-window reported again is ignored.
    if (window == lastActive_) return;
    const bool wasBrowser = lastActive_ != nullptr && lastActive_ == browserWindow;
    lastActive_ = window;
    if (!browser) return;
    // The browser is told only when it becomes active and when it stops being active; moves
    // between analysis windows do not reach it.
    if (window != nullptr && window == browserWindow) browser->browserActivation(true);
    else if (wasBrowser) browser->browserActivation(false);
}

void MainWindow::fillWindowMenu()
{
    // Entries from the last fill carry the windowListEntry property; the fixed Cascade and Tile
    // entries do not, so they stay.
    for (QAction* a : mnuWindow->actions())
        if (a->property("windowListEntry").toBool()) {
            mnuWindow->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        // Hidden children, such as the hidden browser, get no entry.
        if (!sub->isVisible()) continue;
        // The separator appears only when at least one window is listed.
        if (n == 0) {
            QAction* sep = mnuWindow->addSeparator();
            sep->setProperty("windowListEntry", true);
        }
        ++n;
        // Only the first nine entries get an accelerator, for example "&3 CTData 3"; the tenth
        // reads "10 ...".
        const QString text = (n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n)) + sub->windowTitle();
        QAction* a = mnuWindow->addAction(text);
        a->setProperty("windowListEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == mdiArea->activeSubWindow());
        // The QPointer turns null if the window closes while this entry still exists; the entry
        // then does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdiArea->setActiveSubWindow(target);
        });
    }
}

// ---- commands -------------------------------------------------------------------------------

void MainWindow::newDataFile()
{
    // Each hook may be unset; the command then does nothing.
    if (commandHooks().importAsciiData) commandHooks().importAsciiData();
}

void MainWindow::newSeries()
{
    if (commandHooks().createSeriesFile) commandHooks().createSeriesFile();
}

void MainWindow::openDataFile()
{
    // Kind 1 opens a data file and kind 2 a series, as openAnalysisWindow expects.
    if (commandHooks().openAnalysisWindow) commandHooks().openAnalysisWindow(1);
}

void MainWindow::openSeries()
{
    if (commandHooks().openAnalysisWindow) commandHooks().openAnalysisWindow(2);
}

void MainWindow::saveGraph()
{
    if (commandHooks().saveGraph) commandHooks().saveGraph();
}

bool MainWindow::saveNotes()
{
    if (!commandHooks().saveNotes) return false;
    // Read before the hook runs, so notesSaved_ holds the text as it stood when the save began.
    const QString text = browser->txtNotes->toPlainText();
    // A failed or cancelled save leaves notesSaved_ unchanged, so the text still counts as
    // unsaved.
    if (!commandHooks().saveNotes()) return false;
    notesSaved_ = text;
    return true;
}

bool MainWindow::notesMayBeLeft()
{
    const QString text = browser->txtNotes->toPlainText();
    // An empty notepad, or text equal to the last saved text, passes without a question.
    if (text.isEmpty() || text == notesSaved_) return true;
    switch (platform::showMessage(platform::question("The notepad holds text that is not saved. Save it?", {}, platform::Buttons::YesNoCancel), this)) {
    case platform::Answer::Yes: return saveNotes();
    case platform::Answer::No: return true;
    // Cancel, or a closed box, keeps the program open.
    default: return false;
    }
}

// Goes through closeEvent, including the notepad question.
void MainWindow::exitProgram() { close(); }

// The clipboard helpers act on the control that has the focus within the MDI area.
void MainWindow::editCopy() { copyFromFocusedControl(mdiArea); }

void MainWindow::editCut() { cutFromFocusedControl(mdiArea); }

void MainWindow::editPaste() { pasteIntoFocusedControl(mdiArea); }

void MainWindow::showPage(int page, bool fromToolbarGraph)
{
    frame::AnalysisWindowApi* active = activeAnalysisWindow();
    // With the browser or nothing active, no page changes.
    if (!active) return;
    active->selectPage(page);
    // Only the toolbar Graph button also puts the browser's tab widget on index 2.
    if (fromToolbarGraph && browser) browser->SSTab1->setCurrentIndex(2);
}

void MainWindow::setBrowserVisible(bool visible, bool shiftWindows)
{
    // The check follows every caller, including the arrangements and the browser's close box.
    mnuViewDataBrowser->setChecked(visible);
    // The MDI area activates a child it shows; the window the user worked in stays the active one.
    const QPointer<QMdiSubWindow> active = mdiArea->activeSubWindow();
    browserWindow->setVisible(visible);
    // Showing the browser may activate it; the window that was active before is activated again
    // through activateAnalysisWindow, so its focus comes back too.
    if (visible && active && active != browserWindow && mdiArea->activeSubWindow() != active) {
        if (auto* w = dynamic_cast<frame::AnalysisWindowApi*>(active->widget())) activateAnalysisWindow(w);
        else mdiArea->setActiveSubWindow(active);
    }
    // The arrangements hide the browser but leave Save notepad as it is.
    if (!shiftWindows) return;
    mnuFileSaveNotepad->setEnabled(visible);
    tbMenuEntry(3, 2)->setEnabled(visible);
    // Normal windows move by the browser's width: for a 300-pixel browser, +300 when it appears
    // and −300 when it goes.
    shiftNormalSubWindows(mdiArea, browserWindow, visible ? browserWindow->width() : -browserWindow->width());
    // Hiding the browser activates the first open analysis window in creation order, if there is
    // one.
    if (!visible) {
        const QList<frame::AnalysisWindowApi*> open = analysisWindows();
        if (!open.isEmpty()) activateAnalysisWindow(open.front());
    }
}

void MainWindow::cascade()
{
    // The data browser leaves the arrangement: hidden first, so no hole is left where it stood.
    setBrowserVisible(false, false);
    // The arrangement returns the window it placed in front, and that window becomes the active
    // one.
    activateFront(cascadeSubWindows(mdiArea));
}

void MainWindow::tileHorizontal()
{
    setBrowserVisible(false, false);
    activateFront(tileSubWindows(mdiArea, Qt::Horizontal));
}

void MainWindow::tileVertical()
{
    setBrowserVisible(false, false);
    activateFront(tileSubWindows(mdiArea, Qt::Vertical));
}

void MainWindow::activateFront(QMdiSubWindow* front)
{
    // What the user sees in front is what the commands act on. The active window may be one
    // the arrangement left out (a minimised one, now under the others, or the hidden browser).
    if (!front) return;
    if (auto* w = dynamic_cast<frame::AnalysisWindowApi*>(front->widget())) activateAnalysisWindow(w);
    else mdiArea->setActiveSubWindow(front);
}

void MainWindow::showHelp()
{
    // The help document is expected next to the executable.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("readme.pdf"));
    const int code = platform::openDocument(path);
    const std::string message = platform::openDocumentErrorText(code, path.toStdString());
    // An empty error text means the document opened, and nothing is shown.
    if (!message.empty()) platform::showMessage(platform::critical(message), this);
}

void MainWindow::showAbout()
{
    // Made on first use and kept; later calls reuse the same box.
    if (!about_) about_ = new Frmabout;
    // An open box is only raised, not moved.
    if (!about_->isVisible()) {
        // Over the main window and inside its screen. The box's frame is not known before it is
        // shown; the main window's own frame stands in for it.
        const QRect owner = frameGeometry();
        const QRect screenArea = screen()->availableGeometry();
        const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // centredOver receives the owner's frame, the box's size, the frame margins standing in
        // for the box's own, and the available screen area.
        const Rect r = centredOver({owner.x(), owner.y(), owner.width(), owner.height()}, about_->width(), about_->height(),
                                   {m.left(), m.top(), m.right(), m.bottom()},
                                   {screenArea.x(), screenArea.y(), screenArea.width(), screenArea.height()});
        about_->move(r.x, r.y);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // closing_ makes every close during shutdown pass at once.
    if (closing_) {
        event->accept();
        return;
    }
    // The notepad question can stop the close.
    if (!notesMayBeLeft()) {
        event->ignore();
        return;
    }
    // Set before the children close, so the browser's Close is no longer turned into hiding.
    closing_ = true;
    // The children go first: each analysis window runs its own unload.
    for (QMdiSubWindow* sub : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (sub != browserWindow) sub->close();
    // The placement is stored after the children have run their unload.
    savePlacement(this);
    if (about_) about_->close();
    event->accept();
    // Emitted last, after the children and the About box have been closed.
    emit closed();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The controls keep their Edit commands while the menu bar has the focus (frame::menuTookFocus).
    // When it hands the focus on to another control than the one it took it from, that one
    // has lost it; the new one's own focus handler runs after this.
    if (watched == menuBar() && event->type() == QEvent::FocusOut) {
        // A FocusOut from the menu bar to the control it took the focus from keeps the Edit
        // commands; any other control turns them off.
        if (QApplication::focusWidget() != focusBeforeMenuBar_) setEditCommands(false, false, false);
        focusBeforeMenuBar_ = nullptr;
    }
    // The browser stays loaded for the whole run: its close box hides it like View > Databrowser.
    if (watched == browserWindow && event->type() == QEvent::Close && !closing_) {
        event->ignore();
        // Triggering View > Databrowser while it is checked unchecks it and hides the browser
        // through setBrowserVisible(false, true).
        if (mnuViewDataBrowser->isChecked()) mnuViewDataBrowser->trigger();
        // The event is consumed, so the browser's sub-window never closes while the program runs.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace app
