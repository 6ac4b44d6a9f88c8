#include "module/ModuleEntry.h"

#include <QApplication>
#include <memory>
#include <utility>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "import/dialog/U_ExtratoBancarioImportar.h"
#include "platform/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"
#include "shell/ModuleApplication.h"
#include "shell/U_Datamodule_Library.h"
#include "shell/U_Erro.h"
#include "statement/U_ExtratoBancario.h"
#include "statement/U_ExtratoBancarioRelatorio.h"

namespace ModuleEntry {
namespace {

bool loaded = false;

// A difference of exactly three hours still passes.
constexpr qint64 kToleranciaRelogioMs = 3LL * 60 * 60 * 1000;

template <typename T> void freeReference(T*& reference) {
    // The reference is cleared first, so a second LibExit finds nothing to free.
    T* object = reference;
    reference = nullptr;
    delete object;
}

void translateException(const QString& message) {
    if (F_Erro)
        F_Erro->Translate(nullptr, message);
    else // after LibExit: the plain error box
        Dialog::messageDlg(message, Dialog::Kind::Error);
}

// Without the data module (the load-time work could not run: no QApplication yet, or
// LibExit already freed it) there is no connection to work on; the host hears of it
// instead of the module touching an object that is not there.
void exigeModuloDeDados(const char* exportacao) {
    if (!DataModule_Library)
        throw Error(QStringLiteral("%1: o módulo de dados não foi criado (a aplicação Qt do "
                                   "programa ainda não existe ou LibExit já foi chamado).")
                        .arg(QLatin1String(exportacao)));
}

int languageNumber(const QString& value) {
    bool whole = false;
    const int number = value.trimmed().toInt(&whole);
    return whole ? number : 1;
}

} // namespace

void Load() {
    if (loaded || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    loaded = true;
    ModuleApplication& application = ModuleApplication::instance();
    // Qt's widgets need no initialisation of their own beyond the host's QApplication.
    F_PesquisaGlobal = application.own(new TF_PesquisaGlobal);
    F_PesquisaGlobal2 = application.own(new TF_PesquisaGlobal2);
    F_PesquisaGlobal5 = application.own(new TF_PesquisaGlobal5);
    F_PesquisaGlobal5Report = application.own(new TF_PesquisaGlobal5Report);
    F_Erro = application.own(new TF_Erro);
    DataModule_Library = application.own(new TDataModule_Library);
    // The short date format "dd/mm/yyyy" is the module's own formatting (Format,
    // Value::toText), fixed for every screen; the host's locale is left alone.
}

bool Loaded() {
    return loaded;
}

void DBSync(const ExtratoSessionHandle* handle) {
    Load();
    exigeModuloDeDados("DBSync");
    ModuleApplication::instance().HandleNeeded();
    setExceptionHandler(translateException);

    Database& database = DataModule_Library->Database1;
    database.CloseDataSets();
    database.Close();
    database.SetHandle(handle);
    const QString params = DataModule_Library->CarregaParametrosSessao();
    // The parameter list cannot change while the connection holds the handle.
    database.SetHandle(nullptr);
    database.SetParams(params.split(u'\n', Qt::SkipEmptyParts));
    database.SetHandle(handle);

    DataModule_Library->siLangDispatcher_Main.setLanguage(
        languageNumber(database.Param(QStringLiteral("LANGUAGE"))));
}

bool RelogiosProximos(const QDateTime& servidor, const QDateTime& local) {
    const qint64 adiante = local.msecsTo(servidor);
    return adiante <= kToleranciaRelogioMs && adiante >= -kToleranciaRelogioMs;
}

void Ex_F_ExtratoBancario(bool modal) {
    Load();
    // The statement screen's import and print buttons open the import dialog and the print
    // screen. (Set here, not at load: the library's load-time work may run before the
    // hooks themselves are initialised.)
    TF_ExtratoBancario::Tela_ImportacaoExtrato = AbreImportacaoExtrato;
    TF_ExtratoBancario::Tela_Relatorio = AbreRelatorioExtrato;
    exigeModuloDeDados("Ex_F_ExtratoBancario");
    auto screen = std::make_unique<TF_ExtratoBancario>();
    F_ExtratoBancario = screen.get();
    const QDateTime servidor = DataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (!modal) {
        // Closing hides a modeless screen; it stays with the application object.
        ModuleApplication::instance().own(screen.get());
        screen.release()->show();
        return;
    }
    if (!RelogiosProximos(servidor, local))
        Dialog::messageDlg(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
            Dialog::Kind::Warning, Dialog::OkOnly);
    else
        screen->exec();
}

void LibExit() {
    freeReference(F_PesquisaGlobal);
    freeReference(F_PesquisaGlobal2);
    freeReference(F_PesquisaGlobal5);
    freeReference(F_Erro);
    // The data module goes last. The screens LibExit leaves alive (the report search
    // dialog, modeless statement screens) still hold queries built on its connection, so
    // the object itself is kept until the application object has freed them; what LibExit
    // ends is the reference and the session: the host's handle is dropped here.
    if (TDataModule_Library* dataModule = std::exchange(DataModule_Library, nullptr)) {
        dataModule->Database1.CloseDataSets();
        dataModule->Database1.SetHandle(nullptr);
        dataModule->Database1.Close();
        ModuleApplication::instance().retire(dataModule);
    }
}

void Unload() {
    if (!QCoreApplication::instance())
        return;
    ModuleApplication::destroyInstance();
    // Whatever the application object freed is no longer reachable.
    F_PesquisaGlobal5Report = nullptr;
    F_PesquisaGlobal = nullptr;
    F_PesquisaGlobal2 = nullptr;
    F_PesquisaGlobal5 = nullptr;
    F_Erro = nullptr;
    DataModule_Library = nullptr;
    loaded = false;
}

} // namespace ModuleEntry
