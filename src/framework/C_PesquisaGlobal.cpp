/*
 * Runs a modal search over a query the caller prepares. The caller sets up the statement,
 * ResultField and WordSearch first, because Open reads them before showing the dialog. While it is
 * shown, a search refills the text parameter and reopens the query, and a title click rewrites the
 * sort order. When a row is accepted its columns are copied to results_ before the query closes,
 * so GetResults still answers afterwards.
 */
#include "framework/C_PesquisaGlobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/TitleSort.h"
#include "platform/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "platform/ui/WaitCursor.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {
const QString kWordSearch = QStringLiteral("WordSearch");
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : TF_PesquisaBase(owner) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    B_Localiza->setText(QStringLiteral("&Pesquisar"));
    Pesquisar1->setText(QStringLiteral("&Pesquisar"));

    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    auto* mode = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    mode->setObjectName(QStringLiteral("Label1"));
    RadioConteudo = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioConteudo->setObjectName(QStringLiteral("RadioConteudo"));
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioIniciado->setObjectName(QStringLiteral("RadioIniciado"));
    RadioFinalizado = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioFinalizado->setObjectName(QStringLiteral("RadioFinalizado"));
    panelLayout()->addWidget(Word_Search);
    auto* modes = new QHBoxLayout;
    modes->addWidget(mode);
    modes->addWidget(RadioConteudo);
    modes->addWidget(RadioIniciado);
    modes->addWidget(RadioFinalizado);
    modes->addStretch(1);
    panelLayout()->addLayout(modes);
    setSearchBox(Word_Search);
    // Connected after the box got its initial "%", so the first change it sees is the clearing in
    // showEvent, which disables the button until something is typed.
    guardedConnect(Word_Search, &QLineEdit::textChanged, this,
                   [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });

    // The texts stand in the order Portuguese, Spanish, English. String 0 is the message
    // DBGrid1TitleClick shows when a sort fails.
    translations()
        .caption(QStringLiteral("B_Localiza"), {"&Pesquisar", "&Buscar", "&Search"})
        .caption(QStringLiteral("Pesquisar1"), {"&Pesquisar", "&Buscar", "&Search"})
        .caption(QStringLiteral("Label1"),
                 {"Modo de Pesquisa:", "Modo de Búsqueda:", "Search mode:"})
        .caption(QStringLiteral("RadioConteudo"), {"Conteúdo", "Contenido", "Contents"})
        .caption(QStringLiteral("RadioIniciado"), {"Iniciado por", "Empieza por", "Starts with"})
        .caption(QStringLiteral("RadioFinalizado"), {"Finalizado por", "Termina por", "Ends with"})
        .string(0, {"Erro no filtro!", "¡Error en el filtro!", "Filter error!"});
    translations().apply();
}

QVariant TF_PesquisaGlobal::Open() {
    Panel1->setVisible(WordSearch);
    B_Localiza->setVisible(WordSearch);
    Pesquisar1->setEnabled(WordSearch);
    setFocoInicial(WordSearch ? static_cast<QWidget*>(Word_Search) : DBGrid1);
    // A query the caller has already opened is shown as it stands. Otherwise a WordSearch
    // parameter still null becomes "%", so that the first opening matches any non-null text, while
    // a value set by the caller is kept.
    if (!Query().Active()) {
        if (Param* word = Query().Parameters().FindParam(kWordSearch); word && word->IsNull())
            word->SetAsString(QStringLiteral("%"));
        Query().Open();
    }
    QVariant result;
    if (exec() == QDialog::Accepted && !Query().IsEmpty()) {
        // The values must be read before Close below. Cancel, or OK on an empty query, skips this
        // block and leaves the copy of the previous choice in place.
        results_.clear();
        for (int i = 0; i < Query().FieldCount(); ++i)
            results_.append(Query().Fields(i).Value());
        result = valorDaColuna(ResultField);
    }
    Query().Close();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    // Index 1 reads element 0; an index outside the copied row gives an invalid QVariant, not an
    // error.
    return results_.value(index - 1);
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    Word_Search->clear();
    TF_PesquisaBase::showEvent(event);
}

void TF_PesquisaGlobal::Localiza() {
    WaitCursor wait;
    // Typing " abc " gives "%ABC%" for contents, "ABC%" for starts with and "%ABC" for ends with.
    // Blanks alone still search, with "%%" or "%".
    const QString text = Word_Search->text().trimmed().toUpper();
    QString pattern = text + u'%';
    if (RadioConteudo->isChecked())
        pattern = u'%' + text + u'%';
    else if (RadioFinalizado->isChecked())
        pattern = u'%' + text;
    Query().Close();
    Query().ParamByName(kWordSearch).SetAsString(pattern);
    Query().Open();
}

// Ascending, or descending when the rows are already ascending by that column. A sort the
// server refuses brings the previous statement back.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    const Field* field = campoDaColuna(column);
    if (!field)
        return;
    const QString name = field->FieldName();
    // The first click on a column sorts ascending, the second descending, the third ascending
    // again; another column starts over with ascending.
    const bool ascending = !(sortField_ == name && sortAscending_);
    // Copied before OrdenaPor changes the statement, so the catch block can put it back and reopen
    // the rows.
    const QStringList previous = Query().SQL().Lines();
    try {
        TitleSort::OrdenaPor(Query(), name,
                             ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    } catch (const Error&) {
        Dialog::messageDlg(translations().text(0), Dialog::Kind::Error, Dialog::OkOnly);
        Query().SQL().SetLines(previous);
        Query().Open();
        return;
    }
    // Recorded only after the sort succeeded, so a refused one does not alter the direction of the
    // next click.
    sortField_ = name;
    sortAscending_ = ascending;
}
