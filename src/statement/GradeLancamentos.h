#pragma once
// The line grid of the detail screen: a table over the line query with one column per
// line field, editors per column (text, money in the Brazilian form, codes with a search
// button), per-column read-only flags, a description column that takes no focus, Enter
// walking the cells and a new line when the user moves below the last one.
#include <QStyledItemDelegate>
#include <QTableView>
#include <array>
#include <functional>

#include "platform/data/DataSetModel.h"
#include "statement/ValidacaoLancamento.h"

class ModeloLancamentos : public DataSetModel {
    Q_OBJECT
public:
    explicit ModeloLancamentos(Query& query, QObject* parent = nullptr);

    static constexpr int Colunas = int(ColunaItem::Nenhuma);
    static ColunaItem ColunaDe(int coluna);

    bool SomenteLeitura(ColunaItem coluna) const {
        return bloqueado_ || somenteLeitura_[int(coluna)];
    }
    void DefineSomenteLeitura(ColunaItem coluna, bool somenteLeitura);
    // Every cell read-only whatever the column flags say, and no value taken: the lines of
    // a statement that may not be changed from this showing.
    bool Bloqueado() const { return bloqueado_; }
    void DefineBloqueado(bool bloqueado) { bloqueado_ = bloqueado; }

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An editor still open on a line the query has just dropped (a cancelled new line)
    // writes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    std::array<bool, Colunas> somenteLeitura_{};
    bool bloqueado_ = false;
};

// Editors of the grid's cells.
class EditorLancamentos : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Pesquisa = std::function<void(ColunaItem)>;
    EditorLancamentos(Pesquisa pesquisa, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    Pesquisa pesquisa_;
};

class GradeLancamentos : public QTableView {
    Q_OBJECT
public:
    explicit GradeLancamentos(QWidget* parent = nullptr);

    using QTableView::edit;
    ModeloLancamentos* Modelo() const;
    ColunaItem ColunaFocada() const;
    // Focuses the column in the current row (no leaving check runs for this move).
    void FocaColuna(ColunaItem coluna);
    // Finishes the open editor, if any, and moves to the next cell that takes the focus,
    // from the last one of a row to the first of the next (of the same row on the last).
    void ProximaCelula();
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    // Writes what the open editor holds and closes it.
    void FinalizaEditor();
    // Closes the open editor without writing what it holds.
    void DescartaEditor();

    // The focused column changed: the column left, the new one, and whether the left
    // column's editor was open.
    std::function<void(ColunaItem, ColunaItem, bool)> ColunaMudou;
    std::function<void()> NovaLinha;         // moving below the last line
    std::function<bool(int key)> TeclaGrade; // keys the screen handles first (F3)
    std::function<void()> EdicaoIniciada;    // an editor opened on a line

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    static bool Focavel(int coluna);
    // Puts the grid's cursor back on the query's line when a move to another was refused.
    void AlinhaComALinha();
    QWidget* editorAberto() const;
    bool movendo_ = false;
    int colunaEditada_ = -1; // the column whose editor opened last
};
