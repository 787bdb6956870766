/*
 * Builds the data browser and runs its handlers: a toolbar that calls the command hooks, a group
 * of tree nodes per analysis window, and three tab pages. Each tree node carries a window number
 * and a page in its item data; a click on a leaf finds that window through the owning MainWindow
 * and brings it forward. showWindowFiles, clearWindowFiles and clearOverview switch the editor
 * page and the overview tag as analysis windows come and go. The tab clicks and the arrow labels
 * act on the window whose number picover->tag holds. One event filter serves the tree, the notes
 * editor and the navigation ball.
 */
#include "app/data_browser.h"

#include "app/commands.h"
#include "app/main_window.h"
#include "frame_api/analysis_window_api.h"
#include "platform/controls.h"
#include "platform/plain_text_edit.h"
#include "resources/artwork.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace app {

namespace {

using platform::make;
using platform::px;

// These values index naviballLooks, in the order the artwork::naviball loop builds them; the four
// arrow labels use Up to Right.
enum Look { Normal = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

// Null when the top-level window is not a MainWindow; every caller then does nothing.
MainWindow* ownerOf(const QWidget* w) { return qobject_cast<MainWindow*>(w->window()); }

class NarrowTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Sets the horizontal padding of a tab to 8 pixels; every other metric comes from the base
        // style.
        if (metric == PM_TabBarTabHSpace) return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

// ---- the browser ------------------------------------------------------------------------------

DataBrowser::DataBrowser(QWidget* parent) : QWidget(parent)
{
    platform::fixedWindow(this, QStringLiteral("frmTreeviewchild"), QStringLiteral("Datafiles"), 3060, 9345);
    // The narrow window uses the small dialog font, so the three page tabs fit side by side.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    auto* frame = make<QGroupBox>(this, "frmtreeview", {0, 0, 3045, 9330}, QStringLiteral("Input Data Browser"));

    toolbTreeview = make<QToolBar>(frame, "toolbTreeview", {120, 240, 2835, 360});
    toolbTreeview->setIconSize(QSize(16, 16));
    struct Def {
        int index;
        const char* key;
        const char* tip;
    };
    static const Def defs[] = {{1, "createctd", "Create CTD-file"}, {2, "creatects", "Create CTS-file"},
                               {4, "openctd", "Open CTD-file"},   {5, "opencts", "Open CTS-file"}};
    // Walks the toolbar positions from 1 upward, adding a separator for each position that has no
    // button. The defs 1, 2, 4, 5 give button, button, separator, button, button, and then the
    // trailing separator. toolButtons_ is indexed by position, so slots 0, 3 and 6 stay null.
    int index = 1;
    for (const Def& d : defs) {
        while (index < d.index) {
            toolbTreeview->addSeparator();
            ++index;
        }
        auto* b = make<QToolButton>(toolbTreeview, QStringLiteral("toolbTreeview_") + QLatin1String(d.key));
        b->setProperty("key", QLatin1String(d.key));
        b->setToolTip(QLatin1String(d.tip));
        b->setIcon(artwork::browserIcon(QLatin1String(d.key)));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        const int i = d.index;
        // Each button passes its fixed position, not its place among the widgets, so the
        // separators do not shift the switch cases.
        connect(b, &QToolButton::clicked, this, [this, i] { toolbTreeview_ButtonClick(i); });
        toolbTreeview->addWidget(b);
        toolButtons_[static_cast<size_t>(d.index)] = b;
        ++index;
    }
    toolbTreeview->addSeparator();

    TreeView1 = make<QTreeWidget>(frame, "TreeView1", {120, 660, 2820, 4665});
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setIndentation(14);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1_NodeClick(item); });
    TreeView1->installEventFilter(this);  // Return and Enter on a node act as a click on it

