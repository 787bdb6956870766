// The keys every dialog follows: Enter presses the focused button, Alt never types, Tab stops at
// the ticked option of a group. Keys are sent as QTest sends them, through the application (its
// filters and the shortcut map).
#include "platform/controls.h"
#include "platform/key_rules.h"
#include "platform/plain_text_edit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using platform::make;

namespace {

// A dialog of the program's kind: a text field, two buttons, a tool button and a check box.
class KeyDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::installKeyRules(qApp);
        field = make<QLineEdit>(&dialog, "field", {0, 0, 1500, 300}, QStringLiteral("typed"));
        ok = make<QPushButton>(&dialog, "ok", {0, 400, 1500, 400}, QStringLiteral("&Go"));
        cancel = make<QPushButton>(&dialog, "cancel", {1600, 400, 1500, 400}, QStringLiteral("Cancel"));
        tool = make<QToolButton>(&dialog, "tool", {0, 900, 400, 400});
        tool->setFocusPolicy(Qt::StrongFocus);
        tick = make<QCheckBox>(&dialog, "tick", {0, 1400, 1500, 300}, QStringLiteral("Adopt"));
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(ok), static_cast<QAbstractButton*>(cancel),
                                   static_cast<QAbstractButton*>(tool), static_cast<QAbstractButton*>(tick)})
            QObject::connect(b, &QAbstractButton::clicked, [this, b] { ++clicks[b->objectName().toStdString()]; });
        dialog.resize(300, 200);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    QDialog dialog;
    QLineEdit* field = nullptr;
    QPushButton *ok = nullptr, *cancel = nullptr;
    QToolButton* tool = nullptr;
    QCheckBox* tick = nullptr;
    std::map<std::string, int> clicks;
};

// Types a key with its text, as the keyboard does (QTest gives letters their text).
void press(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    if (!autoRepeat) return QTest::keyClick(to, key, modifiers);
    QKeyEvent held(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(to, &held);
}

}  // namespace

TEST_F(KeyDialog, EnterPressesTheFocusedButtonAsSpaceDoes)
{
    struct Case {
        const char* what;
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        std::map<std::string, int> clicked;
    };
    const Case cases[] = {
        {"Return on a button", ok, Qt::Key_Return, Qt::NoModifier, false, {{"ok", 1}}},
        {"keypad Enter on a button", cancel, Qt::Key_Enter, Qt::KeypadModifier, false, {{"cancel", 1}}},
        {"Space on a button", cancel, Qt::Key_Space, Qt::NoModifier, false, {{"cancel", 1}}},
        {"Return on a tool button", tool, Qt::Key_Return, Qt::NoModifier, false, {{"tool", 1}}},
        {"Return held down", ok, Qt::Key_Return, Qt::NoModifier, true, {}},
        {"Shift+Return", ok, Qt::Key_Return, Qt::ShiftModifier, false, {}},
        {"Ctrl+Return", ok, Qt::Key_Return, Qt::ControlModifier, false, {}},
        {"Return in a text field presses no button", field, Qt::Key_Return, Qt::NoModifier, false, {}},
        {"Return on a check box leaves it", tick, Qt::Key_Return, Qt::NoModifier, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        c.focus->setFocus();
        ASSERT_TRUE(c.focus->hasFocus());
        press(c.focus, c.key, c.modifiers, c.autoRepeat);
        EXPECT_EQ(clicks, c.clicked);
        EXPECT_FALSE(tick->isChecked());
        EXPECT_EQ(field->text(), QStringLiteral("typed"));
    }
    // A disabled button cannot be pressed.
    clicks.clear();
    ok->setFocus();
    ok->setEnabled(false);
    press(ok, Qt::Key_Return);
    EXPECT_TRUE(clicks.empty());
}

// Alt or Alt+Shift with a letter, a digit or a sign types nothing into any kind of text box,
// also over a selection; the same key without Alt types as ever, and an access key still acts.
TEST(KeyRules, AltWithAKeyTypesNothing)
{
    platform::installKeyRules(qApp);
    QDialog dialog;
    dialog.resize(400, 300);
    auto* go = make<QPushButton>(&dialog, "go", {0, 3000, 1500, 400}, QStringLiteral("&Go"));
    int goes = 0;
    QObject::connect(go, &QPushButton::clicked, [&] { ++goes; });

    struct Box {
        const char* what;
        QWidget* widget;
        std::function<QString()> text;
        std::function<void()> selectAll;
    };
    auto* line = new QLineEdit(QStringLiteral("notes"), &dialog);
    auto* plain = new QPlainTextEdit(QStringLiteral("notes"), &dialog);
    auto* guarded = new platform::PlainTextEdit(&dialog);
    guarded->setPlainText(QStringLiteral("notes"));
    auto* rich = new QTextEdit(&dialog);
    rich->setPlainText(QStringLiteral("notes"));
    auto* spin = new QSpinBox(&dialog);
    spin->setValue(12);
    auto* date = new QDateEdit(QDate(2026, 5, 14), &dialog);
    auto* combo = new QComboBox(&dialog);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("notes"));
    const Box boxes[] = {
        {"line", line, [=] { return line->text(); }, [=] { line->selectAll(); }},
        {"plain", plain, [=] { return plain->toPlainText(); }, [=] { plain->selectAll(); }},
        {"notepad", guarded, [=] { return guarded->toPlainText(); }, [=] { guarded->selectAll(); }},
        {"rich", rich, [=] { return rich->toPlainText(); }, [=] { rich->selectAll(); }},
        {"spin box", spin, [=] { return spin->text(); }, [=] { spin->selectAll(); }},
        {"date", date, [=] { return date->text(); }, [=] { date->setSelectedSection(QDateTimeEdit::DaySection); }},
        {"editable list", combo, [=] { return combo->currentText(); }, [=] { combo->lineEdit()->selectAll(); }},
    };
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.what);
        box.widget->setFocus();
        ASSERT_TRUE(box.widget->hasFocus());
        const QString before = box.text();
        const Qt::KeyboardModifiers alt = Qt::AltModifier, altShift = Qt::AltModifier | Qt::ShiftModifier;
        const std::pair<Qt::Key, Qt::KeyboardModifiers> altKeys[] = {
            {Qt::Key_E, alt}, {Qt::Key_E, altShift}, {Qt::Key_1, alt}, {Qt::Key_Minus, alt}, {Qt::Key_Space, alt}};
        for (const auto& [key, modifiers] : altKeys) {
            box.selectAll();
            QTest::keyClick(box.widget, key, modifiers);
            EXPECT_EQ(box.text(), before) << QKeySequence(modifiers | key).toString().toStdString();
        }
        // Alt+G is the button's access key: it presses it and types nothing.
        box.selectAll();
        QTest::keyClick(box.widget, Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return goes == 1; }));  // the access key's click is animated
        EXPECT_EQ(box.text(), before);
        goes = 0;
        // Without Alt the key types, over the selection.
        box.selectAll();
        QTest::keyClick(box.widget, Qt::Key_1);
        EXPECT_NE(box.text(), before);
    }
}

