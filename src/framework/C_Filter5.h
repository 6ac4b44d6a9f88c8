#pragma once
// TFilter5: the base of the module's small option dialogs, with an OK and a Cancel button
// on a white tool bar. Enter acts as Tab while the dialog has the focus (the form sees keys
// before its controls); in a data grid it moves to the next column instead.
#include <QDialog>

class ControlExit;
class DialogToolBar;
class QToolButton;
class QVBoxLayout;
class TranslationTable;

class TFilter5 : public QDialog {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* owner = nullptr);
    ~TFilter5() override;

    QToolButton* SpeedButton2; // "&OK"
    QToolButton* SpeedButton1; // "&Cancela"

    // Exit checks of the dialog's controls (a derived dialog registers its own).
    ControlExit* Exits;

    // Take the focus away from the current control (its exit check runs; a refusal keeps
    // the dialog open) and close the dialog with OK / Cancel.
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    // Where a derived dialog puts its controls, below the tool bar.
    QVBoxLayout* clientLayout() const { return client_; }
    DialogToolBar& toolBar() const { return *toolBar_; }
    TranslationTable& translations() const { return *translations_; }

private:
    DialogToolBar* toolBar_;
    QVBoxLayout* client_;
    TranslationTable* translations_;
};