    SSTab1 = make<QTabWidget>(frame, "SSTab1", {120, 5400, 2850, 3705});
    SSTab1->setUsesScrollButtons(false);
    SSTab1->setDocumentMode(false);
    // Narrow tab padding, so the three captions fit the browser's width.
    auto* tabStyle = new NarrowTabStyle;
    // setStyle does not take ownership, so the style is parented to the tab widget and deleted
    // with it.
    tabStyle->setParent(SSTab1);
    SSTab1->tabBar()->setStyle(tabStyle);
    // The pages are created without a parent; addTab reparents them to the tab widget.
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    SSTab1->addTab(page0, QStringLiteral(" Editor  "));
    SSTab1->addTab(page1, QStringLiteral(" Notepad  "));
    SSTab1->addTab(page2, QStringLiteral("Graph view "));
    // The pages are built and the tabs added before the signals below are connected. So adding the
    // first tab, which makes it current, does not run SSTab1_Click, and picover exists before any
    // tab change reaches it.
    buildEditorPage(page0);
    buildNotesPage(page1);
    buildGraphPage(page2);
    // A page change by the program or a click on any tab, the current one included.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { SSTab1_Click(); });
    // Clicking the current tab emits no currentChanged, so only that case is forwarded here. A
    // click on another tab comes through currentChanged, so it is not handled twice.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this](int i) {
        if (i == SSTab1->currentIndex()) SSTab1_Click();
    });
    SSTab1->setMouseTracking(true);
    SSTab1->installEventFilter(this);

    // Load: the root node, the editor controls off.
    datafilesNode = new QTreeWidgetItem(TreeView1, QStringList{QStringLiteral("Datafiles")});
    datafilesNode->setIcon(0, artwork::treeIcon(1));
    // Window 0 and page -1 mark the root, which TreeView1_NodeClick also skips by pointer.
    datafilesNode->setData(0, kNodeWindowRole, 0);
    datafilesNode->setData(0, kNodePageRole, -1);
    TreeView1->scrollToItem(datafilesNode);
    // Nothing is listed until showWindowFiles runs, so the edit controls and the arrows start
    // disabled.
    cmdEdit->setEnabled(false);
    cmbEditorFiles->setEnabled(false);
    setNavigationEnabled(false);
}

DataBrowser::~DataBrowser() = default;

void DataBrowser::buildEditorPage(QWidget* page)
{
    // The rectangles are measured from the top of the whole tab control, so the strip height is
    // taken off to place them on the page.
    const int tabs = 360;  // the tab strip above the page
    lblEditorFile = make<QLabel>(page, "lblEditorFile", {240, 600 - tabs, 2400, 255}, QStringLiteral("Choose datafile to edit:"));
    cmbEditorFiles = make<QComboBox>(page, "cmbEditorFiles", {240, 840 - tabs, 2295, 315});
    cmdEdit = make<QPushButton>(page, "cmdEdit", {240, 1320 - tabs, 2295, 375}, QStringLiteral("&Edit"));
    cmdEdit->setToolTip(QStringLiteral("Edit file"));
    connect(cmdEdit, &QPushButton::clicked, this, &DataBrowser::cmdEdit_Click);
    lbleditExtratag = make<QLabel>(page, "lbleditExtratag", {360, 1920 - tabs, 2115, 255});
}

void DataBrowser::buildNotesPage(QWidget* page)
{
    lblNotes = make<QLabel>(page, "lblNotes", {120, 90, 2500, 255}, QStringLiteral("Write your notes here:"));
    txtNotes = make<platform::PlainTextEdit>(page, "txtNotes", {120, 390, 2560, 2800});
    frame::setControlTag(txtNotes, QStringLiteral("Text"));
    txtNotes->installEventFilter(this);
}

