/*
 * Gives the plain window a close button, a menu item on Esc that works through that button,
 * captions in three languages and Enter navigation.
 */
#include "framework/C_Form5.h"

#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include "framework/DialogToolBar.h"
#include "framework/EnterNavigation.h"
#include "framework/MenuItems.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

TF_Single_Form5::TF_Single_Form5(QWidget* owner) : TF_Global_Form5(owner) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    B_Sair = ToolBar().addButton(QStringLiteral("B_Sair"), {}, QStringLiteral("Fechar a tela"));
    // B_SairClick is virtual and is looked up when the button is clicked, so a screen that
    // overrides it changes what closing does; runGuarded wraps the whole call.
    connect(B_Sair, &QToolButton::clicked, this, [this] { runGuarded([this] { B_SairClick(); }); });
    PopupMenu3 = MenuItems::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = MenuItems::ButtonItem(PopupMenu3, QStringLiteral("Sair1"), B_Sair,
                                  QKeySequence(Qt::Key_Escape));

    siLang_ = new TranslationTable(this);
    siLang_->caption(QStringLiteral("B_Sair"), {"&Sair", "&Salir", "E&xit"})
        .caption(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    // Captions are matched by object name, so the button and the menu item must exist before
    // apply() runs.
    siLang_->apply();
    enterKey_ = new EnterNavigation(this, EnterNavigation::Grids::PassThrough);

    // FormCreate: what is waiting paints before the screen goes on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick() {
    close();
}
