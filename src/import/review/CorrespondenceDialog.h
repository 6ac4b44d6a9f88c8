#pragma once
// "Cadastrar Correspondência": registers, from the import review, the correspondence of a
// line's bank history text with the company's bank histories, so that the lines with that
// text (or, by prefix, beginning with it) need no correction, in this import and the next.
// The clerk may shorten the text to a prefix; the histories for credits and debits are
// typed by code or chosen in a search that shows each one's movement kind. "&Grava" writes
// it and commits; a refusal is shown and the dialog stays open.
#include "framework/C_Form5.h"
#include "import/session/CorrespondenceRegister.h"

#include <QVariant>
#include <functional>

class Database;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class RadioGroup;

class TF_CadastroCorrespondencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // The search the dialog opens for a bank history: SQL, result column, default column
    // and comparison; the chosen value, null when none.
    using Pesquisa = std::function<QVariant(const QString& sql, int resultField, int defaultField,
                                            int defaultOperator)>;

    TF_CadastroCorrespondencia(Database& database, qint64 banco, const QString& historico,
                               QWidget* owner = nullptr);

    QToolButton* B_Grava;
    QLabel* Lbl_Banco;
    QLineEdit* edtHistorico;
    RadioGroup* rdgFormaBusca; // 0 exact text, 1 beginning of the history
    QLineEdit* edtHistoricoCredito;
    QToolButton* btnPesquisaCredito;
    QLabel* Lbl_HistoricoCredito;
    QLineEdit* edtHistoricoDebito;
    QToolButton* btnPesquisaDebito;
    QLabel* Lbl_HistoricoDebito;
    QCheckBox* chkEmUso;

    // The search of the module by default (F_PesquisaGlobal5).
    Pesquisa PesquisaHistorico;

    // The correspondence as the dialog holds it now.
    NovaCorrespondencia Correspondencia() const;

    void B_GravaClick();
    // The search for the credit (or debit) history; the chosen code into its field.
    void PesquisaHistoricoClick(bool credito);
    // The description and movement kind of the typed history beside its code.
    void MostraHistorico(bool credito);

private:
    void buildForm(const QString& historico);

    Database& database_;
    CorrespondenceRegister register_;
    qint64 banco_;
};
