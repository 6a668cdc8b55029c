/*
 * Lays out the seven editable lines of a stock statement, binds them to a dataset and keeps three
 * totals in step with them. A change in a line runs SomaValores, which reads the edits rather than
 * the dataset and writes the totals. A derived form places the panel, answers through temLinhas
 * whether there is a row to add up, and can call mostraLinhas to show the row again.
 */
#include "courtreports/d200/FormEstoque.h"

#include "widgets/DataBindingLink.h"
#include "widgets/TEvDBNumEdit.h"
#include "widgets/TEvNumEdit.h"
#include "widgets/databinding/DataBinding.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

template <class T> T *criaEdit(const QString &nome, const QString &rotulo, QFormLayout *lay, QWidget *pai)
{
    auto *e = new T(pai);
    e->setObjectName(nome);
    e->setDecimals(2);
    lay->addRow(rotulo, e);
    return e;
}

} // namespace

FormEstoque::FormEstoque(const QString &titulo, const anexos::ContextoImpressao &contexto, data::ClientDataSet *estoque,
                         const QString &rotuloDoacoes, QWidget *parent)
    : FormModelo(titulo, contexto, Botoes{u"btnConsumo"_s, u"&Imprimir"_s, u"btncancelar"_s, true}, parent)
{
    setWindowTitle(u"KVO - QZ"_s);
    m_binding = new DataBinding(estoque, this);
    m_painel = new QWidget(corpo());
    m_painel->setObjectName(u"PnValores"_s);
    auto *raiz = new QVBoxLayout(m_painel);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto *topo = new QFormLayout;
    raiz->addLayout(topo);
    ValorSaldoAnt = criaEdit<TEvDBNumEdit>(u"ValorSaldoAnt"_s, u"Saldo do Mês Anterior"_s, topo, m_painel);

    auto *painelEntradas = new QGroupBox(u"ENTRADAS"_s, m_painel);
    auto *entradas = new QFormLayout(painelEntradas);
    ValorCompra = criaEdit<TEvDBNumEdit>(u"ValorCompra"_s, u"Compras"_s, entradas, painelEntradas);
    ValorDoacoes = criaEdit<TEvDBNumEdit>(u"ValorDoacoes"_s, rotuloDoacoes, entradas, painelEntradas);
    ValorTransf = criaEdit<TEvDBNumEdit>(u"ValorTransf"_s, u"Transferências"_s, entradas, painelEntradas);
    ValorDev = criaEdit<TEvDBNumEdit>(u"ValorDev"_s, u"Devoluções"_s, entradas, painelEntradas);
    ValorSaldoENT = criaEdit<TEvNumEdit>(u"ValorSaldoENT"_s, u"Saldo das Entradas"_s, entradas, painelEntradas);
    raiz->addWidget(painelEntradas);

    auto *painelSaidas = new QGroupBox(u"SAÍDAS"_s, m_painel);
    auto *saidas = new QFormLayout(painelSaidas);
    ValorRequi = criaEdit<TEvDBNumEdit>(u"ValorRequi"_s, u"Requisições para Uso"_s, saidas, painelSaidas);
    ValorBaixa = criaEdit<TEvDBNumEdit>(u"ValorBaixa"_s, u"Baixas"_s, saidas, painelSaidas);
    ValorSaldoSAI = criaEdit<TEvNumEdit>(u"ValorSaldoSAI"_s, u"Saldo das Saídas"_s, saidas, painelSaidas);
    raiz->addWidget(painelSaidas);

    auto *fim = new QFormLayout;
    raiz->addLayout(fim);
    ValorEstoque = criaEdit<TEvNumEdit>(u"ValorEstoque"_s, u"VALORES EM ESTOQUE"_s, fim, m_painel);
    // These three are results of SomaValores and have no column behind them, so the user cannot
    // type in them.
    for (TEvNumEdit *e : {ValorSaldoENT, ValorSaldoSAI, ValorEstoque})
        e->setEnabled(false);

    // The order must match linhas(), because the index pairs column and edit: 0 joins
    // SALDO_ANTERIOR to ValorSaldoAnt and 5 joins REQUISICAO_USO to ValorRequi. A new line has to
    // enter both lists at the same place.
    const QString campos[] = {u"SALDO_ANTERIOR"_s, u"COMPRAS"_s,        u"DOACOES"_s, u"TRANSFERENCIAS"_s,
                              u"DEVOLUCOES"_s,     u"REQUISICAO_USO"_s, u"BAIXAS"_s};
    DataSourceLink *fonte = DataBindingLink::forBinding(m_binding);
    const auto edits = linhas();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        edits[i]->setDataSource(fonte);
        edits[i]->setDataField(campos[i]);
        // Connected after the edit is bound, so setting its own field does not run SomaValores.
        // That would call temLinhas, which is still pure virtual while this constructor runs.
        connect(edits[i], &NumEditBase::OnChange, this, &FormEstoque::SomaValores);
    }
}

FormEstoque::~FormEstoque() = default;

std::array<TEvDBNumEdit *, 7> FormEstoque::linhas() const
{
    return {ValorSaldoAnt, ValorCompra, ValorDoacoes, ValorTransf, ValorDev, ValorRequi, ValorBaixa};
}

void FormEstoque::SomaValores()
{
    // Without a row the totals are left as they stand, not cleared.
    if (!temLinhas())
        return;
    // The previous balance counts as an entry: 100 brought forward, 50 bought and 30 requisitioned
    // give entries of 150, exits of 30 and a stock of 120.
    const Decimal entradas = ValorSaldoAnt->Value() + ValorCompra->Value() + ValorDoacoes->Value() +
                             ValorTransf->Value() + ValorDev->Value();
    const Decimal saidas = ValorRequi->Value() + ValorBaixa->Value();
    // The totals are not connected to SomaValores, so writing them does not start it again.
    ValorSaldoENT->setValue(entradas);
    ValorSaldoSAI->setValue(saidas);
    ValorEstoque->setValue(entradas - saidas);
}

void FormEstoque::ocultaLinha(TEvDBNumEdit *edit)
{
    // The row is looked up in the layout of the edit's parent, which for the lines of the two
    // group boxes is the form layout itself. A hidden line still counts in the totals, since
    // SomaValores reads it regardless.
    if (auto *lay = qobject_cast<QFormLayout *>(edit->parentWidget()->layout()))
        lay->setRowVisible(edit, false);
}

void FormEstoque::mostraLinhas()
{
    // The edits must show the row before they are added up. The explicit sum means the totals do
    // not depend on the refresh reporting a change.
    m_binding->refresh();
    SomaValores();
}

} // namespace kvo
