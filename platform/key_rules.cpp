#include "platform/key_rules.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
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

// Text boxes and fields, and lists that jump to the entry of a typed letter.
bool takesTyping(const QObject* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// The ticked option of the group `option` belongs to, when that is another one that can take
// the focus. Qt's own Tab stop in a group is the option focused last, ticked or not.
QAbstractButton* tickedOption(const QRadioButton* option)
{
    if (option->isChecked()) return nullptr;
    QAbstractButton* ticked = nullptr;
    if (const QButtonGroup* group = option->group()) ticked = group->checkedButton();
    else if (option->autoExclusive() && option->parentWidget())
        for (QRadioButton* other : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other != option && other->autoExclusive() && !other->group() && other->isChecked()) ticked = other;
    return ticked && ticked->isEnabled() && ticked->isVisible() ? ticked : nullptr;
}

class KeyRules final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            auto* option = qobject_cast<QRadioButton*>(watched);
            if (!option || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)) return false;
            QAbstractButton* ticked = tickedOption(option);
            if (!ticked) return false;
            ticked->setFocus(reason);
            return true;
        }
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
        // Only where the key would type or pick an entry by its letter; a window that takes any
        // key (the splash) still gets it, and an open menu takes its letters with or without Alt.
        return isAltTyping(k) && takesTyping(watched);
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
