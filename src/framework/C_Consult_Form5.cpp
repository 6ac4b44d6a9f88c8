/*
 * Extends the tool bar of the base screen with four buttons and ties each click to a virtual
 * method. The derived screen therefore changes what a button does by overriding the method,
 * without connecting anything itself. Only the locate action has a body here, which takes the
 * focus from the current control.
 */
#include "framework/C_Consult_Form5.h"

#include "framework/DialogToolBar.h"
#include "platform/ui/ExceptionGuard.h"

#include <QToolButton>

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner) : TF_Single_Form5(owner) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    ToolBar().addSeparator(QStringLiteral("Template_Separator1"), 8);
    B_Localiza = ToolBar().addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                     QStringLiteral("Localiza um registro"));
    B_Detalhes = ToolBar().addButton(QStringLiteral("B_Detalhes"), QStringLiteral("&Detalhes"),
                                     QStringLiteral("Detalhes do registro"));
    B_Imprime = ToolBar().addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir"));
    B_Grafico = ToolBar().addButton(QStringLiteral("B_Grafico"), QStringLiteral("&Gráfico"),
                                    QStringLiteral("Gráfico"));
    // The lambdas call the methods by name, so the override is chosen at the time of the click,
    // when the derived object is complete.
    guardedConnect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    guardedConnect(B_Detalhes, &QToolButton::clicked, this, [this] { B_DetalhesClick(); });
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    guardedConnect(B_Grafico, &QToolButton::clicked, this, [this] { B_GraficoClick(); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::B_LocalizaClick() {
    // focusWidget() is null when no child has had the focus, and there is then nothing to finish.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}
