/*
 * Stacks a spacer, a button row and a sunken line in a white frame of fixed height. The row starts
 * with just a stretch, and addButton and addSeparator put each new item before it, so items stand
 * left to right in call order. The object keeps plain pointers to these widgets and deletes none
 * of them: they belong to Qt's parent chain, so items can be added only while the panel exists.
 */
#include "framework/DialogToolBar.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

DialogToolBar::DialogToolBar(QWidget* owner, const QString& toolBarName, int height,
                             QSize buttonSize)
    : buttonSize_(buttonSize) {
    panel_ = new QFrame(owner);
    panel_->setObjectName(QStringLiteral("Panel_ToolBar"));
    panel_->setFixedHeight(height);
    // The palette's Window colour is painted only with auto fill on; without it the owner's
    // background would show through the strip.
    panel_->setAutoFillBackground(true);
    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(white);

    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* spacer = new QWidget(panel_);
    spacer->setObjectName(QStringLiteral("Panel_TopToolBar"));
    spacer->setFixedHeight(5);
    column->addWidget(spacer);

    toolBar_ = new QWidget(panel_);
    toolBar_->setObjectName(toolBarName);
    buttons_ = new QHBoxLayout(toolBar_);
    buttons_->setContentsMargins(0, 0, 0, 0);
    buttons_->setSpacing(0);
    buttons_->addStretch(1);
    column->addWidget(toolBar_);
    column->addStretch(1);

    auto* bevel = new QFrame(panel_);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    column->addWidget(bevel);
}

QToolButton* DialogToolBar::addButton(const QString& name, const QString& caption,
                                      const QString& hint) {
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The designed width is the least: a caption that needs more widens the button (the
    // strip ends in a stretch, so the layout gives each button its size hint).
    button->setFixedHeight(buttonSize_.height());
    button->setMinimumWidth(buttonSize_.width());
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // The stretch is the last item: with two buttons in place count() is 3, so the new one goes in
    // at index 2 and the stretch moves to 3.
    buttons_->insertWidget(buttons_->count() - 1, button);
    return button;
}

void DialogToolBar::addSeparator(const QString& name, int width) {
    auto* separator = new QWidget(toolBar_);
    separator->setObjectName(name);
    separator->setFixedWidth(width);
    buttons_->insertWidget(buttons_->count() - 1, separator);
}

void DialogToolBar::navyCaption(QAbstractButton* button) {
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    QPalette palette = button->palette();
    // Setting the colour without naming a group would change the Disabled one too.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
}
