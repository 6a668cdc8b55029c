/*
 * Sets up the monthly run for the 2019 layout and adds a spreadsheet export to it. The first live
 * instance publishes itself in a global pointer and withdraws it when destroyed. The number
 * helpers forward to the current run's context, so their results depend on that run.
 */
#include "filegen/TdmGeral_2019.h"

#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "filegen/escritores/PlanilhasLicitacoes.h"

namespace kvo::filegen {

TdmGeral_2019 *dmGeral_2019 = nullptr;

TdmGeral_2019::TdmGeral_2019(QObject *parent)
    : GeracaoMensal(Leiaute::L2019, parent)
{
    setObjectName(QStringLiteral("dmGeral_2019"));
    if (!dmGeral_2019)
        dmGeral_2019 = this;
}

TdmGeral_2019::~TdmGeral_2019()
{
    if (dmGeral_2019 == this)
        dmGeral_2019 = nullptr;
}

void TdmGeral_2019::leCliente(const ContextoGeracao &contexto)
{
    MEU_CLIENTE = contexto.cnpjCliente;
    ClienteEspecial = contexto.clienteEspecial;
}

QString TdmGeral_2019::MontaNumEmpenho(const QString &orgao, const QString &unidade, const QString &numero) const
{
    return contexto().MontaNumEmpenho(orgao, unidade, numero);
}

QString TdmGeral_2019::FormataNumLicitacao(const QString &numero) const
{
    return contexto().FormataNumLicitacao(numero);
}

ResultadoGeracao TdmGeral_2019::GeraArquivosXLS(const TDmPermissao &permissao)
{
    // The right is checked before a pass starts, so a refused user gets a warning and no
    // spreadsheet is begun.
    if (!permissao.Verifica_permissao(QStringLiteral("COMPRAS"))) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Usuário sem permissão ao módulo COMPRAS: as planilhas das licitações e "
                                   "dispensas não foram geradas."),
                    MessageIcon::Warning);
        return ResultadoGeracao::Falhou;
    }
    // The writer is handed over as a callback; executaPasses decides when it runs.
    return executaPasses([this] { geraPlanilhasLicitacoes(*this); }, false);
}

} // namespace kvo::filegen
