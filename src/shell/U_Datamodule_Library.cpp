/*
 * Sets up the module's database connection and offers the query, form and text helpers that its
 * screens share. A login of its own goes through `ownLogin`, which turns the parameter list into
 * settings, opens a connection and leaves the role password for `Database1AfterConnect`, which
 * uses it once and then prepares the session. The free query functions build a short-lived Query
 * on `Data_Base()` for each call and take server-specific SQL from its dialect. The remaining
 * helpers work on widgets and strings alone and need no connection.
 */
#include "shell/U_Datamodule_Library.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "ConnectionSettings.h"
#include "HostDatabase.h"
#include "platform/Errors.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/Value.h"
#include "platform/ui/Language.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Used only if the connection ever logs in by itself; DBSync replaces the whole list by
// the host's session parameters.
const QStringList& designTimeParams() {
    static const QStringList params{
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    return params;
}

// Takes the first line whose name matches, ignoring case and the blanks around it. Only the first
// `=` separates, so "SERVER NAME = a=b" gives "a=b". A missing parameter and an empty one both
// give an empty string, so callers can't tell them apart.
QString paramValue(const QStringList& params, const QString& name) {
    for (const QString& line : params) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// A libpq value in single quotes, so that blanks and quotes stay inside it.
QString quotedConnectionValue(const QString& value) {
    QString escaped = value;
    // Backslashes go first: done second, this step would double the backslash just put before each
    // quote. The value a'b\c becomes 'a\'b\\c'.
    escaped.replace(u'\\', QLatin1String("\\\\"));
    escaped.replace(u'\'', QLatin1String("\\'"));
    return u'\'' + escaped + u'\'';
}

// The connection settings of an own login, from the parameter list: DRIVER SQLITE with
// DATABASE NAME (the file) and USER NAME, or a PostgreSQL server named by SERVER NAME,
// PORT, DATABASE NAME and USER NAME, the rest (the password among it) from libpq's own
// sources (PG* environment, password file). The list never holds a password.
ConnectionSettings ownLoginSettings(const QStringList& params) {
    const QString driver = paramValue(params, QStringLiteral("DRIVER")).toUpper();
    if (driver == u"SQLITE")
        return ConnectionSettings::sqlite(paramValue(params, QStringLiteral("DATABASE NAME")),
                                          paramValue(params, QStringLiteral("USER NAME")));
    QStringList keyValues;
    // Pairs of a name in the parameter list and the libpq keyword that carries its value.
    const std::pair<const char*, const char*> keys[] = {{"SERVER NAME", "host"},
                                                        {"PORT", "port"},
                                                        {"DATABASE NAME", "dbname"},
                                                        {"USER NAME", "user"}};
    for (const auto& [param, key] : keys) {
        const QString value = paramValue(params, QLatin1String(param));
        // An empty value adds no keyword, which leaves that setting to libpq. With SERVER
        // NAME=db1, no PORT and DATABASE NAME=x, the string is host='db1' dbname='x'.
        if (!value.isEmpty())
            keyValues << QLatin1String(key) + u'=' + quotedConnectionValue(value);
    }
    return ConnectionSettings::postgres(keyValues.join(u' '));
}

// ASCII only, unlike QChar::isLetter, which accepts accented letters too. The dot lets a
// schema-qualified name through.
bool isIdentifierChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'.';
}

// One value of a one-row query: the first column of the first row, Null when none.
QVariant firstValue(Query& query) {
    query.Open();
    if (query.IsEmpty() || query.FieldCount() == 0)
        return {};
    return query.Fields(0).Value();
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), siLangDispatcher_Main(LanguageDispatcher::instance()) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setObjectName(QStringLiteral("Database1"));
    Database1.SetParams(designTimeParams());
    Database1.OwnLogin = [this](const QStringList& params) { return ownLogin(params); };
    Database1.AfterConnect = [this](Database& database) { Database1AfterConnect(database); };
    DataModuleCreate();
    // Qt's own dialogs (file chooser, print dialog) speak the module's language.
    (new QtTranslations(this))->follow(siLangDispatcher_Main);
}

TDataModule_Library::~TDataModule_Library() {
    // Cleared only when it points to this object, so the end of another instance leaves the global
    // alone.
    if (DataModule_Library == this)
        DataModule_Library = nullptr;
}

void TDataModule_Library::DataModuleCreate() {
    // The folder is that of the running executable, thus the host program's, not the folder of
    // this library. A directory with this name doesn't count as the file.
    const QString file = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("traducaodevexpress.ini"));
    localizerActive_ = QFileInfo(file).isFile();
    localizerLanguage_ = localizerActive_ ? 1 : 0;
}

