#pragma once
// The module's data module: the shared connection every screen uses (alias "Data_Base"),
// the language dispatcher, and the small helper queries and text helpers the screens
// share.
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/data/Database.h"

class LanguageDispatcher;
class Query;
class QWidget;

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    Database Database1;
    // The module-wide language: every screen's translation table follows it.
    LanguageDispatcher& siLangDispatcher_Main;

    // Creation handler. Looks for the grid toolkit's translation file
    // "traducaodevexpress.ini" beside the host's executable. The grids carry no
    // translatable texts of their own in this module, so the localizer is a stand-in: it
    // only records whether the file was there. A missing file is not an error. (Qt's own
    // dialogs follow the module's language through Qt's translations, installed here too.)
    void DataModuleCreate();
    bool ToolkitLocalizerActive() const { return localizerActive_; }
    int ToolkitLocalizerLanguage() const { return localizerLanguage_; }

    // Runs after the connection logged in by itself (never after adopting the host's
    // session): enables the role KORVA_USER when the installation has a role password,
    // sets the session's national-language parameters and the company of the parameter
    // DEFAULT COMPANY (1 when missing or not a number).
    void Database1AfterConnect(Database& database);

    // The host's connection parameters deposited in KORVA.KORVA_SESSION (rows named
    // "*BDE*..."), as "NAME=value" lines ordered by N_VALUE; the rows are deleted.
    QString CarregaParametrosSessao();

    // Sets the company of the database session.
    void SetEmpresa(double codigo);

private:
    QString ownLogin(const QStringList& params);

    bool localizerActive_ = false;
    int localizerLanguage_ = 0;
    QString rolePassword_; // held only between an own login and its after-connect work
};

// Created when the module loads, freed by LibExit.
extern TDataModule_Library* DataModule_Library;

// The shared connection of the module ("Data_Base").
inline Database& Data_Base() {
    return DataModule_Library->Database1;
}

// --- Shared helpers. Each runs one short-lived query on Data_Base and frees it on every
// path; database errors reach the caller unchanged unless told otherwise.

// The server's current date and time.
QDateTime DataServidor();
// The database user of the session.
QString UsuarioAtual();
// The company of the session.
int EmpresaAtual();
// "<Todas>" for a code ≤ 0; the company's name in upper case; empty when it does not exist.
QString NomeEmpresa(double codigo);
// The session company's logo; none when there is no row, no picture or any failure.
std::optional<QImage> LogotipoEmpresa();
// A column of the installation's settings (KORVA.CONFIG_KORVA); Null when the table is
// empty. The name goes into the statement text, so only a plain identifier is accepted.
QVariant LeConfiguracao(const QString& coluna);
// The first column of the first row of "SELECT resultado FROM tabela WHERE chave = :1"
// (and "AND (condicao)" as a second line when a condition is given); Null when there is
// none. The key is bound as text. Table and columns must be plain identifiers; the
// condition is written by the calling code, never typed by a user, and may not hold a
// statement separator or a comment.
QVariant BuscaValor(const QString& tabela, const QString& resultado, const QString& chave,
                    const QVariant& valor, const QString& condicao = QString());
// The next value of a sequence; "Sequence <name> não existe!" on any failure.
double ProximoSequencial(const QString& sequencia);
// The scratch lists of KORVA.CLAUSULA_IN under one key.
void ExcluiClausulaIn(int chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; any other kind of value raises
// "Tipo de dado inválido!" before anything is written.
void InsereClausulaIn(int chave, const QVariant& valor);

// True when the query's current record has a field changed: a blob whose content was
// replaced, a field whose text differs from the loaded one (editing), a field that is not
// null (inserting). False for none, a closed query or no current record.
bool RegistroAlterado(const Query* query);

// Enables or disables the controls inside `container`, nested containers first. Plain
// text edits (QLineEdit) only become read-only, so their text can still be copied; memos,
// buttons (not radio buttons), check boxes, radio groups (group boxes of radio buttons),
// date edits, combo boxes and grids are enabled or disabled; everything else is left as
// it is. Compound controls are treated as one control: their inner parts are not visited.
void HabilitaControles(QWidget* container, bool enable);

// The second argument when the first, taken as a Boolean, is true; otherwise the third.
QVariant IIf(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);

// --- Text helpers. Blanks are space characters only.
QString TiraEspacosInicio(const QString& texto);
QString TiraEspacosFim(const QString& texto);
QString TiraEspacos(const QString& texto);
// The character repeated; empty when the count is 0 or less.
QString ReplicaCaractere(QChar caractere, int quantidade);
// Zeros for the width missing from the text as given, then the trimmed text; a longer
// text is not cut.
QString ZerosEsquerda(const QString& texto, int largura);
QString TrocaCaractere(const QString& texto, QChar de, QChar para);

// Throws Error unless `name` is a plain SQL identifier: letters, digits, '_' and '.'
// only, starting with a letter or '_'.
void checkIdentifier(const QString& name);
