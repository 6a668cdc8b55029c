#include "reports/TFrmCompDespesaAgrupada.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaVinculo.h"
#include "coreui/Tfrmpesquisa.h"
#include "reports/TDmCompDespesaAgrupada.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace kvo {

namespace {

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

QGroupBox *painel(QWidget *pai, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, pai);
    return g;
}

QLineEdit *edit(QWidget *pai, const QString &nome, int maximo = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

QPushButton *botao(QWidget *pai, const QString &nome, const QString &rotulo, const QString &dica)
{
    auto *b = new QPushButton(rotulo, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

} // namespace

TFrmCompDespesaAgrupada::TFrmCompDespesaAgrupada(QWidget *parent)
    : gerencial::FormGerencial(QStringLiteral("  COMPARATIVO DA DESPESA"), true, parent)
{
    setObjectName(QStringLiteral("FrmCompDespesaAgrupada"));
    auto *grade = new QGridLayout(areaOpcoes());
    grade->setContentsMargins(0, 0, 0, 0);

    auto *tipo = painel(areaOpcoes(), QStringLiteral("Tipo Ficha"));
    ENS = new QListWidget(tipo);
    ENS->setObjectName(QStringLiteral("ENS"));
    (new QVBoxLayout(tipo))->addWidget(ENS);
    grade->addWidget(tipo, 0, 0, 2, 1);

    auto *fontes = painel(areaOpcoes(), QStringLiteral("Fontes de Recurso"));
    auto *hf = new QHBoxLayout(fontes);
    auto fonte = [&](const QString &rotulo, QLineEdit *&e, const QString &nome, int maximo, const QString &tabela,
                     const QString &campo, const QString &coluna) {
        hf->addWidget(new QLabel(rotulo, fontes));
        e = edit(fontes, nome, maximo);
        hf->addWidget(e);
        auto *b = new QToolButton(fontes);
        b->setObjectName(QStringLiteral("sp") + nome);
        b->setText(QStringLiteral("..."));
        hf->addWidget(b);
        QLineEdit *alvo = e;
        connect(b, &QToolButton::clicked, this, [=, this] { pesquisaFonte(alvo, tabela, campo, coluna); });
        connect(e, &QLineEdit::editingFinished, this, [=, this] {
            const QString t = alvo->text().trimmed();
            if (t.isEmpty())
                return;
            const int achados = dm->Conexao
                                    ->selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                                                      QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = :V"),
                                                  data::Params{{QStringLiteral("V"), t}})
                                    .toInt();
            if (achados == 0)
                pesquisaFonte(alvo, tabela, campo, coluna);
        });
        navegacao(e, true);
    };
    fonte(QStringLiteral("Cód:"), EdFRC, QStringLiteral("EdFRC"), 4, QStringLiteral("FONCODIGO"),
          QStringLiteral("FONCODIGODESC"), QStringLiteral("FONCODIGO"));
    fonte(QStringLiteral("Gru:"), EdFRG, QStringLiteral("EdFRG"), 2, QStringLiteral("FONGRUPO"),
          QStringLiteral("FONGRUPODESC"), QStringLiteral("FONGRUPO"));
    fonte(QStringLiteral("Idu:"), Ediduso, QStringLiteral("Ediduso"), 1, QStringLiteral("FONINDUSO"),
          QStringLiteral("DESCRICAO"), QStringLiteral("FONINDUSO"));
    grade->addWidget(fontes, 0, 1);

    auto *aplicacao = painel(areaOpcoes(), texto("Código de Aplicação"));
    auto *ha = new QHBoxLayout(aplicacao);
    ha->addWidget(new QLabel(QStringLiteral("Grupo"), aplicacao));
    edVingrupo = edit(aplicacao, QStringLiteral("edVingrupo"), 3);
    ha->addWidget(edVingrupo);
    ha->addWidget(new QLabel(texto("Código"), aplicacao));
    EdVinCodigo = edit(aplicacao, QStringLiteral("EdVinCodigo"), 3);
    ha->addWidget(EdVinCodigo);
    auto *spVinculo = new QToolButton(aplicacao);
    spVinculo->setObjectName(QStringLiteral("spVinculo"));
    spVinculo->setText(QStringLiteral("..."));
    spVinculo->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    ha->addWidget(spVinculo);
    navegacao(edVingrupo, true);
    navegacao(EdVinCodigo, true);
    connect(spVinculo, &QToolButton::clicked, this, &TFrmCompDespesaAgrupada::pesquisaVinculo);
    connect(edVingrupo, &QLineEdit::editingFinished, this, [this] {
        const QString g = edVingrupo->text().trimmed();
        if (g.isEmpty() || dm->Conexao
                                   ->selectValue(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO "
                                                                "STARTING WITH :G"),
                                                 data::Params{{QStringLiteral("G"), g}})
                                   .toInt() > 0)
            return;
        showMessage(texto("Atenção"), QStringLiteral("Não existem vinculos iniciando com ") + g);
        pesquisaVinculo();
    });
    connect(EdVinCodigo, &QLineEdit::editingFinished, this, [this] {
        const QString g = edVingrupo->text().trimmed();
        const QString c = EdVinCodigo->text().trimmed();
        if (c.isEmpty() || dm->Conexao
                                   ->selectValue(QStringLiteral("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO "
                                                                "STARTING WITH :G AND VINCODIGO STARTING WITH :C"),
                                                 data::Params{{QStringLiteral("G"), g}, {QStringLiteral("C"), c}})
                                   .toInt() > 0)
            return;
        showMessage(texto("Atenção"), texto("Não existem vinculos iniciando com grupo \"") + g +
                                          texto("\" and subgrupo iniciando com \"") + c + u'"');
        pesquisaVinculo();
    });
    grade->addWidget(aplicacao, 1, 1);

    auto *periodo = painel(areaOpcoes(), texto("Período"));
    auto *hp = new QHBoxLayout(periodo);
    hp->addWidget(new QLabel(QStringLiteral("De"), periodo));
    DATAINICIAL = new TEvDateEdit(periodo);
    DATAINICIAL->setObjectName(QStringLiteral("DATAINICIAL"));
    hp->addWidget(DATAINICIAL);
    hp->addWidget(new QLabel(texto("Até"), periodo));
    DATAFINAL = new TEvDateEdit(periodo);
    DATAFINAL->setObjectName(QStringLiteral("DATAFINAL"));
    hp->addWidget(DATAFINAL);
    grade->addWidget(periodo, 2, 0);

    auto *agrupamento = painel(areaOpcoes(), QStringLiteral("Campos do Agrupamento"));
    auto *vg = new QVBoxLayout(agrupamento);
    auto *listas = new QHBoxLayout;
    List_Origem = new QListWidget(agrupamento);
    List_Origem->setObjectName(QStringLiteral("List_Origem"));
    List_Origem->setToolTip(texto("Disponíveis"));
    List_Destino = new QListWidget(agrupamento);
    List_Destino->setObjectName(QStringLiteral("List_Destino"));
    List_Destino->setToolTip(QStringLiteral("Selecionados"));
    List_Destino->setStyleSheet(QStringLiteral("QListWidget { color: white; background: blue; font-weight: bold; }"));
    auto *botoes = new QVBoxLayout;
    BtnIncluir = botao(agrupamento, QStringLiteral("BtnIncluir"), QStringLiteral(">"),
                       QStringLiteral("Incluir tabela selecionada"));
    BtnIncluirTodos = botao(agrupamento, QStringLiteral("BtnIncluirTodos"), QStringLiteral(">>"),
                            QStringLiteral("Incluir todas as tabelas"));
    BtnIncluirTodos->setEnabled(false);
    BtnRemover = botao(agrupamento, QStringLiteral("BtnRemover"), QStringLiteral("<"),
                       QStringLiteral("Remover tabela selecionada"));
    BtnRemoverTodos = botao(agrupamento, QStringLiteral("BtnRemoverTodos"), QStringLiteral("<<"),
                            QStringLiteral("Remover todas as tabelas"));
    for (auto *b : {BtnIncluir, BtnIncluirTodos, BtnRemover, BtnRemoverTodos})
        botoes->addWidget(b);
    listas->addWidget(List_Origem);
    listas->addLayout(botoes);
    listas->addWidget(List_Destino);
    vg->addLayout(listas);
    vg->addWidget(new QLabel(texto("*Obs:    É permitido selecionar até 4 campos de agrupamento."), agrupamento));
    vg->addWidget(new QLabel(
        texto("**Obs:  A descrição do agrupamento é conforme a descrição do último campo selecionado."), agrupamento));
    grade->addWidget(agrupamento, 3, 0, 1, 2);
    connect(BtnIncluir, &QPushButton::clicked, this, &TFrmCompDespesaAgrupada::incluiCampo);
    connect(BtnRemover, &QPushButton::clicked, this, &TFrmCompDespesaAgrupada::removeCampo);
    connect(BtnRemoverTodos, &QPushButton::clicked, this, &TFrmCompDespesaAgrupada::removeTodos);

    auto *titulo = painel(areaOpcoes(), texto("Título do relatório"));
    edtit = edit(titulo, QStringLiteral("edtit"));
    (new QHBoxLayout(titulo))->addWidget(edtit);
    grade->addWidget(titulo, 4, 0);

    auto *tipos = painel(areaOpcoes(), QStringLiteral("Tipo"));
    auto *ht = new QHBoxLayout(tipos);
    auto caixa = [&](QCheckBox *&b, const QString &nome, const char *rotulo, bool marcada) {
        b = new QCheckBox(texto(rotulo), tipos);
        b->setObjectName(nome);
        b->setChecked(marcada);
        ht->addWidget(b);
    };
    caixa(ORC, QStringLiteral("ORC"), "ORÇAMENTÁRIO", true);
    caixa(EXTRA, QStringLiteral("EXTRA"), "EXTRA ORÇAMENTÁRIO", false);
    caixa(RESTOS, QStringLiteral("RESTOS"), "RESTOS A PAGAR", false);
    grade->addWidget(tipos, 4, 1);

    auto *codigos = painel(areaOpcoes(), QStringLiteral("Local/Funcional/Categoria"));
    auto *hc = new QHBoxLayout(codigos);
    auto mascara = [&](QLineEdit *&e, const QString &nome, const char *rotulo, const QString &m) {
        hc->addWidget(new QLabel(texto(rotulo), codigos));
        e = edit(codigos, nome);
        e->setInputMask(m);
        hc->addWidget(e);
    };
    mascara(Editlocal, QStringLiteral("Editlocal"), "Local", QStringLiteral("9999999;_"));
    mascara(editfuncional, QStringLiteral("editfuncional"), "Funcional", QStringLiteral("99.999.9999.9999.9999;_"));
    mascara(editcategoria, QStringLiteral("editcategoria"), "Categoria", QStringLiteral("9.9.99.99.99;_"));
    mascara(edtCategoriaStn, QStringLiteral("edtCategoriaStn"), "Categoria STN", QStringLiteral("9.9.99.99.99;_"));
    grade->addWidget(codigos, 2, 1);

    for (const QString &c : TDmCompDespesaAgrupada::camposAgrupamento())
        List_Origem->addItem(c);
    List_Origem->sortItems();
}

