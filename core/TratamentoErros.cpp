/*
 * Turns exceptions into message boxes in Portuguese. Database failures come in through
 * TrataErroBanco; other exceptions go from trataExcecaoGlobal to the handler that
 * InstalaTratamentoExcecao creates, which picks a path by exception type. Both ways recognise an
 * error mostly by fragments of its text, so the wording of the engine and of the data layer is
 * part of the contract here. Names are then cut out of the message by position. State kept between
 * calls is the handler, a reconnecting flag and two callbacks, for a one-off read and for
 * reconnecting; while a callback is unset, its step is skipped.
 */
#include "core/TratamentoErros.h"

#include "core/Encerramento.h"
#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/data/DataErrors.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kvo {

namespace {

LeituraAvulsa &leituraAvulsa()
{
    // A local static is built on the first call, so the callback can be set or tested at any
    // moment of start-up without depending on the order in which globals are initialised. It
    // starts empty. reconexao() below works the same way.
    static LeituraAvulsa l;
    return l;
}

std::function<void()> &reconexao()
{
    static std::function<void()> r;
    return r;
}

TfrmAppException *handler = nullptr;
// True while the reconnect callback runs. It stops a connection failure reported from inside that
// callback from starting another reconnect.
bool reconectando = false;

void caixaErro(const QString &texto)
{
    MessageRequest r;
    r.caption = QStringLiteral("Erro");
    r.text = texto;
    r.icon = MessageIcon::Error;
    r.ownedByApplication = false;
    messageService().show(r);
}

void caixaAviso(const QString &texto)
{
    MessageRequest r;
    r.caption = QStringLiteral("Atenção");
    r.text = texto;
    r.icon = MessageIcon::Warning;
    messageService().show(r);
}

void caixaInformacao(const QString &texto, const QString &titulo = QStringLiteral("Atenção"))
{
    MessageRequest r;
    r.caption = titulo;
    r.text = texto;
    r.icon = MessageIcon::Information;
    messageService().show(r);
}

// Runs while another error is being handled, so it must not raise one of its own: no reader set,
// or any exception from it, gives nullopt. Callers take nullopt as "could not ask" and fall back
// to a more general message.
std::optional<QVariantList> leAvulso(const QString &sql, const data::Params &parametros)
{
    if (!leituraAvulsa())
        return std::nullopt;
    try {
        return leituraAvulsa()(sql, parametros);
    } catch (...) {
        return std::nullopt;
    }
}

// Gives an empty text for a failed read, for a row with too few columns and for a null value
// alike, so callers can compare the result directly without testing each case.
QString coluna(const std::optional<QVariantList> &linha, int indice)
{
    if (!linha || linha->size() <= indice)
        return QString();
    return linha->at(indice).toString();
}

// Database messages reach us with their lines joined by " - " (the driver's
// way) or by line feeds; both end a name.
qsizetype fimDaLinha(const QString &m, qsizetype de)
{
    qsizetype lf = m.indexOf(u'\n', de);
    const qsizetype traco = m.indexOf(QStringLiteral(" - "), de);
    if (traco >= 0 && (lf < 0 || traco < lf))
        lf = traco;
    return lf < 0 ? m.size() : lf;
}

// Start of the name that follows `padrao` (found at `i` in the upper-case
// text) on the message's next line.
qsizetype inicioDoNome(const QString &m, qsizetype i, qsizetype tamanho)
{
    // Both results are 0-based. With the driver's " - " three characters are skipped; otherwise
    // one is, the line feed. "Table unknown - CLIENTES" gives 0 + 13 + 3 = 16. When the message
    // ends at the pattern, the result lies past the end of the text.
    const qsizetype apos = i + tamanho;
    if (m.mid(apos, 3) == u" - ")
        return apos + 3;
    return apos + 1;
}

// Delphi-style Copy(s, index1, count): 1-based, clipped to the text.
QString copia(const QString &s, qsizetype indice1, qsizetype quantos)
{
    // An index below 1 is raised to 1 without shortening the count. A count of zero or less gives
    // an empty text, and the callers rely on that: their counts come from subtracting positions
    // and turn negative when a marker is absent.
    if (indice1 < 1)
        indice1 = 1;
    if (quantos <= 0 || indice1 > s.size())
        return QString();
    return s.mid(indice1 - 1, quantos);
}

// Position as Delphi's Pos gives it: 1-based, 0 when absent.
qsizetype pos(const QString &agulha, const QString &s)
{
    // indexOf gives -1 for an absent text, so adding 1 yields both the 1-based position and the 0
    // for "not found".
    return s.indexOf(agulha) + 1;
}

const QString atualizeEstrutura = QStringLiteral("Atualize a estrutura dos arquivos!!!");

// A lost link to the server in Portuguese: the engine's network text
// ("Unable to complete network request to host ...") stays out.
QString conexaoPerdida(const QString &m)
{
    static const QRegularExpression servidor(QStringLiteral("host \"([^\"]*)\""));
    // The pattern takes what stands between the quotes after "host": host "srv01" gives srv01,
    // shown in brackets. Without a match captured(1) is empty and the sentence is built without
    // the brackets.
    const QString host = servidor.match(m).captured(1);
    return QStringLiteral("A conexão com o servidor do banco de dados") +
           (host.isEmpty() ? QString() : QStringLiteral(" (") + host + u')') + QStringLiteral(" foi perdida.");
}

// Expects text already put in capitals; the comparison is case-sensitive, so the original message
// would not match.
bool ehConexaoPerdida(const QString &maiusculas)
{
    return maiusculas.contains(QStringLiteral("UNABLE TO COMPLETE NETWORK REQUEST"));
}

// The user is told first, and the reconnect starts once that call returns. The test of the flag
// comes after the box, so a failure raised during a reconnect is still shown but goes no further.
void falhaDeConexao(const QString &m)
{
    caixaInformacao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r") + conexaoPerdida(m));
    if (!reconexao() || reconectando)
        return;
    // One reconnect per failure; when it fails too, that failure is shown
    // once and no further reconnect is tried from it.
    reconectando = true;
    try {
        reconexao()();
    } catch (const std::exception &e) {
        caixaInformacao(QStringLiteral("O seguinte erro ocorreu...\rErro:") + QString::fromUtf8(e.what()));
    }
    reconectando = false;
}

void mensagemDeFaixa(const QString &m)
{
    // Positions are 1-based. For "150 is not a valid value for field 'PercConsumo'. The allowed
    // range is 0 to 100", a is 5 and the text before it gives 150. The marker has 30 characters,
    // then a blank and a quote, so the name starts at a + 32; it ends at b - 4, before the quote,
    // the full stop and the blank.
    const qsizetype a = pos(QStringLiteral("is not a valid value for field"), m);
    const qsizetype b = pos(QStringLiteral("The allowed range is"), m);
    // The search for "to" starts after the 20 characters of "The allowed range is", so a "to"
    // earlier in the message, such as inside a field name, is not taken for the separator. The
    // limits are what stands on each side of it, 0 and 100 in the example. If either marker is
    // absent, t is 0 and both limits stay empty.
    const qsizetype t = b > 0 ? m.indexOf(QStringLiteral("to"), b - 1 + 20) + 1 : 0;
    const QString valor = copia(m, 1, a - 1).trimmed();
    QString campo = copia(m, a + 32, (b - 4) - (a + 32) + 1).trimmed();
    const QString de = t > 0 ? copia(m, b + 20, t - (b + 20)).trimmed() : QString();
    const QString ate = t > 0 ? m.mid(t - 1 + 2).trimmed() : QString();
    if (campo == u"PercConsumo")
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == u"PercPerda")
        campo = QStringLiteral("Percentual da Perda");
    caixaInformacao(
        QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") +
        campo + QStringLiteral(">  deve estar entre  <") + de + QStringLiteral(">  e  <") + ate + QStringLiteral("%>"));
}

