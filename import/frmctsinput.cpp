/*
 * Collects the ordered list of data-file names that make up a series. Files are added through the
 * open dialog, then deleted, moved up or down, or cleared in a single-selection list. Only bare
 * file names are stored; their one shared folder stays in the read-only folder field. countRule
 * enables Save and both move buttons only while datafile::seriesFileCountFits accepts the list's
 * count, so each add and delete calls it. Save and Cancel only hide the dialog and set okPressed,
 * which is then read along with names(); closing the window counts as Cancel.
 */
#include "import/frmctsinput.h"

#include "datafile/series_limits.h"
#include "import/core/series.h"
#include "platform/controls.h"
#include "platform/open_request.h"
#include "platform/services.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace importer {

using platform::make;
using platform::px;

// The column of list buttons reaches a little further left than given, so that "Add more..."
// shows whole; it ends where given.
constexpr int kButtonsLeft = 2340;
constexpr int kButtonsWidth = 915;

// Builds all controls and wires each button to its handler; no control is enabled or disabled
// here.
FrmCTSinput::FrmCTSinput(QWidget* parent) : QDialog(parent)
{
    platform::fixedDialog(this, QStringLiteral("frmCTSinput"), QStringLiteral("CTD-files for series"), 6030, 3480);

    fraCTSList = make<QGroupBox>(this, "fraCTSList", {120, 120, 3375, 3255}, QStringLiteral("Datafiles"));
    lblCtspicdir = make<QLabel>(fraCTSList, "lblCtspicdir", {120, 240, 375, 315}, QStringLiteral("        "));
    // The blank label serves only as a white box behind the folder icon placed over it; autofill
    // makes it paint the palette's window colour.
    lblCtspicdir->setAutoFillBackground(true);
    {
        QPalette p = lblCtspicdir->palette();
        p.setColor(QPalette::Window, Qt::white);
        lblCtspicdir->setPalette(p);
    }
    imgCTSDir = make<QLabel>(fraCTSList, "imgCTSDir", {180, 285, 240, 240});
    imgCTSDir->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(px(240), px(240)));
    txtCTSdir = make<QLineEdit>(fraCTSList, "txtCTSdir", {540, 240, 2715, 315});
    // The user cannot type a folder here: it is where the open dialog starts and the folder every
    // added file must come from.
    txtCTSdir->setReadOnly(true);
    lstCTDtoCTS = make<QListWidget>(fraCTSList, "lstCTDtoCTS", {120, 660, 2175, 2400});
    // One selection at most, since Delete and the move buttons act on the current row alone.
    lstCTDtoCTS->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdCTDtoList = make<QPushButton>(fraCTSList, "cmdCTDtoList", {kButtonsLeft, 660, kButtonsWidth, 495}, QStringLiteral("Add more..."));
    cmdCTDDelList = make<QPushButton>(fraCTSList, "cmdCTDDelList", {kButtonsLeft, 1200, kButtonsWidth, 435}, QStringLiteral("Delete"));
    cmdSortUp = make<QPushButton>(fraCTSList, "cmdSortUp", {kButtonsLeft, 1680, kButtonsWidth, 435});
    cmdSortUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdSortDown = make<QPushButton>(fraCTSList, "cmdSortDown", {kButtonsLeft, 2160, kButtonsWidth, 435});
    cmdSortDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdClearCTSList = make<QPushButton>(fraCTSList, "cmdClearCTSList", {kButtonsLeft, 2640, kButtonsWidth, 435}, QStringLiteral("Clear list"));

    fraCTSComments = make<QGroupBox>(this, "fraCTSComments", {3600, 120, 2295, 2775}, QStringLiteral("Comments"));
    txtCTSComments = make<QPlainTextEdit>(fraCTSComments, "txtCTSComments", {120, 240, 2055, 2415});
    txtCTSComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As in the analysis window's comment box: Tab and Shift+Tab move on, they type no tab.
    txtCTSComments->setTabChangesFocus(true);

    cmdCTSok = make<QPushButton>(this, "cmdCTSok", {3600, 3000, 1095, 375}, QStringLiteral("&Save"));
    cmdCancel = make<QPushButton>(this, "cmdCancel", {4800, 3000, 1095, 375}, QStringLiteral("&Cancel"));

    connect(cmdCTDtoList, &QPushButton::clicked, this, &FrmCTSinput::cmdCTDtoList_Click);
    connect(cmdCTDDelList, &QPushButton::clicked, this, &FrmCTSinput::cmdCTDDelList_Click);
    connect(cmdSortUp, &QPushButton::clicked, this, &FrmCTSinput::cmdSortUp_Click);
    connect(cmdSortDown, &QPushButton::clicked, this, &FrmCTSinput::cmdSortDown_Click);
    connect(cmdClearCTSList, &QPushButton::clicked, this, &FrmCTSinput::cmdClearCTSList_Click);
    connect(cmdCTSok, &QPushButton::clicked, this, &FrmCTSinput::cmdCTSok_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmCTSinput::cmdCancel_Click);
}

