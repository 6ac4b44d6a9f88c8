#pragma once
// What the module's search dialogs share: a tool bar with OK, Cancel and the search button,
// a read-only grid over the dialog's query, the pop-up menus and keys (Enter and a double
// click in the grid choose the row, Esc cancels, F3 searches), sorting by a column title
// after the query's "/* Clausula ORDER BY */" marker, and the value of a column of the
// chosen row.
//
// TF_PesquisaPorColuna adds the search panel of three of them: a column, a comparison, the
// value and how letter case is treated, turned into a condition after the
// "/* Clausula WHERE */" marker with the value as a bound parameter, never as SQL text.
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/data/Query.h"

class DataSetModel;
class Database;
class Field;
class QAbstractItemModel;
class DialogToolBar;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TranslationTable;

// Style of a search: the rows for choosing only, or with the search panel as well.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaBase : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaBase(QWidget* owner);
    ~TF_PesquisaBase() override;

    // The dialog's query on the shared connection. Made on first use: the dialogs are
    // created before the data module, and one of them outlives it.
    ::Query& Query() const;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela; // invisible
    QWidget* Panel1;       // the search panel
    QTableView* DBGrid1;
    DataSetModel* DataSource1 = nullptr; // over Query(), made with it
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;

    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(int column);
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();

protected:
    // The search itself, by the variant's rules.
    virtual void Localiza() = 0;
    // Called after every opening of the query.
    virtual void QueryAfterOpen() {}
    // The value of column `index` (from 1, in the statement's order) of the current row;
    // null when there is no row or no such column.
    QVariant valorDaColuna(int index) const;
    static QString quoted(const QString& identifier);
    static int ultimaLinha(const QStringList& lines, const QString& marker);

    QVBoxLayout* panelLayout() const { return panelLayout_; }
    TranslationTable& translations() const { return *translations_; }
    // Puts the query's rows in the grid; a variant with columns of its own replaces it.
    virtual void mostraNaGrade();
    // Shows `model` in the grid, the query's columns from `firstColumn` on; the grid's
    // current row and the query's record follow each other.
    void ligaGrade(QAbstractItemModel* model, int firstColumn);
    // The query's field in a column of the grid (nullptr for a column of the dialog's own).
    Field* campoDaColuna(int gridColumn) const;
    int primeiraColuna() const { return firstColumn_; }
    // Where FormShow puts the focus: the search box or the grid.
    void setFocoInicial(QWidget* widget) { focoInicial_ = widget; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The search box of the variant: Enter there searches (then goes to the grid).
    void setSearchBox(QLineEdit* box);

private:
    void ligaQuery();

    std::unique_ptr<::Query> query_;
    QPointer<Database> queryDatabase_;
    DialogToolBar* toolBar_;
    QVBoxLayout* panelLayout_;
    TranslationTable* translations_;
    QWidget* focoInicial_ = nullptr;
    QMetaObject::Connection gridToQuery_;
    int firstColumn_ = 0;
    bool syncing_ = false;
    QLineEdit* searchBox_ = nullptr;
};

class TF_PesquisaPorColuna : public TF_PesquisaBase {
    Q_OBJECT
public:
    QComboBox* ComboBox1; // columns
    QComboBox* ComboBox2; // comparisons
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    // The comparison part of a search condition for the comparison item `operador`; the
    // value goes to the server as the bound parameter VALOR_PESQUISA (ValorPredicado).
    QString Predicado(const QString& operador, const QString& valor) const;
    // What VALOR_PESQUISA is bound to: the trimmed value, with the wildcards of a LIKE.
    QString ValorPredicado(const QString& operador, const QString& valor) const;

    void Word_SearchChange();
    void Localizar1Click();

protected:
    struct Variante {
        QStringList comparacoes; // the items of ComboBox2, numbered from 1
        bool escondeRowId;       // the ROWID column is neither shown nor offered
        bool escolheLinhaUnica;  // a search that finds one row chooses it at once
        QString legendaLocaliza; // caption of B_Localiza
    };
    TF_PesquisaPorColuna(QWidget* owner, Variante variante);

    // Open's common steps: the statement wrapped between the markers, the panel filled for
    // `style`, the dialog shown. True when it closed with OK; the query is still open.
    bool abre(const QString& sql, int defaultField, int defaultOperator, pgStyle style,
              const QString& orderField);
    // A condition the variant adds to every search (empty: none).
    virtual QString condicaoAdicional() const { return {}; }
    // Rewrites the condition after the where marker (the last search and the variant's own
    // condition) and reopens the query.
    void aplicaCondicao();
    void Localiza() override;
    void QueryAfterOpen() override;

private:
    Variante variante_;
    QString predicado_;     // condition of the last search, empty before one
    QString valorPesquisa_; // its bound value
};
