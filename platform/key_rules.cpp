#include "platform/key_rules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace platform {
namespace {

bool isEnter(const QKeyEvent* k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Alt, or Alt with Shift, on a key that types. Qt's text boxes take such a key, when no shortcut
// took it, as the character it carries and replace their selection by it.
bool isAltTyping(const QKeyEvent* k)
{
    if ((k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::AltModifier) return false;
    const QString text = k->text();
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return true;
}

class KeyRules final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (isEnter(k)) {
            // Check boxes and option buttons keep Space alone, as a tester expects of them.
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (!button || !(qobject_cast<QPushButton*>(watched) || qobject_cast<QToolButton*>(watched))) return false;
            if (!button->hasFocus()) return false;
            // Held down, Enter presses once, like Space.
            if (!k->isAutoRepeat() && button->isEnabled()) button->click();
            return true;
        }
        if (isAltTyping(k)) {
            // An open menu takes its letters with or without Alt.
            if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) return false;
            return true;
        }
        return false;
    }
};

}  // namespace

void installKeyRules(QObject* application)
{
    if (!application || application->property("twKeyRules").toBool()) return;
    application->setProperty("twKeyRules", true);
    application->installEventFilter(new KeyRules(application));
}

}  // namespace platform
