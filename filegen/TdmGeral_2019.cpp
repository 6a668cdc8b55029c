#include "filegen/TdmGeral_2019.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "filegen/ConfiguracaoGerador.h"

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

void TdmGeral_2019::leCliente(const QString &, const QString &cgc)
{
    MEU_CLIENTE = ExtraiNumeros(cgc);
    ClienteEspecial = cnpjClienteEspecial();
}

QString TdmGeral_2019::MontaNumEmpenho(const QString &orgao, const QString &unidade, const QString &numero) const
{
    if (ClienteEspecial.isEmpty() || MEU_CLIENTE != ClienteEspecial)
        return numero;
    bool ok = false;
    const qlonglong n = orgao.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(orgao));
    return QString::number(n) + unidade + numero;
}

QString TdmGeral_2019::FormataNumLicitacao(const QString &numero) const
{
    if (ClienteEspecial.isEmpty() || MEU_CLIENTE != ClienteEspecial || _FiltrosTela._CampoLicit != u"PROCESSO")
        return numero;
    QString s = numero;
    s.remove(u'.');
    s.remove(u'-');
    s.remove(u'/');
    return s;
}

} // namespace kvo::filegen
