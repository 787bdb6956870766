/*
 * Makes pasting into text boxes take plain text from the clipboard service instead of from Qt's
 * own clipboard. PlainTextEdit sends its context menu's Paste and its drops to plain-text
 * insertion. PasteGuard, installed on the application, does the same for the paste key and the
 * middle-click selection paste in any QPlainTextEdit or QTextEdit, and swallows those events so
 * Qt's own paste never runs.
 */
#include "platform/plain_text_edit.h"

#include "platform/services.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>

namespace platform {

PlainTextEdit::PlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void PlainTextEdit::safePaste()
{
    // A read-only box or an empty clipboard pastes nothing; the menu's Paste is disabled in
    // exactly these cases.
    if (isReadOnly() || !clipboard().hasText()) return;
    insertPlainText(clipboard().text());
}

void PlainTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Dropping Qt's own connection leaves safePaste as the only thing the action runs.
            action->disconnect();
            action->setEnabled(!isReadOnly() && clipboard().hasText());
            connect(action, &QAction::triggered, this, &PlainTextEdit::safePaste);
        }
    }
    menu->exec(event->globalPos());
    // The menu is made anew on each right-click, so it is deleted once exec returns.
    delete menu;
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // A drop must carry text; Qt's own test must also pass.
    return source && source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) return;
    // Only the drop's text is inserted, never its rich-text or picture form.
    insertPlainText(source->text());
}

namespace {

// The box's text at its cursor, or, given a point of its viewport, at that point; nothing in a
// read-only box.
template <class Box>
bool insertInto(QObject* o, const QString& text, const QPoint* at)
{
    auto* box = qobject_cast<Box*>(o);
    if (!box) return false;
    // Returning true stops paste() from trying the other box type, so a read-only box takes
    // nothing.
    if (box->isReadOnly()) return true;
    if (at) box->setTextCursor(box->cursorForPosition(*at));
    box->insertPlainText(text);
    return true;
}

bool isMultiLineText(const QObject* o)
{
    return qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o);
}

void paste(QObject* box, const QString& text, const QPoint* at = nullptr)
{
    insertInto<QPlainTextEdit>(box, text, at) || insertInto<QTextEdit>(box, text, at);
}

class PasteGuard final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!isMultiLineText(watched) || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) break;
            if (clipboard().hasText()) paste(watched, clipboard().text());
            // The key is swallowed even with an empty clipboard, so Qt never pastes from its own
            // clipboard.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            // The viewport receives the mouse; its parent is the text box. The selection is
            // pasted as the button is released, where Qt's text boxes paste it.
            auto* mouse = static_cast<QMouseEvent*>(event);
            QObject* box = watched->parent();
            if (mouse->button() != Qt::MiddleButton || !isMultiLineText(box) ||
                static_cast<QAbstractScrollArea*>(box)->viewport() != watched)
                break;
            const QString selection = clipboard().selectionText();
            if (event->type() == QEvent::MouseButtonRelease && !selection.isEmpty()) {
                const QPoint at = mouse->position().toPoint();
                paste(box, selection, &at);
            }
            // Press and double-click are swallowed as well, so the box neither moves its cursor
            // nor pastes on its own.
            return true;
        }
        default: break;
        }
        return false;
    }
};

}  // namespace

void installPasteGuard(QObject* application)
{
    // The property marks the application, so a second call installs no second filter.
    if (!application || application->property("twPasteGuard").toBool()) return;
    application->setProperty("twPasteGuard", true);
    application->installEventFilter(new PasteGuard(application));
}

}  // namespace platform
