#pragma once
// TF_Consult_Form5: the base of the consultation screens, a single-purpose screen whose
// tool bar adds, after "&Sair" and a divider, the locate, details, print and chart
// buttons. The derived screen says what each does and hides those it does not offer.
#include "framework/C_Form5.h"

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* owner = nullptr);
    ~TF_Consult_Form5() override;

    QToolButton* B_Localiza;
    QToolButton* B_Detalhes;
    QToolButton* B_Imprime;
    QToolButton* B_Grafico;

    // Takes the focus away from the current control, so the focused editor finishes its
    // input before the derived screen acts.
    virtual void B_LocalizaClick();
    virtual void B_DetalhesClick() {}
    virtual void B_ImprimeClick() {}
    virtual void B_GraficoClick() {}
};
