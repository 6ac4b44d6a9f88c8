/*
 * Adapts the inherited consult form into an export dialog: its B_Localiza button becomes the save
 * button and three other buttons are hidden. B_LocalizaClick() checks the path, then picks the
 * export by the combo's index and hands the work to the print form created in the constructor. The
 * caller sets Q_Registro or ppRelatorio before saving, according to the format; both are borrowed
 * pointers that are not deleted here.
 */
#include "framework/U_RelatorioExportar.h"

#include "framework/C_Print_Form5.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* owner) : TF_Consult_Form5(owner) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168 + 37);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Detalhes->setVisible(false);
    B_Imprime->setVisible(false);
    B_Grafico->setVisible(false);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(12, 12, 12, 12);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The order matters: B_LocalizaClick() takes index 1 as PDF and any other index as Excel, and
    // showEvent() selects index 0.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    auto* formato = new QLabel(QStringLiteral("Formato"), this);
    formato->setObjectName(QStringLiteral("Label1"));
    formato->setBuddy(cxComboFormaExportar);
    auto* caminhoLabel = new QLabel(QStringLiteral("Caminho"), this);
    caminhoLabel->setObjectName(QStringLiteral("Label2"));
    caminhoLabel->setBuddy(caminho);
    grid->addWidget(formato, 0, 0);
    grid->addWidget(cxComboFormaExportar, 1, 0);
    grid->addWidget(caminhoLabel, 2, 0);
    grid->addWidget(caminho, 3, 0, 1, 2);
    grid->addWidget(b_arquivo, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    ClientLayout()->addLayout(grid);
    guardedConnect(b_arquivo, &QToolButton::clicked, this, [this] { b_arquivoClick(); });

    // The entries refer to the widgets by object name, so the labels must carry the names "Label1"
    // and "Label2" before apply() runs. Each list gives the Portuguese, Spanish and English text
    // in that order.
    siLang_F_Single_Form5()
        .windowTitle({"Exportar", "Exportar", "Export"})
        .hint(QStringLiteral("B_Sair"),
              {"Fechar a janela", "Cerrar la ventana", "Close the window"})
        .caption(QStringLiteral("B_Localiza"), {"&Salvar", "&Guardar", "&Save"})
        .hint(QStringLiteral("B_Localiza"), {"Salvar", "Guardar", "Save"})
        .caption(QStringLiteral("Label1"), {"Formato", "Formato", "Format"})
        .caption(QStringLiteral("Label2"), {"Caminho", "Ruta", "Path"});
    siLang_F_Single_Form5().apply();

    printForm_ = std::make_unique<TF_Print_Form5>(this);
}

// Defined here and not in the header, where TF_Print_Form5 is only forward-declared: unique_ptr
// needs the complete type to delete the form.
TF_RelatorioExportar::~TF_RelatorioExportar() = default;

// Each time the dialog is shown the format goes back to Excel, while the path typed earlier is
// kept.
void TF_RelatorioExportar::showEvent(QShowEvent* event) {
    TF_Consult_Form5::showEvent(event);
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick() {
    Dialog::FileRequest request; // SaveDialog1
    request.fileName = caminho->text();
    request.defaultSuffix = QStringLiteral("xlsx");
    // An empty result means that no file was chosen, and the path already in the box then stays.
    const QString chosen = Dialog::getSaveFileName(request);
    if (!chosen.isEmpty())
        caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick() {
    TF_Consult_Form5::B_LocalizaClick();
    const QString path = caminho->text();
    // A path of blanks alone counts as missing; the caret goes to the path box so that the user
    // can fill it in.
    if (path.trimmed().isEmpty()) {
        Dialog::messageDlg(tr("Não foi informado o caminho para salvar o arquivo. Por "
                              "favor, verifique!"),
                           Dialog::Kind::Information);
        caminho->setFocus();
        return;
    }
    // The PDF path gets ".pdf" appended, so "C:/tmp/lista" is written as "C:/tmp/lista.pdf"; the
    // workbook path is passed on as typed. A missing report or query raises an Error before any
    // export starts.
    if (cxComboFormaExportar->currentIndex() == 1) {
        if (!ppRelatorio)
            throw Error(tr("Nenhum relatório para exportar."));
        printForm_->exportar_pdf(*ppRelatorio, path + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro)
            throw Error(tr("Nenhuma consulta para exportar."));
        printForm_->exportar_excel2(*Q_Registro, path);
    }
}
