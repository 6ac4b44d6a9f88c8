/*
 * Lays out an empty dialog from top to bottom without margins: the tool bar strip first, then a
 * client layout for derived screens.
 */
#include "framework/C_Global_Form5.h"

#include <QFrame>
#include <QVBoxLayout>

#include "framework/DialogToolBar.h"

TF_Global_Form5::TF_Global_Form5(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    resize(398, 210);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 37, QSize(70, 26));
    toolBar_->addSeparator(QStringLiteral("Panel_Separator_1"), 1);
    layout->addWidget(toolBar_->panel());
    client_ = new QVBoxLayout;
    // Stretch 1 hands the client area the height left under the tool bar.
    layout->addLayout(client_, 1);
}

TF_Global_Form5::~TF_Global_Form5() = default;