// The tests form one chain and the first match wins, so their order matters: exact texts and
// narrow fragments must stay ahead of wider ones that would also match. Most tests are
// case-sensitive against the original message; the capitals in u serve just a few. A text that
// nothing recognises is shown as it came, and an empty one shows nothing.
void erroDeDataSet(const QString &m)
{
    const QString u = Maiusculas(m);
    const qsizetype pField = pos(QStringLiteral("Field"), m);
    // Call it only when pField is above 0. For "CLIENTES: Field 'NOME' not found", pField is 11,
    // so the name starts at 18, and the quote that follows it ends the name. Without a closing
    // quote the rest of the message is taken.
    auto nomeDoCampo = [&]() {
        // After "Field", a blank and the opening quote, up to the next quote.
        const qsizetype inicio = pField + 5 + 2;
        const qsizetype fim = m.indexOf(u'\'', inicio - 1);
        return fim < 0 ? m.mid(inicio - 1) : m.mid(inicio - 1, fim - (inicio - 1));
    };
    if (pField > 0 && u.contains(QStringLiteral("NOT FOUND"))) {
        // Drops the colon and the blank before "Field": with pField at 11, the first 8 characters
        // are CLIENTES. A message that starts with "Field" gives a negative count and so an empty
        // table name.
        const QString dataset = copia(m, 1, pField - 3);
        caixaInformacao(
            QStringLiteral("O Campo \"") + nomeDoCampo() + QStringLiteral("\" não foi encontrado na tabela ") +
                dataset + QStringLiteral("!! ") + u'\r' + atualizeEstrutura + u'\r' +
                QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                               "Dados\" !!!") +
                u'\r' + u'\r' +
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Morvix\"-\"MORVIX\" "
                               "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
            QStringLiteral("ERRO DE ESTRUTURA"));
    } else if (pField > 0 && u.contains(QStringLiteral("IS NOT OF THE EXPECTED TYPE"))) {
        caixaInformacao(QStringLiteral("O Tipo do Campo \"") + nomeDoCampo() +
                            QStringLiteral("\" foi modificado !!  ") + u'\r' + atualizeEstrutura + u'\r' +
                            QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de "
                                           "Dados\" - \"Correção da Estrutura\"!!!") +
                            u'\r' + u'\r' +
                            QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Morvix\" pela "
                                           "internet no site."),
                        QStringLiteral("ERRO DE ESTRUTURA"));
    } else if (m == u"Key violation") {
        caixaAviso(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));
    } else if (m == u"Master has detail records. Cannot delete or modify.") {
        caixaInformacao(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                       "cadastro(s).\r\rVerifique e tente novamente..."));
    } else if (m.contains(QStringLiteral("a valid date"))) {
        // This also catches "is not a valid date and time", because it is tested before the time
        // message further down.
        caixaInformacao(QStringLiteral("Data inválida, favor redigitá-la."));
    } else if (m.contains(QStringLiteral("must have a value"))) {
        const qsizetype p = pos(QStringLiteral("must have a value"), m);
        // Starting at 7 keeps the quotes around the name. In "Field 'NOME' must have a value" p is
        // 14, so 6 characters are copied: 'NOME' with both quotes.
        caixaInformacao(QStringLiteral("O Campo ") + copia(m, 7, p - 8) + QStringLiteral(" deve ser preenchido!!"));
    } else if (m.contains(QStringLiteral("Record locked by another user"))) {
        caixaInformacao(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                       "Verifique, ou tente mais tarde."));
    } else if (m == u"Record/Key deleted") {
        caixaInformacao(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    } else if (m.contains(QStringLiteral("Field value required"))) {
        const qsizetype p = pos(QStringLiteral("Field:"), m);
        caixaInformacao(QStringLiteral("O Campo ") + copia(m, p + 7, p + 27) +
                        QStringLiteral(" deve ser preenchido!!"));
    } else if (m == u"Cannot perform this operation on a closed dataset") {
        caixaInformacao(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    } else if (m.contains(QStringLiteral("There is no default printer currently selected"))) {
        caixaInformacao(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    } else if (m.contains(QStringLiteral("Table does not exist"))) {
        const qsizetype p = pos(QStringLiteral("File:"), m);
        // Skips "File:" and the blank after it. The count is deliberately larger than what
        // remains, since copia clips it to the end of the text.
        caixaInformacao(QStringLiteral("O Arquivo não existe. -> ") + copia(m, p + 6, m.size()));
    } else if (m.contains(QStringLiteral("Dataset not in edit or insert mode"))) {
        caixaInformacao(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    } else if (m.contains(QStringLiteral("Cannot focus a disable"))) {
        caixaInformacao(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    } else if (m.contains(QStringLiteral("empty dataset"))) {
        caixaInformacao(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    } else if (m.contains(QStringLiteral("Circular datalinks are not"))) {
        caixaInformacao(QStringLiteral("Ocorreu um Circular Datalink!!"));
    } else if (m.contains(QStringLiteral("is not a valid integer value"))) {
        // Copies what was typed, with its quotes: in "'12a' is not a valid integer value" the
        // fragment " is not" is at 6, so the first 5 characters are taken.
        caixaInformacao(QStringLiteral("Número inválido: ") + copia(m, 1, pos(QStringLiteral(" is not"), m) - 1) +
                        QStringLiteral(" não é um número inteiro. Digite apenas algarismos."));
    } else if (m.contains(QStringLiteral("is not a valid time"))) {
        caixaInformacao(QStringLiteral("Hora inválida, favor redigitá-la."));
    } else if (m.contains(QStringLiteral("is not a valid floating point"))) {
        caixaInformacao(QStringLiteral("Número inválido favor redigitá-lo!"));
    } else if (m.contains(QStringLiteral("Key violation"))) {
        caixaInformacao(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + m);
    } else if (m.contains(QStringLiteral("Invalid input value."))) {
        caixaInformacao(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para "
                                       "retornar o conteúdo anterior"));
    } else if (m.contains(QStringLiteral("is not a valid value for field"))) {
        mensagemDeFaixa(m);
    } else if (u.contains(QStringLiteral("UNABLE TO COMPLETE"))) {
        falhaDeConexao(m);
    } else if (!m.isEmpty()) {
        caixaInformacao(m);
    }
}

void outroErro(const QString &m)
{
    const QString u = Maiusculas(m);
    if (u.contains(QStringLiteral("TABLE UNKNOWN"))) {
        // The table's name is on the line after "Table unknown" (the 15th
        // character of a message that starts with it).
        const qsizetype inicio = inicioDoNome(m, u.indexOf(QStringLiteral("TABLE UNKNOWN")), 13);
        const QString tabela = m.mid(inicio, fimDaLinha(m, inicio) - inicio);
        caixaInformacao(
            QStringLiteral("A Tabela \"") + tabela + QStringLiteral("\" não foi encontrada no banco de dados !! ") +
                u'\r' + atualizeEstrutura + u'\r' +
                QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                               "Dados\" !!!") +
                u'\r' + u'\r' +
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Morvix\"-\"MORVIX\" "
                               "pelo atualizador automático ou pela internet no site. "),
            QStringLiteral("ERRO DE ESTRUTURA"));
    } else if (u.contains(QStringLiteral("COLUMN UNKNOWN"))) {
        const qsizetype inicio = inicioDoNome(m, u.indexOf(QStringLiteral("UNKNOWN")), 7);
        const qsizetype fim = std::min(fimDaLinha(m, inicio), inicio + 19999);
        // When the message ends at "unknown", inicio is past the end and the name is left empty.
        const QString coluna = inicio < m.size() ? m.mid(inicio, fim - inicio) : QString();
        caixaInformacao(
            QStringLiteral("O Campo \"") + coluna + QStringLiteral("\" não foi encontrado na tabela !! ") + u'\r' +
                atualizeEstrutura + u'\r' +
                QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de "
                               "Dados\" !!!") +
                u'\r' + u'\r' +
                QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Morvix\"-\"MORVIX\" "
                               "através do módulo \"atualizador automático via internet\" ou pelo site."),
            QStringLiteral("ERRO DE ESTRUTURA"));
    } else if (u.contains(QStringLiteral("UNABLE TO COMPLETE"))) {
        falhaDeConexao(m);
    } else {
        caixaInformacao(QStringLiteral("O seguinte erro ocorreu...\rErro:") + m);
    }
}

} // namespace

