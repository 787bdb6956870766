#pragma once
// The main window's menus, entries and areas, found by the object names they carry. A name the
// window does not hold throws, which fails the test with that name.
#include "app/data_browser.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QObject>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <stdexcept>
#include <string>

template <class T>
T* part(const QObject* main, const char* name)
{
    T* found = main->findChild<T*>(QLatin1String(name));
    if (!found) throw std::logic_error(std::string("the main window holds no ") + T::staticMetaObject.className() + " named " + name);
    return found;
}

inline QAction* action(const QObject* main, const char* name) { return part<QAction>(main, name); }
inline QMenu* menu(const QObject* main, const char* name) { return part<QMenu>(main, name); }
inline QMdiArea* mdiArea(const QObject* main) { return part<QMdiArea>(main, "mdiArea"); }
inline QMdiSubWindow* browserWindow(const QObject* main) { return part<QMdiSubWindow>(main, "frmTreeviewchildWindow"); }

// The node of the data browser's tree below its root that carries the key ("CTData 3", "NR32");
// nullptr when there is none.
inline QTreeWidgetItem* treeNode(const app::DataBrowser* browser, const QString& key)
{
    for (QTreeWidgetItemIterator it(browser->TreeView1); *it; ++it)
        if ((*it)->parent() && (*it)->data(0, app::kNodeKeyRole).toString() == key) return *it;
    return nullptr;
}