// A list without a text box does not jump to the entry of an Alt letter either; a window that
// takes any key (as the splash does) still gets one.
TEST(KeyRules, AltWithALetterLeavesAListWhereItIs)
{
    platform::installKeyRules(qApp);
    QDialog dialog;
    auto* list = new QComboBox(&dialog);
    list->addItems({QStringLiteral("Comma"), QStringLiteral("Semicolon"), QStringLiteral("Space")});
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(list->currentIndex(), 0);
    QTest::keyClick(list, Qt::Key_S);
    EXPECT_EQ(list->currentIndex(), 1);

    struct AnyKey : QWidget {
        int keys = 0;
        void keyPressEvent(QKeyEvent* e) override { keys += e->key() == Qt::Key_E; }
    } window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(window.keys, 1);
}

// Tab and Shift+Tab stop at the ticked option of a group, also after another option of it had the
// focus; options grouped by a button group follow the same rule, and a group with none ticked
// keeps the stop Qt gives it.
TEST(KeyRules, TabStopsAtTheTickedOptionOfAGroup)
{
    platform::installKeyRules(qApp);
    QDialog dialog;
    auto* before = make<QLineEdit>(&dialog, "before", {0, 0, 1500, 300});
    auto* box = new QWidget(&dialog);
    auto* first = make<QRadioButton>(box, "first", {0, 0, 1500, 300}, QStringLiteral("First"));
    auto* second = make<QRadioButton>(box, "second", {0, 400, 1500, 300}, QStringLiteral("Second"));
    auto* third = make<QRadioButton>(box, "third", {0, 800, 1500, 300}, QStringLiteral("Third"));
    box->setGeometry(0, 30, 120, 100);
    auto* after = make<QPushButton>(&dialog, "after", {0, 2400, 1500, 400}, QStringLiteral("After"));
    dialog.resize(300, 200);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const auto tabFrom = [](QWidget* from, bool back) {
        from->setFocus();
        QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("(none)");
    };

    second->setChecked(true);
    third->setFocus(Qt::MouseFocusReason);  // focused, not ticked: a press that ended off it
    EXPECT_EQ(tabFrom(before, false), "second");
    third->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(tabFrom(after, true), "second");

    QButtonGroup group;
    for (QRadioButton* option : {first, second, third}) group.addButton(option);
    first->setChecked(true);
    second->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(tabFrom(before, false), "first");

    group.setExclusive(false);
    first->setChecked(false);
    third->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(tabFrom(before, false), "third");  // nothing ticked: the option focused last, as Qt has it
}
