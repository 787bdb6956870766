#pragma once
// Import step 1 as the program takes it up next (importer::listviewForm): a step that was
// unloaded starts afresh, without a file and with Next disabled; one still loaded keeps its file.
#include "import/frmlistview.h"
#include "import/import_commands.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

// The file step 1 shows while it is loaded.
inline QString stepOneFile() { return importer::listviewForm(nullptr)->txtpath->text(); }

// Step 1 was unloaded (or never loaded); it is left unloaded.
inline void expectStepOneUnloaded()
{
    const importer::FrmListview* lv = importer::listviewForm(nullptr);
    EXPECT_TRUE(lv->txtpath->text().isEmpty()) << lv->txtpath->text().toStdString();
    EXPECT_FALSE(lv->cmdnext->isEnabled());
    importer::unloadListview();
}