TFrmCompDespesaAgrupada::~TFrmCompDespesaAgrupada() = default;

void TFrmCompDespesaAgrupada::showEvent(QShowEvent *event)
{
    if (!m_tiposLidos) {
        m_tiposLidos = true;
        data::ClientDataSet tipos;
        tipos.setConnection(dm->Conexao);
        tipos.setCommandText(QStringLiteral("SELECT DISTINCT TIPO FROM DESDIS ORDER BY TIPO"));
        tipos.open();
        for (tipos.first(); !tipos.eof(); tipos.next()) {
            auto *item = new QListWidgetItem(tipos.fieldByName(QStringLiteral("TIPO")).asString(), ENS);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    gerencial::FormGerencial::showEvent(event);
}

void TFrmCompDespesaAgrupada::incluiCampo()
{
    if (List_Origem->count() == 0)
        return;
    if (List_Destino->count() >= 4) {
        showMessage(texto("Atenção"), texto("Quantidade máxima de campos para agrupamento já atingida!"));
        return;
    }
    List_Origem->setSortingEnabled(false);
    if (!List_Origem->currentItem())
        List_Origem->setCurrentRow(0);
    const QString item = List_Origem->currentItem()->text();
    List_Destino->addItem(item);
    edtit->setText(QStringLiteral("Comparativo Anual da despesa por ") + item);
    delete List_Origem->takeItem(List_Origem->currentRow());
}

void TFrmCompDespesaAgrupada::removeCampo()
{
    if (List_Destino->count() == 0)
        return;
    if (!List_Destino->currentItem())
        List_Destino->setCurrentRow(0);
    List_Origem->addItem(List_Destino->currentItem()->text());
    delete List_Destino->takeItem(List_Destino->currentRow());
    if (List_Destino->count() == 0) {
        edtit->setText(QStringLiteral("Comparativo Anual da despesa"));
    } else {
        List_Destino->setCurrentRow(List_Destino->count() - 1);
        edtit->setText(QStringLiteral("Comparativo Anual da despesa por ") + List_Destino->currentItem()->text());
    }
    List_Origem->sortItems();
}

void TFrmCompDespesaAgrupada::removeTodos()
{
    if (List_Destino->count() == 0)
        return;
    while (List_Destino->count() > 0)
        List_Origem->addItem(List_Destino->takeItem(0)->text());
    edtit->setText(QStringLiteral("Comparativo Anual da despesa"));
    List_Origem->sortItems();
}

void TFrmCompDespesaAgrupada::preenche(TDmCompDespesaAgrupada &m) const
{
    m.REntidade = escopo();
    QList<ItemMarcado> tipos;
    for (int i = 0; i < ENS->count(); ++i)
        tipos.append({ENS->item(i)->text(), ENS->item(i)->checkState() == Qt::Checked});
    m.ENS = FiltroCheckListBox(tipos, QStringLiteral("B.TIPO"), QStringLiteral("ens"));
    m.EditEmpresa = editempresa->text();
    m.EdGrupo = edgrupo->text();
    m.EdVingrupo = edVingrupo->text();
    m.EdVincodigo = EdVinCodigo->text();
    m.EdIduso = Ediduso->text();
    m.EdFRG = EdFRG->text();
    m.EdFRC = EdFRC->text();
    m.EdTit = edtit->text();
    m.editlocal = Editlocal->displayText();
    m.EditFuncional = editfuncional->displayText();
    m.EditCategoria = editcategoria->displayText();
    m.edtCategoriaSTN = edtCategoriaStn->displayText();
    m.DataInicial = DATAINICIAL->Text();
    m.DataFinal = DATAFINAL->Text();
    m.Orc = ORC->isChecked();
    m.Extra = EXTRA->isChecked();
    m.Restos = RESTOS->isChecked();
    for (int i = 0; i < List_Destino->count(); ++i)
        m.List_Destino << List_Destino->item(i)->text();
}

void TFrmCompDespesaAgrupada::imprime()
{
    const QString recusa = gerencial::VerificaPermissaoEscopo(escolha());
    if (!recusa.isEmpty()) {
        showMessage(texto("Sem permissão de entidade!"), recusa, MessageIcon::Warning);
        return;
    }
    if (List_Destino->count() == 0)
        return gerencial::FormGerencial::recusa(texto("Necessário informar pelo menos um campo para o agrupamento!"));
    auto modulo = std::make_unique<TDmCompDespesaAgrupada>(this);
    _dmCompDespesaAgrupada = modulo.get();
    try {
        preenche(*modulo);
        modulo->Imprimir(QString(), this);
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
    _dmCompDespesaAgrupada = nullptr;
}

void TFrmCompDespesaAgrupada::abreLayout()
{
    auto modulo = std::make_unique<TDmCompDespesaAgrupada>(this);
    try {
        modulo->AbreGerenciador();
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
}

void TFrmCompDespesaAgrupada::pesquisaFonte(QLineEdit *e, const QString &tabela, const QString &campo,
                                            const QString &coluna)
{
    Tfrmpesquisa pesquisa(this);
    pesquisa.TABELA = tabela;
    pesquisa.CAMPO = campo;
    if (pesquisa.exec() != mrOk || !pesquisa.query1->isActive() || pesquisa.query1->isEmpty())
        return;
    e->setText(pesquisa.query1->fieldByName(coluna).asString());
}

void TFrmCompDespesaAgrupada::pesquisaVinculo()
{
    TFrmPesquisaVinculo pesquisa(this);
    if (pesquisa.exec() != mrOk || !pesquisa.cdsLocVinculo->isActive() || pesquisa.cdsLocVinculo->isEmpty())
        return;
    edVingrupo->setText(pesquisa.cdsLocVinculo->fieldByName(QStringLiteral("VINGRUPO")).asString());
    EdVinCodigo->setText(pesquisa.cdsLocVinculo->fieldByName(QStringLiteral("VINCODIGO")).asString());
    edVingrupo->setFocus();
}

} // namespace kvo
