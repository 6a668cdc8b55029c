/*
 * Builds the state a generation run works from and derives statement values and file numbers out
 * of it. montaContexto gathers the form's choices, the client record, the special client's key and
 * the journal lock, then sets the first pass through definePasse. That method moves the month and
 * its two dates together, and parametrosPadrao hands them to the statements as bound values.
 */
#include "filegen/ContextoGeracao.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/data/Connection.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/ConfiguracaoGerador.h"

namespace kvo::filegen {

bool TFiltroTela::marcado(QStringView arquivo) const
{
    // Only the argument is upper-cased, so the list's texts must already be upper-case to match. A
    // name that is not listed counts as unchecked.
    const QString nome = Maiusculas(arquivo);
    for (const ItemMarcado &i : _CheckTXT)
        if (i.texto == nome)
            return i.marcado;
    return false;
}

void ContextoGeracao::definePasse(int mesDoPasse)
{
    // Needs exercicio to be set beforehand. The check comes before the assignments, so a rejected
    // month leaves the previous pass intact.
    const int dia = UltimoDiaMes(mesDoPasse, exercicio);
    if (dia == 0)
        throw Erro(QStringLiteral("Mês de referência inválido: \"%1\".").arg(mesDoPasse));
    mes = mesDoPasse;
    inicio = QDate(exercicio, mes, 1);
    fim = QDate(exercicio, mes, dia);
}

QString ContextoGeracao::itemMes() const
{
    return mes >= 1 && mes <= 12 ? itensMes().at(mes - 1) : QString();
}

QString ContextoGeracao::condicaoDestino(const QString &alias) const
{
    if (todosOsDestinos(filtro._Empresa))
        return {};
    return QStringLiteral(" AND ") + alias + QStringLiteral(".DESTINO = CAST(:DESTINO AS VARCHAR(100))");
}

void ContextoGeracao::parametrosPadrao(const QString &sql, data::Params &parametros) const
{
    const QStringList nomes = data::parseParameters(sql).names;
    // A value the caller has already set wins over the default, so a writer can override one
    // before calling.
    auto define = [&](const QString &nome, const QVariant &valor) {
        if (!parametros.contains(nome) && nomes.contains(nome, Qt::CaseInsensitive))
            parametros.set(nome, valor);
    };
    define(QStringLiteral("EMPRESA"), filtro._Empresa);
    define(QStringLiteral("INICIO"), inicio);
    define(QStringLiteral("FIM"), fim);
    define(QStringLiteral("EXERCICIO"), exercicio);
    define(QStringLiteral("UNIDADE"), filtro._EdUnidade);
    define(QStringLiteral("DESTINO"), filtro._EdDestino);
}

QString ContextoGeracao::MontaNumEmpenho(const QString &orgao, const QString &unidade, const QString &numero) const
{
    if (!ehClienteEspecial())
        return numero;
    bool ok = false;
    // Organ "02", unit "01" and number "123" give "201123": only the organ loses its leading
    // zeros.
    const qlonglong n = orgao.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(orgao));
    return QString::number(n) + unidade + numero;
}

QString ContextoGeracao::FormataNumLicitacao(const QString &numero) const
{
    if (!ehClienteEspecial() || filtro._CampoLicit != CampoLicitacao::Processo)
        return numero;
    QString s = numero;
    s.remove(u'.');
    s.remove(u'-');
    s.remove(u'/');
    return s;
}

QDate leTravaDiario(data::Connection &conexao, int empresa)
{
    const QVariant v =
        conexao.selectValue(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                            {{QStringLiteral("EMPRESA"), empresa}});
    return v.isValid() && !v.isNull() ? v.toDate() : QDate();
}

ContextoGeracao montaContexto(data::Connection &conexao, Leiaute leiaute, const TFiltroTela &filtro)
{
    ContextoGeracao c;
    c.leiaute = leiaute;
    c.filtro = filtro;
    {
        data::SqlQuery cliente(&conexao, QStringLiteral("SELECT MEXER, CGC FROM CADCLI"));
        cliente.open();
        if (!cliente.eof()) {
            // Text that is no number gives exercise 0, and then no pass is set below.
            c.exercicio = cliente.fieldByName(QStringLiteral("MEXER")).asString().trimmed().toInt();
            c.cnpjCliente = ExtraiNumeros(cliente.fieldByName(QStringLiteral("CGC")).asString());
        }
        cliente.close();
    }
    c.clienteEspecial = cnpjClienteEspecial();
    c.travaDiario = leTravaDiario(conexao, filtro._Empresa);
    // Without a usable month or exercise the pass stays at month 0 with invalid dates, and nothing
    // is thrown here.
    const int mes = c.ateATrava() ? 1 : filtro._CboMes;
    if (mes >= 1 && mes <= 12 && c.exercicio > 0)
        c.definePasse(mes);
    return c;
}

} // namespace kvo::filegen