// Starts with a line feed and includes the closing quote. With posicao at the F of "FK_ITENS" in a
// longer message, the result is FK_ITENS followed by its quote; without a later quote, the rest of
// the text is taken.
QString ExtraiTrechoErro(qsizetype posicao, const QString &texto)
{
    const qsizetype aspas = texto.indexOf(u'"', posicao);
    return u'\n' + (aspas < 0 ? texto.mid(posicao) : texto.mid(posicao, aspas - posicao + 1));
}

void defineLeituraAvulsa(LeituraAvulsa leitura)
{
    leituraAvulsa() = std::move(leitura);
}

void defineReconexao(std::function<void()> reconecta)
{
    reconexao() = std::move(reconecta);
}

// The tests are independent, not a chain: a text that matches several of them shows a box for
// each. The final box appears when none has set tratado. The result is true on every path, so it
// says that the user was told, not that the error was recognised.
bool TrataErroBanco(const QString &texto)
{
    const QString u = Maiusculas(texto);
    bool tratado = false;

    // All four fragments must be present before the parameters are read. The second read is made
    // only if the first one worked, and the explanation appears when RECEITA_DETALHE is N or ME,
    // or CTA_PAG_DESCO is N. Otherwise the text goes on to the general tests below.
    if (u.contains(QStringLiteral("UNQ1_DESCON_DETALHE")) && u.contains(QStringLiteral("_RECEIT_DESCON_DETALHE")) &&
        u.contains(QStringLiteral("_DESCSUB")) && u.contains(QStringLiteral("_SUBORD"))) {
        const QString sql =
            QStringLiteral("SELECT A.VALOR FROM CONFIG_QIRA A WHERE A.MODULO = :MODULO AND A.PARAMETRO = :PARAMETRO");
        auto parametro = [](const QString &nome) {
            return data::Params{{QStringLiteral("MODULO"), QStringLiteral("CONTAS")},
                                {QStringLiteral("PARAMETRO"), nome}};
        };
        const auto r = leAvulso(sql, parametro(QStringLiteral("RECEITA_DETALHE")));
        const auto p = r ? leAvulso(sql, parametro(QStringLiteral("CTA_PAG_DESCO"))) : std::nullopt;
        if (r && p) {
            const QString vr = coluna(r, 0).trimmed();
            const QString vp = coluna(p, 0).trimmed();
            if (vr == u"N" || vr == u"ME" || vp == u"N") {
                caixaAviso(
                    QStringLiteral(
                        "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                        "Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto pelo "
                        "Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente "
                        "igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente "
                        "do Detalhamento da Conta Corrente possuir data de encerramento. \r\rDescrição do "
                        "problema: \r") +
                    texto);
                tratado = true;
            }
        }
    }
    if (const qsizetype i = u.indexOf(QStringLiteral("VALOR_MENOR_ANULADO")); i >= 0) {
        caixaErro(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                                 "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
                  ExtraiTrechoErro(i, texto));
        tratado = true;
    }
    if (const qsizetype i = u.indexOf(QStringLiteral("FK_")); i >= 0) {
        caixaErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                                 "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
                  ExtraiTrechoErro(i, texto));
        tratado = true;
    }
    if (u.contains(QStringLiteral("UNIQUE INDEX")) || u.contains(QStringLiteral("PK_"))) {
        caixaErro(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                                 "cancelada.\r") +
                  u);
        tratado = true;
    }
    if (u.contains(QStringLiteral("MUST HAVE A VALUE"))) {
        caixaErro(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
        tratado = true;
    }
    if (u.contains(QStringLiteral("COLUMN UNKNOWN"))) {
        caixaErro(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                                 "Atualização do MORVIX...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                                 "Anterior\r\rErro Campo Não Encontrado:") +
                  u);
        tratado = true;
    }
    // The accented letters stay in lower case among the capitals, so these texts match only while
    // Maiusculas leaves accented letters as they are. Changing that function means changing these
    // literals too.
    if (u.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        u.contains(QStringLiteral("FALHA CATASTRóFICA"))) {
        const auto linha = leAvulso(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"), {});
        // If CADCLI cannot be read, tratado stays as it was, so the general box at the end can
        // still show the error. When the row is read but BLOQBANCO is not S, the engine's text is
        // shown without naming who holds the block.
        if (linha) {
            if (coluna(linha, 0) == u"S")
                caixaErro(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                         "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                         "bloqueio: ") +
                          coluna(linha, 1) + u'\r' + QStringLiteral("Mensagem do usuário: ") + coluna(linha, 2) +
                          u'\r' + u'\r' + QStringLiteral("Erro:") + texto);
            else
                caixaErro(texto);
            tratado = true;
        }
    }
    if (!tratado)
        caixaErro(QStringLiteral("Ocorreram Problemas...\r") + (ehConexaoPerdida(u) ? conexaoPerdida(texto) : texto));
    return true;
}

namespace {

// Firebird's SQLCODEs, as the driver gives them: -913 a deadlock or an
// update conflict with another transaction's change of the same row; -902 a
// database the engine can no longer work on (corrupt, a failed consistency
// check, shut down).
constexpr int CodigoConflito = -913;
constexpr int CodigoBancoInutilizavel = -902;

// The native code arrives as text. Anything that is not a whole number, an empty text included,
// becomes 0, which equals neither of the constants above, so such an error is judged by its
// message.
qint64 codigoMotor(const data::DatabaseError &erro)
{
    bool ok = false;
    const qint64 c = erro.nativeCode().trimmed().toLongLong(&ok);
    return ok ? c : 0;
}

} // namespace

bool conflitoDeGravacao(const data::DatabaseError &erro)
{
    return codigoMotor(erro) == CodigoConflito;
}

// Tests what the error object tells before falling back on its text. A record changed since it was
// read comes first, recognised by the data layer's exact message; then a conflict, by code. Both
// return at once, so the text version does not show a second box for them.
bool TrataErroBanco(const data::DatabaseError &erro)
{
    if (erro.message() == data::messages::recordChanged()) {
        caixaAviso(QStringLiteral("O registro foi alterado por outro usuário depois de lido, e a sua alteração não foi "
                                  "gravada.\rFeche a janela e abra-a de novo para ver o valor atual."));
        return true;
    }
    if (conflitoDeGravacao(erro)) {
        caixaAviso(QStringLiteral("O registro está sendo alterado por outro usuário ao mesmo tempo, e a sua alteração "
                                  "não foi gravada.\rAs suas alterações continuam na tela: tente gravar de novo."));
        return true;
    }
    // The code alone does not settle it: with a lost connection the program is not ended, and the
    // error goes on to the text version, which can name the server. Otherwise the box comes before
    // encerraPrograma, so that the user can read the reason.
    if (codigoMotor(erro) == CodigoBancoInutilizavel && !erro.connectionLost()) {
        caixaAviso(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                                  "problema entre em contato com seu representante ou suporte técnico, informando o "
                                  "problema abaixo.\r\rDescrição do problema: \r") +
                   erro.message());
        encerraPrograma(1);
    }
    return TrataErroBanco(erro.message());
}

