#pragma once
// The white strip at the top of the framework's dialogs: Panel_ToolBar with its 5-pixel
// spacer Panel_TopToolBar, the tool bar itself and the bottom line Bevel_Panel. Buttons are
// flat tool buttons of one size, named after their component.
#include <QSize>
#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QWidget;

class DialogToolBar {
public:
    DialogToolBar(QWidget* owner, const QString& toolBarName, int height, QSize buttonSize);

    QFrame* panel() const { return panel_; } // Panel_ToolBar, to put at the top of a layout
    QWidget* toolBar() const { return toolBar_; }

    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint = {});
    void addSeparator(const QString& name, int width);

private:
    QSize buttonSize_;
    QFrame* panel_;
    QWidget* toolBar_;
    QHBoxLayout* buttons_;
};
