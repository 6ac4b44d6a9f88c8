#pragma once
// TF_Single_Form5: the base of the single-purpose screens, whose tool bar holds only a
// close button ("&Sair", also Esc). Enter moves to the next control, except in memos and
// grids, which keep their Enter.
#include "framework/C_Global_Form5.h"

class EnterNavigation;
class QAction;
class QMenu;
class QToolButton;
class TranslationTable;

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* owner = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick();

    TranslationTable& siLang_F_Single_Form5() const { return *siLang_; }

private:
    TranslationTable* siLang_;
    EnterNavigation* enterKey_;
};
