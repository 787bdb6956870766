#pragma once
// The open dispatcher: one numbered analysis window per opened data file or series.
#include <QString>

namespace app {

// Creates analysis window n = windowCounter + 1, cascades it, lets it read its file (kind 1 a
// data file, 2 a series; the open dialog unless reloadPath names the file to reopen) and on
// success captions it, adds its seven tree nodes, enables Save graph and the browser's editor
// controls and shows it. Returns n, or 0 when nothing was opened: then the counter, the tree,
// the commands and the window list are as before.
int openAnalysisWindow(int kind, const QString& reloadPath = {});

// The number of the most recent analysis window (0 before the first).
int windowCounter();

}  // namespace app
