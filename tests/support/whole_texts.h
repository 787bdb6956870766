#pragma once
// Every text a window shows on its controls, measured with the control's own font metrics against
// the room the control's style gives it, and against the frame it lies in: captions of labels,
// buttons, check boxes and group boxes, every entry of a list box (any can be chosen), tab
// captions, the row labels and column titles of tables, and the texts of fields the user does not
// type into (disabled or read-only fields, the date of a date field). Shown controls only: call it
// once for each state of a window. Controls that hold the user's data (paths, file names) are
// passed by name and left out, as are the items of lists and trees.
//
//   EXPECT_EQ(whole_texts::cutTexts(dialog, {"txtpath"}), std::vector<std::string>{});
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace whole_texts {

// A caption as it is drawn: "&&" shows one "&", a single "&" marks the access key and is not drawn.
inline QString withoutAccessMark(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        shown += caption.at(i);
    }
    return shown;
}

inline int widthOf(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

class Walk {
public:
    Walk(QWidget* root, const QStringList& dataControls) : root_(root), data_(dataControls) {}

    std::vector<std::string> run()
    {
        QList<QWidget*> widgets = root_->findChildren<QWidget*>();
        widgets.prepend(root_);
        for (QWidget* w : widgets) {
            if (!w->isVisibleTo(root_) && w != root_) continue;
            if (isData(w)) continue;
            check(w);
        }
        return cut_;
    }

private:
    bool isData(const QWidget* w) const
    {
        for (const QWidget* a = w; a && a != root_->parentWidget(); a = a->parentWidget())
            if (data_.contains(a->objectName())) return true;
        return false;
    }
    std::string nameOf(const QWidget* w) const
    {
        QString name = w->objectName();
        if (name.isEmpty()) name = QString::fromLatin1(w->metaObject()->className());
        if (w->parentWidget() && w->parentWidget()->objectName().size() && w->objectName().isEmpty())
            name = w->parentWidget()->objectName() + QLatin1Char('/') + name;
        return name.toStdString();
    }
    void tooNarrow(const QWidget* w, const QString& text, int need, int room)
    {
        if (need <= room) return;
        cut_.push_back(nameOf(w) + ": \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                       std::to_string(room));
    }
    void tooLow(const QWidget* w, const QString& text, int need, int room)
    {
        if (need <= room) return;
        cut_.push_back(nameOf(w) + ": \"" + text.toStdString() + "\" needs " + std::to_string(need) + " px of height, has " +
                       std::to_string(room));
    }
    // The part of a control that shows its text lies inside the frame of the control around it.
    void inside(const QWidget* w, const QString& text, QRect shown)
    {
        const QWidget* parent = w->parentWidget();
        if (!parent || w == root_) return;
        shown.translate(w->pos());
        const QRect room = parent->contentsRect();
        if (room.contains(shown)) return;
        cut_.push_back(nameOf(w) + ": \"" + text.toStdString() + "\" runs out of " + parent->objectName().toStdString() + " (" +
                       std::to_string(shown.left()) + ".." + std::to_string(shown.right()) + " in " +
                       std::to_string(room.left()) + ".." + std::to_string(room.right()) + ", " +
                       std::to_string(shown.top()) + ".." + std::to_string(shown.bottom()) + " in " +
                       std::to_string(room.top()) + ".." + std::to_string(room.bottom()) + ")");
    }

    void check(QWidget* w)
    {
        const QFontMetrics fm = w->fontMetrics();
        QStyle* style = w->style();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().trimmed().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText) return;
            const QString text = l->buddy() ? withoutAccessMark(l->text()) : l->text();
            QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            int indent = l->indent();
            if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
            if (indent > 0 && (l->alignment() & Qt::AlignLeft)) room.setLeft(room.left() + indent);
            if (indent > 0 && (l->alignment() & Qt::AlignRight)) room.setRight(room.right() - indent);
            const int need = widthOf(fm, text);
            const int high = fm.height() * static_cast<int>(text.count(QLatin1Char('\n')) + 1);
            tooNarrow(l, text, need, room.width());
            tooLow(l, text, high, room.height());
            // Where the text stands in its room, by the label's alignment.
            const QSize size(std::min(need, room.width()), std::min(high, room.height()));
            inside(l, text, QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, room));
            return;
        }
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->text().isEmpty()) return;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            opt.icon = b->icon();
            opt.iconSize = b->iconSize();
            if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            const QString text = withoutAccessMark(b->text());
            const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            tooNarrow(b, text, widthOf(fm, text) + icon, room.width());
            tooLow(b, text, fm.height(), room.height());
            inside(b, text, b->rect());
            return;
        }
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (b->text().isEmpty()) return;
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const bool box = qobject_cast<QCheckBox*>(w) != nullptr;
            const QRect room = style->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            const QString text = withoutAccessMark(b->text());
            const int need = widthOf(fm, text);
            tooNarrow(b, text, need, room.width());
            inside(b, text, QRect(0, room.top(), room.left() + need, room.height()));
            return;
        }
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable()) return;
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = false;
            opt.frame = c->hasFrame();
            opt.subControls = QStyle::SC_All;
            // The entry is drawn a pixel inside its field on either side.
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).adjusted(1, 0, -1, 0);
            for (int i = 0; i < c->count(); ++i) tooNarrow(c, c->itemText(i), fm.horizontalAdvance(c->itemText(i)), field.width());
            inside(c, c->currentText(), c->rect());
            return;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty()) return;
            const QString text = withoutAccessMark(g->title());
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.textAlignment = g->alignment();
            opt.lineWidth = 1;
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            tooNarrow(g, text, label.left() + widthOf(fm, text), g->width());
            inside(g, text, g->rect());
            return;
        }
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                const QString text = withoutAccessMark(t->tabText(i));
                const int space = style->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
                tooNarrow(t, text, widthOf(fm, text) + space, t->tabRect(i).width());
            }
            return;
        }
        if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (!h->model() || !h->isVisibleTo(root_)) return;
            const bool across = h->orientation() == Qt::Horizontal;
            const int sections = std::min(h->count(), 200);
            for (int s = 0; s < sections; ++s) {
                const QString text = h->model()->headerData(s, h->orientation(), Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                QStyleOptionHeader opt;
                opt.initFrom(h);
                opt.rect = across ? QRect(0, 0, h->sectionSize(s), h->height()) : QRect(0, 0, h->width(), h->sectionSize(s));
                const QRect room = style->subElementRect(QStyle::SE_HeaderLabel, &opt, h);
                tooNarrow(h, text, widthOf(fm, text), room.width());
            }
            return;
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // The user's own typing scrolls; what the program puts into a field it cannot change
            // (and the date of a date field) shows whole.
            const bool inSpinBox = qobject_cast<QAbstractSpinBox*>(e->parentWidget()) != nullptr;
            if (e->text().isEmpty() || !(inSpinBox || !e->isEnabled() || e->isReadOnly())) return;
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.rect = e->rect();
            opt.lineWidth = e->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            const QRect room = style->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
            constexpr int kLineEditMargin = 2;  // QLineEdit's own space on either side of its text
            tooNarrow(e, e->text(), fm.horizontalAdvance(e->text()), room.width() - 2 * kLineEditMargin);
            if (!inSpinBox) inside(e, e->text(), e->rect());
            return;
        }
    }

    QWidget* root_;
    QStringList data_;
    std::vector<std::string> cut_;
};

// One line for each text that is cut, with its control's name and the pixels it lacks.
inline std::vector<std::string> cutTexts(QWidget* root, const QStringList& dataControls = {})
{
    return Walk(root, dataControls).run();
}

}  // namespace whole_texts