void DataBrowser::buildGraphPage(QWidget* page)
{
    fraGraphview = make<QFrame>(page, "fraGraphview", {60, 60, 2655, 1770});
    fraGraphview->setFrameShape(QFrame::StyledPanel);
    picover = make<OverviewPicture>(fraGraphview, "picover", {0, 60, 2630, 1665});
    picover->clear();

    fraNaviAround = make<QFrame>(page, "fraNaviAround", {780, 1860, 1260, 1440});
    fraNaviAround->setMouseTracking(true);
    fraNaviAround->installEventFilter(this);

    fraNaviball = make<QFrame>(fraNaviAround, "fraNaviball", {60, 60, 1140, 1320});
    fraNaviball->setMouseTracking(true);
    fraNaviball->installEventFilter(this);

    // All five looks are rendered once at the ball's size, so hovering only swaps pixmaps.
    for (int look = 0; look < 5; ++look) naviballLooks[static_cast<size_t>(look)] = artwork::naviball(look, QSize(px(960), px(960)));
    imgNaviball = make<QLabel>(fraNaviball, "imgNaviball", {120, 180, 960, 960});
    imgNaviball->setMouseTracking(true);
    imgNaviball->installEventFilter(this);
    showLook(Normal);

    // Makes transparent labels over the ball picture. Mouse tracking lets moves reach the filter
    // without a button held, and the filter gives each label its hover look and its click.
    auto arrow = [this](const char* name, const platform::TwipsRect& at) {
        auto* label = make<QLabel>(fraNaviball, name, at);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        return label;
    };
    lblNaviballTop = arrow("lblNaviballTop", {375, 120, 315, 375});
    lblNaviballDown = arrow("lblNaviballDown", {360, 720, 315, 495});
    lblNaviballLeft = arrow("lblNaviballLeft", {120, 480, 315, 315});
    lblNaviballRight = arrow("lblNaviballRight", {720, 480, 315, 315});
}

void DataBrowser::showLook(int look)
{
    imgNaviball->setPixmap(QPixmap::fromImage(naviballLooks[static_cast<size_t>(look)]));
}

// ---- tree -------------------------------------------------------------------------------------

namespace {

QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image, int window,
                         int page)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{text});
    item->setData(0, kNodeKeyRole, key);
    item->setData(0, kNodeWindowRole, window);
    item->setData(0, kNodePageRole, page);
    item->setIcon(0, artwork::treeIcon(image));
    return item;
}

}  // namespace

WindowNodes DataBrowser::addWindowNodes(int n, bool series, const QString& filenameText, const QString& projectText)
{
    const QString num = QString::number(n);
    const QString p = (series ? QStringLiteral("Series ") : QStringLiteral("CTData ")) + num;
    WindowNodes nodes;
    // Example: window 3 as a series gets the key "Series 3", then the keys Info3, Filename3,
    // Project3, NR30, NR31 and NR32. Only the last three carry the pages 0, 1 and 2.
    nodes.window = addNode(datafilesNode, p, p, series ? 3 : 2, n, -1);
    nodes.info = addNode(nodes.window, QStringLiteral("Info") + num, QString(), 7, n, -1);
    nodes.filename = addNode(nodes.info, QStringLiteral("Filename") + num, filenameText, 8, n, -1);
    nodes.project = addNode(nodes.info, QStringLiteral("Project") + num, QStringLiteral("Project: ") + projectText, 8, n, -1);
    nodes.graph = addNode(nodes.window, QStringLiteral("NR") + num + QLatin1Char('0'), QStringLiteral("Graph"), 4, n, 0);
    nodes.calculation = addNode(nodes.window, QStringLiteral("NR") + num + QLatin1Char('1'), QStringLiteral("Calculation"), 5, n, 1);
    nodes.protocol = addNode(nodes.window, QStringLiteral("NR") + num + QLatin1Char('2'), QStringLiteral("Protocol"), 6, n, 2);
    datafilesNode->setExpanded(true);
    nodes.window->setExpanded(true);
    // Protocol is the last node added, so this scrolls to the bottom of the new group.
    TreeView1->scrollToItem(nodes.protocol);
    return nodes;
}

bool DataBrowser::removeWindowNodes(int n)
{
    const QString num = QString::number(n);
    const QString a = QStringLiteral("CTData ") + num, b = QStringLiteral("Series ") + num;
    for (int i = 0; i < datafilesNode->childCount(); ++i) {
        QTreeWidgetItem* item = datafilesNode->child(i);
        // Either kind of caption matches. Deleting a QTreeWidgetItem takes it out of its parent
        // with its children, and the loop stops at the first match.
        if (item->text(0) == a || item->text(0) == b) {
            delete item;
            return true;
        }
    }
    return false;
}

