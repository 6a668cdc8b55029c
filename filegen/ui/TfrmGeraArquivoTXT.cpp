/*
 * Sets up the generator form of the 2013 layout on top of the shared form: it adds two labels,
 * fills the file list and registers how the tender and number choices reach the filter. The list
 * comes from a fixed set of names, and each name is looked up in the catalogue to find the module
 * rights that allow it. Rows without such a right are marked before the shared list handler runs,
 * so that handler sees finished rows. While it lives, the form is reachable through a global
 * pointer.
 */
#include "filegen/ui/TfrmGeraArquivoTXT.h"

#include "core/Formatacao.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "filegen/Catalogo.h"
#include "filegen/TdmGeral.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo::filegen {

TfrmGeraArquivoTXT *frmGeraArquivoTXT = nullptr;

// A null `dados` falls back to the global data module. The fallback is repeated for the base class
// and for m_dados so that both work on the same object.
TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(TdmGeral *dados, QWidget *parent)
    : FormGerador(dados ? dados : dmGeral, QStringLiteral("frmGeraArquivoTXT"), parent)
    , m_dados(dados ? dados : dmGeral)
{
    frmGeraArquivoTXT = this;
    m_preencheMandato = false;
    LblLeiaute = new QLabel(QStringLiteral("Layout Arquivos Versão SIGFIS 2013 v3  "), this);
    LblLeiaute->setObjectName(QStringLiteral("LblLeiaute"));
    LblLeiaute->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_titulo->addWidget(LblLeiaute);
    LblCabecalho->setText(QStringLiteral("Gerador de Arquivos TXT"));
    LblCabecalho->show();

    LblNota = new QLabel(QStringLiteral("  Mesmo marcando todos os TXTs o sistema só irá gerar os que forem "
                                        "referentes ao Tipo de Arquivo escolhido."),
                         TabEscolha);
    LblNota->setObjectName(QStringLiteral("LblNota"));
    m_paginaEscolha->addWidget(LblNota);
    MontaListaArquivos();

    // This layout keeps thirteen keys; the tender switch and the two number
    // sources start unchecked and on their first item in every session.
    montaLigacoes({}, {});
    Ligacoes.adiciona({ChLicitacao, QString(), QString(), false, false,
                       [this](TFiltroTela &f) { f._ChLicitacao = ChLicitacao->isChecked(); }});
    Ligacoes.adiciona({RgLicitItens, QString(), QString(), false, false, [this](TFiltroTela &f) {
                           // Button id 1 selects Processo. Any other id gives Proclic, including
                           // the -1 that QButtonGroup returns when no button is checked.
                           f._CampoLicit =
                               RgLicitItens->checkedId() == 1 ? CampoLicitacao::Processo : CampoLicitacao::Proclic;
                       }});
    Ligacoes.adiciona({RgContrItens, QString(), QString(), false, false, [this](TFiltroTela &f) {
                           f._CampoContrato =
                               RgContrItens->checkedId() == 1 ? CampoContrato::Numero : CampoContrato::Contrato;
                       }});
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT()
{
    // The test keeps the pointer of a newer form intact when an older one is destroyed after it.
    if (frmGeraArquivoTXT == this)
        frmGeraArquivoTXT = nullptr;
}

QStringList TfrmGeraArquivoTXT::direitosDoArquivo(QStringView arquivo)
{
    // A name the catalogue does not hold gives a null pointer and falls back to the CONTAS right.
    const ArquivoCatalogo *a = arquivoDoCatalogo(arquivo);
    const QString contas = QStringLiteral("CONTAS"), compras = QStringLiteral("COMPRAS");
    if (!a)
        return {contas};
    switch (a->grupo2019) {
    case Grupo2019::Adjudicacoes:
        return {compras};
    case Grupo2019::AtosJuridicos:
        return {contas, compras};
    case Grupo2019::Nenhum:
        // The certificates of the tenders' participants belong to the tenders.
        return Maiusculas(arquivo) == u"CPARTLIC.TXT" ? QStringList{compras} : QStringList{contas};
    default:
        return {contas};
    }
}

void TfrmGeraArquivoTXT::MontaListaArquivos()
{
    CheckTXT->clear();
    CheckTXT->addItems(listaArquivos2013());
    // A file the user has no module right to is offered greyed, never checked.
    if (SessaoLogin != u"MASTER")
        for (int i = 0; i < CheckTXT->count(); ++i) {
            QListWidgetItem *item = CheckTXT->item(i);
            // One right is enough. For a legal-acts file, a user who holds just COMPRAS gets false
            // for CONTAS, then true, so the row is not marked.
            bool permitido = false;
            for (const QString &d : direitosDoArquivo(item->text()))
                permitido = permitido || _DmPermissao->Verifica_permissao(d);
            item->setData(SemDireito, !permitido);
        }
    CheckBoxTXTClick();
}

} // namespace kvo::filegen
