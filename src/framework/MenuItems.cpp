/*
 * Builds menus whose actions also serve as short-cuts of a widget. A menu from PopupMenu carries a
 * mark that makes Item register each action on the screen at once; one from ControlMenu has no
 * mark and gets its short-cuts through BindMenu.
 */
#include "framework/MenuItems.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace MenuItems {
namespace {
const char* const screenMenu = "screenMenu";
}

QMenu* PopupMenu(QWidget* screen, const QString& name) {
    QMenu* menu = ControlMenu(screen, name);
    menu->setProperty(screenMenu, true);
    screen->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the menu as context, the connection ends when the menu is deleted.
    QObject::connect(screen, &QWidget::customContextMenuRequested, menu,
                     [screen, menu](const QPoint& at) { menu->popup(screen->mapToGlobal(at)); });
    return menu;
}

QMenu* ControlMenu(QWidget* screen, const QString& name) {
    auto* menu = new QMenu(screen);
    menu->setObjectName(name);
    return menu;
}

void BindMenu(QMenu* menu, QWidget* control) {
    // Takes just the actions present now, so the menu must be filled before it is bound.
    for (QAction* item : menu->actions()) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        control->addAction(item);
    }
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [control, menu](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
}

QAction* Item(QMenu* menu, const QString& name, const QString& caption,
              const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    if (menu->property(screenMenu).toBool())
        menu->parentWidget()->addAction(item);
    return item;
}

QAction* ButtonItem(QMenu* menu, const QString& name, QAbstractButton* button,
                    const QKeySequence& shortcut) {
    QAction* item = Item(menu, name, button->text(), shortcut);
    // A disabled button ignores click(), so the item then does nothing, even if it is enabled
    // itself.
    QObject::connect(item, &QAction::triggered, button, &QAbstractButton::click);
    return item;
}

QAction* Separator(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

} // namespace MenuItems
