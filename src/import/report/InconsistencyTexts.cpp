#include "import/report/InconsistencyTexts.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>

namespace {

// What ImportSession::ValidaLinhasImportadas, VerificaExtratosExistentes and the kind
// labels of the inconsistency list write. Blanks are matched loosely: the endings of the
// bank-file layouts differ in their spacing.
const char* const kPatterns[] = {
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Arquivo Inválido! Código do Banco não Confere!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "Verificar se o banco informado no arquivo é o %1 - %2."),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "A Conta Corrente informada na tela é diferente da que está no arquivo "
                      "(%1)!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "Voltar na tela principal e informar a Conta Corrente correta."),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Agência não configurada no Sistema!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Cadastrar a Agência %1 no Cadastro de Agência."),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Conta Corrente não configurada no Sistema!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "Cadastrar a Conta Corrente %1 no Cadastro de Conta Corrente."),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Histórico Bancário não configurado no Sistema!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "Cadastrar o Histórico Bancário Correspondente de %1 no Cadastro de Bancos "
                      "na Guia Extrato Bancário, para o histórico %2 e Banco %3."),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Espécie de Movimento Inválida!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "A Espécie de Movimento encontrada para o histórico %1 é %2. Esta não "
                      "confere com a espécie %3 configurada no Sistema para o Histórico "
                      "Correspondente %4. É necessário reconfigurar!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Histórico Bancário de %1 não configurado no Sistema!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "Cadastrar o Histórico de %1 no Cadastro de Bancos na Guia Extrato "
                      "Bancário para o campo %2, para o histórico %3 e Banco %4."),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Já Existe Extrato Bancário para essa Data e Conta!"),
    QT_TRANSLATE_NOOP("InconsistencyTexts",
                      "Excluir o Extrato existente para a data %1 e Conta %2."),
    // the kinds of the list
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Banco"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Agência"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Conta"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Espécie de Movimento"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Histórico"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Saldo"),
    // the kinds of movement named inside the texts
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Débito"),
    QT_TRANSLATE_NOOP("InconsistencyTexts", "Crédito"),
};

struct Pattern {
    const char* source;
    QRegularExpression expression;
};

// "a %1 b." -> ^\s*a\s+(.*?)\s+b\.\s*$ : the parts are captured, blanks are any blanks.
QRegularExpression expressionOf(const QString& pattern) {
    static const QRegularExpression part(QStringLiteral("%(\\d)"));
    QString regex = QStringLiteral("^\\s*");
    qsizetype from = 0;
    const auto literal = [&regex](const QString& text) {
        for (const QString& word : text.split(QLatin1Char(' '))) {
            if (!regex.endsWith(QLatin1String("\\s*")) && !regex.endsWith(QLatin1String("^")))
                regex += QStringLiteral("\\s*");
            regex += QRegularExpression::escape(word);
        }
    };
    for (auto it = part.globalMatch(pattern); it.hasNext();) {
        const auto match = it.next();
        literal(pattern.mid(from, match.capturedStart() - from));
        regex += QStringLiteral("(.*?)");
        from = match.capturedEnd();
    }
    literal(pattern.mid(from));
    regex += QStringLiteral("\\s*$");
    return QRegularExpression(regex, QRegularExpression::DotMatchesEverythingOption);
}

const QList<Pattern>& patterns() {
    static const QList<Pattern> list = [] {
        QList<Pattern> built;
        for (const char* source : kPatterns)
            built.append({source, expressionOf(QString::fromUtf8(source))});
        return built;
    }();
    return list;
}

} // namespace

namespace InconsistencyTexts {

QString shown(const QString& stored) {
    // In Portuguese (no catalogue of ours installed) every text shows as it is stored:
    // the report's rows need not be matched against the patterns one by one.
    static const char* const probe = kPatterns[0];
    if (QCoreApplication::translate("InconsistencyTexts", probe) == QString::fromUtf8(probe))
        return stored;
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.expression.match(stored);
        if (!match.hasMatch())
            continue;
        QString text = QCoreApplication::translate("InconsistencyTexts", pattern.source);
        if (text == QString::fromUtf8(pattern.source))
            return stored; // no translation: the text as the session wrote it
        // A part may itself be a text of the list (the kind of movement, "Débito").
        for (int i = match.lastCapturedIndex(); i >= 1; --i)
            text.replace(QStringLiteral("%") + QString::number(i),
                         shown(match.captured(i).trimmed()));
        return text;
    }
    return stored;
}

} // namespace InconsistencyTexts
