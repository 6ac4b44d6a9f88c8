#pragma once
// The search dialog PesquisaGlobal5Report: a grid over a screen's query, a column and a value to
// search for, and the chosen row's key handed back.
#include <QDialog>

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);
};

// Created hidden when the module loads and shown on demand.
extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