TfrmAppException::TfrmAppException(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("frmAppException"));
}

TfrmAppException *TfrmAppException::instancia()
{
    return handler;
}

// The type decides the path: data set errors go to the chain of known texts, conversion errors get
// a fixed sentence followed by the message, and the rest is searched for engine texts. The sender
// is not used.
void TfrmAppException::AppException(QObject *, const std::exception &e)
{
    const QString m = QString::fromUtf8(e.what());
    if (const auto *d = dynamic_cast<const data::DataSetError *>(&e)) {
        // An empty message is an operation a handler stopped on purpose.
        if (!d->message().isEmpty())
            erroDeDataSet(d->message());
    } else if (dynamic_cast<const ErroConversao *>(&e)) {
        caixaInformacao(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da "
                                       "faixa permitida! O seguinte Erro Ocorreu:") +
                        m);
    } else {
        outroErro(m);
    }
}

// Later calls keep the first handler. The application object becomes its parent and so owns it,
// which requires QCoreApplication to exist before this call; with no parent, nothing would delete
// the handler.
void InstalaTratamentoExcecao()
{
    if (!handler)
        handler = new TfrmAppException(QCoreApplication::instance());
}

bool tratamentoExcecaoInstalado()
{
    return handler != nullptr;
}

// False means that no handler is installed and nothing was shown, so the caller still has the
// exception to deal with. True means it was handed over, even when the handler kept silent over an
// empty data set message.
bool trataExcecaoGlobal(QObject *sender, const std::exception &e)
{
    if (!handler)
        return false;
    handler->AppException(sender, e);
    return true;
}

} // namespace kvo