QString TDataModule_Library::ownLogin(const QStringList& params) {
    static int logins = 0;
    const ConnectionSettings settings = ownLoginSettings(params);
    // Qt keeps connections by name, and opening one under a name in use would replace the earlier
    // one. The counter gives "extrato-module-login-1", then "extrato-module-login-2"; a failed
    // login uses up its number too.
    const QString name = QStringLiteral("extrato-module-login-%1").arg(++logins);
    try {
        HostDatabase::open(settings, name);
    } catch (...) {
        // The name may already be registered when opening fails, so it is taken out of Qt's list
        // before the error goes on to the caller.
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    // Kept only after a successful open, for `Database1AfterConnect` to pick up.
    rolePassword_ = settings.rolePassword();
    return name;
}

void TDataModule_Library::Database1AfterConnect(Database& database) {
    // Taken and emptied in one step, before a call can throw, so the password doesn't stay in the
    // object and a later connection without one skips the role step.
    const QString password = std::exchange(rolePassword_, QString());
    const Dialect& dialect = database.dialect();
    if (!password.isEmpty()) {
        // The role's password is an installation setting; it travels as a bound value.
        Query role(database);
        // The role name is a fixed SQL literal with its own quotes, while the password has only
        // its placeholder in the text.
        role.SQL().SetText(
            dialect.callProcedure(QStringLiteral("KORVA.HABILITA_ROLE"),
                                  {QStringLiteral("'KORVA_USER'"), QStringLiteral(":SENHA")}));
        role.ParamByName(QStringLiteral("SENHA")).SetAsString(password);
        role.ExecSQL();
    }
    Query nls(database);
    nls.SQL().SetText(dialect.callProcedure(QStringLiteral("KORVA.SET_NLS_PARAMETERS")));
    nls.ExecSQL();

    bool ok = false;
    // Text that is no number, empty text included, selects company 1; " 3 " is trimmed and gives
    // 3.
    double company = database.Param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        company = 1;
    Query empresa(database);
    empresa.SQL().SetText(dialect.callProcedure(QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"),
                                                {QStringLiteral(":EMPRESA")}));
    empresa.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(company);
    empresa.ExecSQL();
}

// Reads the session parameters left in the table and removes them, so a second call returns an
// empty string unless new rows were written. Each row becomes one "name=value" line, the form that
// `paramValue` splits again.
QString TDataModule_Library::CarregaParametrosSessao() {
    // The asterisks are ordinary characters of the prefix, compared as they are.
    Query session(Database1);
    // The prefix has five characters, hence SUBSTR(NAME, 1, 5). N_VALUE sets the order of the
    // lines, and rows without it come last.
    session.SQL().SetText(QStringLiteral("SELECT NAME, C_VALUE FROM KORVA.KORVA_SESSION\n"
                                         "WHERE SUBSTR(NAME, 1, 5) = '*BDE*'\n"
                                         "ORDER BY N_VALUE NULLS LAST"));
    session.AddField(QStringLiteral("NAME"), FieldType::String);
    session.AddField(QStringLiteral("C_VALUE"), FieldType::String);
    session.Open();
    QStringList lines;
    for (session.First(); !session.Eof(); session.Next()) {
        QString name = session.FieldByName(QStringLiteral("NAME")).AsString();
        // "*BDE*SERVER NAME" with the value "db1" becomes "SERVER NAME=db1".
        name.remove(QStringLiteral("*BDE*"));
        lines << name + u'=' + session.FieldByName(QStringLiteral("C_VALUE")).AsString();
    }
    session.Close();

    // Deleted only after every row has been read; the condition must stay the same as in the
    // SELECT, or rows would be left behind or lost unread.
    Query remove(Database1);
    remove.SQL().SetText(QStringLiteral("DELETE FROM KORVA.KORVA_SESSION\n"
                                        "WHERE SUBSTR(NAME, 1, 5) = '*BDE*'"));
    remove.ExecSQL();
    return lines.join(u'\n');
}

// Calls the same procedure as `Database1AfterConnect`, but sends the code as given, without a
// default of 1.
void TDataModule_Library::SetEmpresa(double codigo) {
    Query empresa(Database1);
    empresa.SQL().SetText(Database1.dialect().callProcedure(
        QStringLiteral("KORVA.PKG_KORVA.SET_EMPRESA"), {QStringLiteral(":EMPRESA")}));
    empresa.ParamByName(QStringLiteral("EMPRESA")).SetAsFloat(codigo);
    empresa.ExecSQL();
}

// ------------------------------------------------------------------ shared helpers

QDateTime DataServidor() {
    // The server is asked on each call and nothing is cached, so two calls within one operation
    // may give different times. A caller that needs one moment throughout should keep the result.
    Query query(Data_Base());
    query.SQL().SetText(QStringLiteral("SELECT ") + Data_Base().dialect().serverNow() +
                        QStringLiteral(" AS AGORA FROM DUAL"));
    query.AddField(QStringLiteral("AGORA"), FieldType::DateTime);
    query.Open();
    return query.FieldByName(QStringLiteral("AGORA")).AsDateTime();
}

QString UsuarioAtual() {
    // The name comes from the database session, not from the USER NAME parameter, which need not
    // be set.
    Query query(Data_Base());
    query.SQL().SetText(QStringLiteral("SELECT ") + Data_Base().dialect().sessionUser() +
                        QStringLiteral(" AS USUARIO FROM DUAL"));
    query.AddField(QStringLiteral("USUARIO"), FieldType::String);
    query.Open();
    return query.FieldByName(QStringLiteral("USUARIO")).AsString();
}

int EmpresaAtual() {
    // No copy of the company is kept in the module: the package function answers each time.
    Query query(Data_Base());
    query.SQL().SetText(
        QStringLiteral("SELECT ") +
        Data_Base().dialect().routine(QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA")) +
        QStringLiteral(" AS EMPRESA FROM DUAL"));
    query.AddField(QStringLiteral("EMPRESA"), FieldType::Integer);
    query.Open();
    return int(query.FieldByName(QStringLiteral("EMPRESA")).AsInteger());
}

// Zero or a negative code stands for all companies and needs no query. A code that finds no row
// gives an empty string, since `firstValue` returns a null QVariant.
QString NomeEmpresa(double codigo) {
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    Query query(Data_Base());
    query.SQL().SetText(QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA\n"
                                       "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    query.AddField(QStringLiteral("RAZAO_SOCIAL"), FieldType::String);
    query.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigo);
    return firstValue(query).toString().toUpper();
}

// Gives nullopt alike for no row, an empty column, a picture Qt can't decode and a failed query,
// so the caller has a single case to handle.
std::optional<QImage> LogotipoEmpresa() {
    try {
        Query query(Data_Base());
        query.SQL().SetText(
            QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA\nWHERE CODIGO_EMPRESA = ") +
            Data_Base().dialect().routine(QStringLiteral("KORVA.PKG_KORVA.GET_EMPRESA")));
        query.AddField(QStringLiteral("LOGOTIPO"), FieldType::Blob);
        const QByteArray picture = firstValue(query).toByteArray();
        if (picture.isEmpty())
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(picture))
            return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt; // a report without its logo is still a report
    }
}

// Table and column names can't be bound as parameters, so they are checked before they are pasted
// into SQL. "KORVA.CONFIG_KORVA" passes; "1A", ".A", "A B" and an empty name throw. An accented
// first letter passes `isLetter` but is refused by `isIdentifierChar`.
void checkIdentifier(const QString& name) {
    const bool plain = !name.isEmpty() && (name.front().isLetter() || name.front() == u'_') &&
                       std::all_of(name.begin(), name.end(), isIdentifierChar);
    if (!plain)
        throw Error(QStringLiteral("Nome inválido para o banco de dados: \"%1\"").arg(name));
}

// The column is chosen by the caller and the query has no WHERE: the value comes from the first
// row, or is null when the table is empty.
QVariant LeConfiguracao(const QString& coluna) {
    checkIdentifier(coluna);
    Query query(Data_Base());
    query.SQL().SetText(QStringLiteral("SELECT ") + coluna +
                        QStringLiteral(" FROM KORVA.CONFIG_KORVA"));
    return firstValue(query);
}

QVariant BuscaValor(const QString& tabela, const QString& resultado, const QString& chave,
                    const QVariant& valor, const QString& condicao) {
    // These three names become part of the SQL text, while the key's value is bound below.
    checkIdentifier(tabela);
    checkIdentifier(resultado);
    checkIdentifier(chave);
    // Plain text search: the marks are refused even inside a quoted literal, so a condition such
    // as X = 'A--B' throws.
    if (condicao.contains(u';') || condicao.contains(QLatin1String("--")) ||
        condicao.contains(QLatin1String("/*")))
        throw Error(
            QStringLiteral("Condição inválida para o banco de dados: \"%1\"").arg(condicao));
    Query query(Data_Base());
    query.SQL().Add(QStringLiteral("SELECT ") + resultado + QStringLiteral(" FROM ") + tabela +
                    QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :1"));
    // The parentheses keep an OR in the condition from undoing the key test: "A = 1 OR B = 2" must
    // hold together with the key, not instead of it.
    if (!condicao.isEmpty())
        query.SQL().Add(QStringLiteral("AND (") + condicao + u')');
    // The key travels as text, as the server's own text form of the value.
    QString key;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 becomes "0.3", where
        // seventeen would give "0.30000000000000004". The text uses a dot whatever the user's
        // locale.
        key = QString::number(valor.toDouble(), 'g', 15);
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // The field type tells the dialect whether the value is a bare date or one with a time.
        key = Data_Base()
                  .dialect()
                  .toServer(valor, valor.typeId() == QMetaType::QDate ? FieldType::Date
                                                                      : FieldType::DateTime)
                  .toString();
        break;
    default:
        key = valor.toString();
    }
    // The parameter is named by the digit in ":1", so it is looked up as "1".
    query.ParamByName(QStringLiteral("1")).SetAsString(key);
    return firstValue(query);
}

// Whatever goes wrong while reading the sequence reaches the caller as one message with the
// sequence's name, except an Abort, which passes through unchanged.
double ProximoSequencial(const QString& sequencia) {
    const QString name = sequencia.trimmed();
    try {
        Query query(Data_Base());
        query.SQL().SetText(QStringLiteral("SELECT ") + Data_Base().dialect().nextValue(name) +
                            QStringLiteral(" AS SEQUENCIAL FROM DUAL"));
        query.AddField(QStringLiteral("SEQUENCIAL"), FieldType::Float);
        query.Open();
        // The empty Error never reaches the caller: the last handler below replaces it with the
        // message that names the sequence.
        if (query.IsEmpty() || query.FieldByName(QStringLiteral("SEQUENCIAL")).IsNull())
            throw Error(QString());
        return query.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const Abort&) {
        throw;
    } catch (...) {
        throw Error(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

// Removes the whole set of values stored under this key, however many `InsereClausulaIn` added.
// The two functions don't call each other, so clearing a key before filling it anew is up to the
// caller.
void ExcluiClausulaIn(int chave) {
    Query query(Data_Base());
    query.SQL().SetText(QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE"));
    query.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    query.ExecSQL();
}

// Stores one value per row, in the column that fits its type: 7 goes to NUMERO, a QDate or
// QDateTime to DATA, "7" as a QString to CARACTER. The value's type decides, not its content.
void InsereClausulaIn(int chave, const QVariant& valor) {
    QString column;
    FieldType type = FieldType::Unknown;
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Float:
    case QMetaType::Double:
        column = QStringLiteral("NUMERO");
        type = FieldType::Float;
        break;
    case QMetaType::QDate:
        column = QStringLiteral("DATA");
        type = FieldType::Date;
        break;
    case QMetaType::QDateTime:
        column = QStringLiteral("DATA");
        type = FieldType::DateTime;
        break;
    case QMetaType::QString:
    case QMetaType::QChar:
        column = QStringLiteral("CARACTER");
        type = FieldType::String;
        break;
    default:
        // An unlisted type, such as a bool or an invalid QVariant, stops here, before any query
        // exists; the second switch therefore never meets FieldType::Unknown.
        throw Error(QStringLiteral("Tipo de dado inválido!"));
    }
    Query query(Data_Base());
    // The column name is one of the three literals above, so it can join the text without
    // `checkIdentifier`.
    query.SQL().SetText(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, ") + column +
                        QStringLiteral(") VALUES (:CHAVE, :VALOR)"));
    query.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
    Param& value = query.ParamByName(QStringLiteral("VALOR"));
    switch (type) {
    case FieldType::Float:
        value.SetAsFloat(valor.toDouble());
        break;
    case FieldType::Date:
        value.SetAsDate(valor.toDate());
        break;
    case FieldType::DateTime:
        value.SetAsDateTime(valor.toDateTime());
        break;
    // Only FieldType::String is left for this branch; a QChar is stored as a text of one
    // character.
    default:
        value.SetAsString(valor.toString());
    }
    query.ExecSQL();
}

// Tells whether the current record holds something to save, judged by the dataset's state. A null
// or closed query counts as unchanged.
bool RegistroAlterado(const Query* query) {
    if (!query || !query->Active())
        return false;
    const DataSetState state = query->State();
    // A new record can be under way in a dataset that has no rows, so Insert goes on to the
    // fields.
    if (query->IsEmpty() && state != DataSetState::Insert)
        return false;
    for (int i = 0; i < query->FieldCount(); ++i) {
        const Field& field = query->Fields(i);
        // A calculated field is skipped, so a change in it alone doesn't make the record changed.
        if (field.Kind() == FieldKind::Calculated)
            continue;
        bool changed = false;
        // Blobs rely on their modified flag in every state and are never compared by content.
        // Other fields are looked at only in Edit and Insert, so in any further state a blob alone
        // can give true.
        if (field.DataType() == FieldType::Blob)
            changed = field.Modified();
        else if (state == DataSetState::Edit)
            changed = Value::toText(field.Value(), field.DataType()) !=
                      Value::toText(field.OldValue(), field.DataType());
        else if (state == DataSetState::Insert)
            changed = !field.IsNull();
        if (changed)
            return true;
    }
    return false;
}

namespace {

bool isRadioGroup(const QWidget* widget) {
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    if (!group)
        return false;
    // Direct children only: a plain group box that merely contains another box with radio buttons
    // is no radio group itself.
    const QList<QRadioButton*> buttons =
        group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    return !buttons.isEmpty();
}

// Applies the rule to one control; false when it is no control of the list (a container
// or another editor), which is then left as it is.
bool habilitaControle(QWidget* control, bool enable) {
    // Read-only instead of disabled, so the text can still be selected and copied. The enabled
    // state isn't touched here.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setReadOnly(!enable);
        return true;
    }
    // A radio button is left out because its group box is switched as a whole, which in Qt
    // disables the buttons inside it. A numeric spin box isn't listed either and keeps its state.
    const bool listed =
        qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
        (qobject_cast<QAbstractButton*>(control) && !qobject_cast<QRadioButton*>(control)) ||
        isRadioGroup(control) || qobject_cast<QDateTimeEdit*>(control) ||
        qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractItemView*>(control);
    if (listed)
        control->setEnabled(enable);
    return listed;
}

// These widgets can have children that are their own working parts, such as the line edit of an
// editable combo box or the viewport of a list. `HabilitaControles` doesn't descend into them, or
// it would set those parts one by one.
bool isCompoundControl(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QAbstractScrollArea*>(control) ||
           qobject_cast<const QAbstractButton*>(control);
}

} // namespace

void HabilitaControles(QWidget* container, bool enable) {
    if (!container)
        return;
    // One level at a time, so that each child can be tested before its own children are reached; a
    // recursive search would also return the inner parts of compound controls.
    const QList<QWidget*> controls =
        container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control->isWindow())
            continue; // a screen of its own, not a control of this one
        // Containers are entered first and then offered to `habilitaControle` themselves, which
        // switches a radio group and leaves an ordinary panel as it is.
        if (!isCompoundControl(control) && !control->findChildren<QWidget*>().isEmpty())
            HabilitaControles(control, enable);
        habilitaControle(control, enable);
    }
}

// Unlike the ?: operator, a call evaluates both values beforehand, so neither argument may depend
// on the condition to be valid. An invalid condition counts as false.
QVariant IIf(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) {
    return condicao.toBool() ? seVerdadeiro : seFalso;
}

// -------------------------------------------------------------------- text helpers

QString TiraEspacosInicio(const QString& texto) {
    qsizetype start = 0;
    // Only the blank itself is removed: tabs and line breaks stay, which QString::trimmed would
    // take away.
    while (start < texto.size() && texto[start] == u' ')
        ++start;
    return texto.mid(start);
}

// The test of `end` comes first, so a text of blanks alone ends at zero and gives an empty string.
QString TiraEspacosFim(const QString& texto) {
    qsizetype end = texto.size();
    while (end > 0 && texto[end - 1] == u' ')
        --end;
    return texto.left(end);
}

QString TiraEspacos(const QString& texto) {
    return TiraEspacosInicio(TiraEspacosFim(texto));
}

// Zero and negative counts give an empty string; `ZerosEsquerda` relies on this when the text is
// already wider than the field.
QString ReplicaCaractere(QChar caractere, int quantidade) {
    return quantidade <= 0 ? QString() : QString(quantidade, caractere);
}

// "42" with a width of 5 becomes "00042"; "123456" gets no zeros and isn't cut.
QString ZerosEsquerda(const QString& texto, int largura) {
    return ReplicaCaractere(u'0', largura - int(texto.size())) + TiraEspacos(texto);
}

// Replaces every occurrence, with case respected, in a copy; one character stands for one, so the
// length stays the same.
QString TrocaCaractere(const QString& texto, QChar de, QChar para) {
    QString result = texto;
    result.replace(de, para);
    return result;
}
