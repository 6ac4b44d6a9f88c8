#pragma once
// The bank statement screen "Lançamento de Extrato Bancário": statements per account and
// period. Created by Ex_F_ExtratoBancario, modal or modeless.
#include <QDialog>

class TF_ExtratoBancario : public QDialog {
    Q_OBJECT
public:
    explicit TF_ExtratoBancario(QWidget* owner = nullptr);
    ~TF_ExtratoBancario() override;
};

// The most recently created statement screen; the detail screen, the import dialog and
// the report dialog read the statement screen through it.
extern TF_ExtratoBancario* F_ExtratoBancario;
