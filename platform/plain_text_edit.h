#pragma once
// The pastes of the program's multi-line text boxes. Every one goes through the platform
// clipboard and does nothing when it holds no text: Qt 6.4's own paste path crashes on an empty
// X11 clipboard. The paste guard serves the paste key and the middle button of every box; this
// box adds its context menu and drops.
#include <QPlainTextEdit>

namespace platform {

class PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget* parent = nullptr);

    // Replaces the selection by the clipboard's text; no-op without text on the clipboard.
    void safePaste();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

// Every multi-line text box of the program (QPlainTextEdit, QTextEdit): the paste key replaces
// the box's selection by the clipboard's text, and the middle button puts the X11 selection's
// text where it is clicked, each through platform::clipboard(). Without text, or in a read-only
// box, they do nothing; Qt's own paste never runs. Installed on the application by its set-up.
void installPasteGuard(QObject* application);

}  // namespace platform
