/*
 * Builds a small dialog with an OK and a Cancel button above an empty area that a derived dialog
 * fills. Each button runs the exit checks first and closes the dialog after them. The clicks go
 * through lambdas that call the virtual handlers, so an override in a derived dialog is the one
 * that runs.
 */
#include "framework/C_Filter5.h"

#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/ControlExit.h"
#include "framework/DialogToolBar.h"
#include "framework/EnterNavigation.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

TFilter5::TFilter5(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Filter5"));
    setWindowTitle(QStringLiteral("Filter5"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 37, QSize(67, 25));
    toolBar_->addSeparator(QStringLiteral("Template_Separator1"), 5);
    SpeedButton2 = toolBar_->addButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = toolBar_->addButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    layout->addWidget(toolBar_->panel());
    client_ = new QVBoxLayout;
    client_->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(client_, 1);

    Exits = new ControlExit(this);
    new EnterNavigation(this, EnterNavigation::Grids::MoveColumn); // the form previews keys

    guardedConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    translations_ = new TranslationTable(this);
    translations_->caption(QStringLiteral("SpeedButton2"), {"&OK", "&OK", "&OK"})
        .caption(QStringLiteral("SpeedButton1"), {"&Cancela", "&Cancela", "&Cancel"});
    translations_->apply();
}

// The body runs before the QDialog base destroys the child widgets, so the tool bar goes first.
TFilter5::~TFilter5() {
    delete toolBar_;
}

// Nothing is read back from RunExit, so a refusing check can only stop the close by leaving this
// function with an exception before accept is reached.
void TFilter5::SpeedButton2Click() {
    Exits->RunExit(this);
    accept();
}

void TFilter5::SpeedButton1Click() {
    Exits->RunExit(this);
    reject();
}