// ---- what the analysis windows switch ---------------------------------------------------------

void DataBrowser::showWindowFiles(int windowNumber, const QStringList& dataFileNames, const QString& folder,
                                  const QString& fileName, const QStringList& namesOnDisk)
{
    cmbEditorFiles->setEnabled(true);
    cmdEdit->setEnabled(true);
    picover->tag = windowNumber;
    cmbEditorFiles->clear();
    // The disk names are used only when there is one per listed file; otherwise each item's data
    // is its listed name, so every item has a name for chosenFileOnDisk. Example: two files with
    // an empty namesOnDisk store the two listed names.
    const bool onDisk = namesOnDisk.size() == dataFileNames.size();
    for (int i = 0; i < dataFileNames.size(); ++i)
        cmbEditorFiles->addItem(dataFileNames.at(i), onDisk ? namesOnDisk.at(i) : dataFileNames.at(i));
    if (cmbEditorFiles->count() > 0) cmbEditorFiles->setCurrentIndex(0);
    cmbEditorFilesTag = folder;
    cmdEditTag = fileName;
    lbleditExtratagTag = windowNumber;
    setNavigationEnabled(true);
}

QString DataBrowser::chosenFileOnDisk() const
{
    const int i = cmbEditorFiles->currentIndex();
    // currentIndex is -1 on an empty list, which gives the empty string.
    return i < 0 ? QString() : cmbEditorFiles->itemData(i).toString();
}

void DataBrowser::clearWindowFiles()
{
    cmbEditorFiles->clear();
    cmbEditorFiles->setEnabled(false);
    lbleditExtratagTag = 0;
    cmdEditTag.clear();
    cmdEdit->setEnabled(false);
}

void DataBrowser::clearOverview()
{
    // Tag 0 makes SSTab1_Click and naviballClick return at once.
    picover->tag = 0;
    picover->clear();
    setNavigationEnabled(false);
}

void DataBrowser::setNavigationEnabled(bool enabled)
{
    for (QLabel* l : {lblNaviballTop, lblNaviballDown, lblNaviballLeft, lblNaviballRight}) l->setEnabled(enabled);
}

// ---- handlers ---------------------------------------------------------------------------------

void DataBrowser::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    // Only leaves other than the root act. Window and info nodes have children, and the root is
    // excluded even while it is empty.
    if (!node || node == datafilesNode || node->childCount() > 0) return;
    MainWindow* main = ownerOf(this);
    if (!main) return;
    frame::AnalysisWindowApi* w = main->findAnalysisWindow(node->data(0, kNodeWindowRole).toInt());
    if (!w) return;
    const int page = node->data(0, kNodePageRole).toInt();
    // The info leaves bring their window forward and leave its page as it is.
    if (page >= 0 && page <= 2) w->selectPage(page);
    main->activateAnalysisWindow(w, true);
}

void DataBrowser::toolbTreeview_ButtonClick(int index)
{
    // An empty hook is skipped, so a button with no command behind it does nothing.
    CommandHooks& hooks = commandHooks();
    switch (index) {
    case 1:
        if (hooks.importAsciiData) hooks.importAsciiData();
        break;
    case 2:
        if (hooks.createSeriesFile) hooks.createSeriesFile();
        break;
    case 4:
        // Positions 4 and 5 share one hook, told apart by the argument 1 or 2.
        if (hooks.openAnalysisWindow) hooks.openAnalysisWindow(1);
        break;
    case 5:
        if (hooks.openAnalysisWindow) hooks.openAnalysisWindow(2);
        break;
    default: break;  // separators
    }
}

void DataBrowser::SSTab1_Click()
{
    if (picover->tag == 0) return;
    MainWindow* main = ownerOf(this);
    frame::AnalysisWindowApi* w = main ? main->findAnalysisWindow(picover->tag) : nullptr;
    if (!w) return;
    // Which of the window's calls runs depends on whether its overflowTag is empty; both calls get
    // 0.
    if (w->overflowTag().isEmpty()) w->startscr(0);
    else w->Resize(0);
}

