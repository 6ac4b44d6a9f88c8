#pragma once
// TF_FiltroGlobal2: the filter every browse screen offers. The user lists criteria (a column
// of the screen's main query, an operator word, one or two values, joined by "E" or "OU");
// on OK the dialog turns them into a condition, lets the server try it, and when the server
// accepts it rewrites the main query's text after its "/* Clausula WHERE */" marker and
// reopens it, keeping the sort that follows "/* Clausula ORDER BY */".
//
// Typed values reach the SQL text only as quoted literals with their quotes doubled,
// checked numbers or checked dates; a column must be one of the main query's own.
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/data/FieldType.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSql.h"

class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;
class DataSetModel;
class DialogToolBar;
class TranslationTable;

// Makes `criteria` the criteria record: CONECTOR (2), CAMPO (30), OPERADOR (15), VALOR1 (40)
// and VALOR2 (40), blank texts of those widths from DUAL under a condition that is never
// true, so that opening it gives an empty, editable row set. Changes are cached and never
// written: `update` holds comments only. The browse screens keep their remembered criteria
// in a query defined the same way.
void DefineCriteriosFiltro(Query& criteria, UpdateSql& update);

class TF_FiltroGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* owner = nullptr);
    ~TF_FiltroGlobal2() override;

    // Runs the dialog for a browse screen's main query. The caller fills Q_Criterio first
    // and, when OK is true afterwards, keeps a copy of it for the next time.
    void Filtro(Query& mainTable);

    // True when the main query was rewritten and reopened.
    bool OK = false;
    // Name of the main query's first column: the column of a new criterion.
    QString CampoDefault;
    // The main query's parameter values, by position, while the dialog runs.
    QVariantList ParametersValues;

    UpdateSql Upd_Criterio;
    Query Q_Criterio;
    Query QryTeste; // tries a condition

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QWidget* DBNavigator1;
    QTableView* DBCtrlGrid1;
    QComboBox* DBComboBox3; // CONECTOR
    QComboBox* DBComboBox1; // CAMPO
    QComboBox* DBComboBox2; // OPERADOR
    QLineEdit* DBEdit1;     // VALOR1
    QLineEdit* DBEdit2;     // VALOR2

    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert();
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRowEditor();
    void placeRowEditor();
    void loadRowEditor();
    void storeField(const QString& field, const QString& value);
    bool condicaoAceita(const QStringList& lines);

    DialogToolBar* toolBar_;
    DataSetModel* criteriaModel_;
    QWidget* rowEditor_;
    TranslationTable* translations_;
    bool loading_ = false;
};