QStringList FrmCTSinput::names() const
{
    QStringList out;
    // Names come back in list order, which the move buttons set.
    for (int i = 0; i < lstCTDtoCTS->count(); ++i) out << lstCTDtoCTS->item(i)->text();
    return out;
}

void FrmCTSinput::countRule()
{
    const int n = lstCTDtoCTS->count();
    // When the count does not fit, Save and both move buttons go off while Delete and Clear stay
    // usable, so the list can still be cut down.
    const bool fits = datafile::seriesFileCountFits(n);
    cmdCTSok->setEnabled(fits);
    cmdSortUp->setEnabled(fits);
    cmdSortDown->setEnabled(fits);
}

void FrmCTSinput::cmdCTDtoList_Click()
{
    const std::optional<QStringList> picked =
        platform::fileDialogs().ask(platform::openRequest(platform::OpenFiles::SeriesDataFiles, txtCTSdir->text()), this);
    // A cancelled file dialog adds nothing; it only switches Delete off when the list is empty.
    if (!picked) {
        if (lstCTDtoCTS->count() == 0) cmdCTDDelList->setEnabled(false);
        return;
    }
    if (picked->isEmpty()) return;
    const QString folder = QFileInfo(picked->front()).absolutePath();
    // Files from a folder other than the shown one are refused whole, because the list keeps only
    // bare file names and the folder field holds their single folder.
    if (!sameDirectory(folder.toStdString(), txtCTSdir->text().toStdString())) {
        platform::showMessage(platform::information("All datafiles have to be chosen in the same directory!", "CTS-Error"), this);
        return;
    }
    // At most kMaxSeriesFiles names are taken from one pick, without counting names already listed
    // or skipping duplicates, so several picks can pass that number; countRule then decides about
    // Save.
    for (int i = 0; i < picked->size() && i < datafile::kMaxSeriesFiles; ++i) lstCTDtoCTS->addItem(QFileInfo(picked->at(i)).fileName());
    countRule();
    cmdCTDDelList->setEnabled(true);
    cmdClearCTSList->setEnabled(true);
}

void FrmCTSinput::cmdCTDDelList_Click()
{
    const int row = lstCTDtoCTS->currentRow();
    // A current row without a selection, as left after a delete, counts as no choice.
    if (row < 0 || !lstCTDtoCTS->currentItem()->isSelected()) {
        platform::showMessage(platform::information("Choose a datafile from the list!", "Delete entry"), this);
        return;
    }
    // takeItem hands the item over, so it is deleted here; clearing selection and current row
    // means the next Delete or move needs a fresh pick.
    delete lstCTDtoCTS->takeItem(row);
    lstCTDtoCTS->clearSelection();
    lstCTDtoCTS->setCurrentRow(-1);
    countRule();
    const bool any = lstCTDtoCTS->count() > 0;
    cmdCTDDelList->setEnabled(any);
    cmdClearCTSList->setEnabled(any);
}

void FrmCTSinput::move(int by, const char* title)
{
    const int n = lstCTDtoCTS->count();
    // With fewer than two entries nothing can move, and no message is shown.
    if (n < 2) return;
    const int row = lstCTDtoCTS->currentRow();
    if (row < 0 || !lstCTDtoCTS->currentItem()->isSelected()) {
        platform::showMessage(platform::information("Choose a datafile from the list!", title), this);
        return;
    }
    const int to = row + by;
    // Moving past either end is ignored silently, e.g. row 0 with by -1 gives -1; otherwise the
    // same item object is reinserted and made current, so repeated clicks keep moving it.
    if (to < 0 || to >= n) return;
    QListWidgetItem* item = lstCTDtoCTS->takeItem(row);
    lstCTDtoCTS->insertItem(to, item);
    lstCTDtoCTS->setCurrentRow(to);
}

void FrmCTSinput::cmdSortUp_Click() { move(-1, ""); }
void FrmCTSinput::cmdSortDown_Click() { move(1, "Move entry"); }

void FrmCTSinput::cmdClearCTSList_Click()
{
    // Disables every list button and Save directly rather than through countRule.
    lstCTDtoCTS->clear();
    cmdCTSok->setEnabled(false);
    cmdSortUp->setEnabled(false);
    cmdSortDown->setEnabled(false);
    cmdCTDDelList->setEnabled(false);
    cmdClearCTSList->setEnabled(false);
}

void FrmCTSinput::cmdCTSok_Click()
{
    // hide() keeps the dialog and its list alive for reading; okPressed tells which button ended
    // it.
    okPressed = true;
    hide();
}

void FrmCTSinput::cmdCancel_Click()
{
    okPressed = false;
    hide();
}

// Esc and the close button go through Cancel, so okPressed is false and the dialog is only hidden.
void FrmCTSinput::reject() { cmdCancel_Click(); }

}  // namespace importer
