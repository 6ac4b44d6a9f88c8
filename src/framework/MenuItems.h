#pragma once
// The pop-up menus of the framework's screens. Items carry their component names as object
// names; an item that stands for a tool bar button clicks it.
#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace MenuItems {

// The screen's pop-up menu, shown on a right click anywhere on the screen.
QMenu* PopupMenu(QWidget* screen, const QString& name);
// A menu that a screen binds to one of its controls later (its short-cuts work there only).
QMenu* ControlMenu(QWidget* screen, const QString& name);
// Shows `menu` on a right click on `control` and gives `control` its short-cuts.
void BindMenu(QMenu* menu, QWidget* control);

// A menu item. The short-cut of an item of a screen's pop-up menu works while the screen
// is active, menu closed.
QAction* Item(QMenu* menu, const QString& name, const QString& caption,
              const QKeySequence& shortcut = {});
// An item that clicks `button`.
QAction* ButtonItem(QMenu* menu, const QString& name, QAbstractButton* button,
                    const QKeySequence& shortcut = {});
QAction* Separator(QMenu* menu, const QString& name);

} // namespace MenuItems