void DataBrowser::naviballClick(Arrow arrow)
{
    if (picover->tag == 0) return;
    MainWindow* main = ownerOf(this);
    frame::AnalysisWindowApi* w = main ? main->findAnalysisWindow(picover->tag) : nullptr;
    if (!w) return;
    // Up and Down move the Top bar, with Height as the size; Left and Right move the Left bar,
    // with Width as the size. navigationStep turns the arrow, the bar's value, the size and the
    // bar's range into the new value.
    const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
    const frame::NavBar posBar = vertical ? frame::NavBar::Top : frame::NavBar::Left;
    const frame::NavRange pos = w->navBar(posBar);
    const frame::NavRange size = w->navBar(vertical ? frame::NavBar::Height : frame::NavBar::Width);
    w->setNavValue(posBar, navigationStep(arrow, pos.value, size.value, pos.min, pos.max));
}

void DataBrowser::cmdEdit_Click()
{
    // The tags are copied before the hook runs, so the hook reads the files of the window that
    // showWindowFiles last listed.
    editorPath = cmbEditorFilesTag;
    editorFile = cmdEditTag;
    if (commandHooks().editParameters) commandHooks().editParameters();
}

void DataBrowser::saveEditor()
{
    if (commandHooks().saveEditor) commandHooks().saveEditor();
}

void DataBrowser::browserActivation(bool activated)
{
    MainWindow* main = ownerOf(this);
    if (!main) return;
    // While the browser is active the analysis commands are off. Leaving it turns them on only if
    // an analysis window is open; otherwise they stay as they were.
    if (activated) main->setAnalysisCommandsEnabled(false);
    else if (main->openAnalysisWindowCount() > 0) main->setAnalysisCommandsEnabled(true);
}

bool DataBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == TreeView1 && type == QEvent::KeyPress) {
        // The arrow keys only choose a node; Return or the keypad's Enter goes where a click goes.
        const auto* k = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, which is masked out here. Any other modifier lets
        // the key pass on to the tree.
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!enter) return false;
        // An auto-repeat is swallowed without a second click. Returning true keeps the tree from
        // handling the key itself.
        if (!k->isAutoRepeat()) TreeView1_NodeClick(TreeView1->currentItem());
        return true;
    }
    if (watched == txtNotes) {
        MainWindow* main = ownerOf(this);
        // Focus in turns the edit commands on. Focus out turns them off unless
        // frame::menuTookFocus holds for the event. Every event still goes on to the editor.
        if (main && type == QEvent::FocusIn) main->setEditCommandsEnabled(true);
        else if (main && type == QEvent::FocusOut && !frame::menuTookFocus(event)) main->setEditCommandsEnabled(false);
        return false;
    }
    struct ArrowLabel {
        QLabel* label;
        Arrow arrow;
        int look;
    };
    const ArrowLabel arrows[] = {{lblNaviballTop, Arrow::Up, Up},
                                 {lblNaviballDown, Arrow::Down, Down},
                                 {lblNaviballLeft, Arrow::Left, Left},
                                 {lblNaviballRight, Arrow::Right, Right}};
    // Hovering shows the arrow's look. A release counts as a click only with the left button,
    // inside the label and with the label enabled, and every release on an arrow is consumed.
    // Other events on an arrow pass on.
    for (const ArrowLabel& a : arrows) {
        if (watched != a.label) continue;
        if (type == QEvent::Enter || type == QEvent::MouseMove) showLook(a.look);
        if (type == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton && a.label->rect().contains(me->position().toPoint()) && a.label->isEnabled())
                naviballClick(a.arrow);
            return true;
        }
        return false;
    }
    // Moving over the ball, its frames or the tab control brings back the normal look, which is
    // how leaving an arrow resets the ball.
    if ((watched == imgNaviball || watched == fraNaviAround || watched == fraNaviball || watched == SSTab1) &&
        (type == QEvent::MouseMove || type == QEvent::Enter)) {
        showLook(Normal);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace app
