#pragma once
// The white strip at the top of the framework's dialogs: Panel_ToolBar with its 5-pixel
// spacer Panel_TopToolBar, the tool bar itself and the bottom line Bevel_Panel. Buttons are
// flat tool buttons of one height, named after their component, as wide as the designed
// size or, when their caption needs more (a longer caption, another language), as the caption.
#include <QSize>
#include <QString>

class QAbstractButton;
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

    // Bold navy caption while the button is enabled; a disabled button keeps the style's
    // greyed caption, so it still reads as disabled.
    static void navyCaption(QAbstractButton* button);

private:
    QSize buttonSize_;
    QFrame* panel_;
    QWidget* toolBar_;
    QHBoxLayout* buttons_;
};
