/*
 * Builds the window from which a report catalogue is printed and keeps its print context in step
 * with the controls. The constructor only creates widgets; the first show event reads the working
 * year, the rights and the entities from the database. After that a derived catalogue is expected
 * to check the right, the period and the signatures, in calls that fill Contexto or refuse with a
 * message, and then to dispatch the model or open its template. Contexto is the state these steps
 * share, so a dispatch made without them prints with whatever the previous one left.
 */
#include "courtreports/CatalogoBase.h"

#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/SqlQuery.h"
#include "courtreports/RegistroModelos.h"
#include "reports/comum/TFDefineAssina.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// The order matters: code below selects a month by index as month number minus one, so March (3)
// is index 2.
const QStringList MesesCombo = {u"01 - Janeiro"_s,  u"02 - Fevereiro"_s, u"03 - Março"_s,    u"04 - Abril"_s,
                                u"05 - Maio"_s,     u"06 - Junho"_s,     u"07 - Julho"_s,    u"08 - Agosto"_s,
                                u"09 - Setembro"_s, u"10 - Outubro"_s,   u"11 - Novembro"_s, u"12 - Dezembro"_s};

} // namespace

// No query runs here, so the window can be constructed before its data is needed; inicializa fills
// the controls later.
CatalogoBase::CatalogoBase(QWidget *parent)
    : QWidget(parent)
{
    auto *raiz = new QVBoxLayout(this);
    PnTitulo = new QFrame(this);
    PnTitulo->setObjectName(u"PnTitulo"_s);
    auto *titulo = new QHBoxLayout(PnTitulo);

    auto *referencia = new QGroupBox(u"Referência"_s, PnTitulo);
    auto *lr = new QHBoxLayout(referencia);
    lr->addWidget(new QLabel(u"Data Inicial"_s, referencia));
    DtInicio = new TEvDateEdit(referencia);
    DtInicio->setObjectName(u"DtInicio"_s);
    lr->addWidget(DtInicio);
    lr->addWidget(new QLabel(u"Data Final"_s, referencia));
    DtFim = new TEvDateEdit(referencia);
    DtFim->setObjectName(u"DtFim"_s);
    lr->addWidget(DtFim);
    CbMesMun = new QComboBox(referencia);
    CbMesMun->setObjectName(u"CbMesMun"_s);
    CbMesMun->addItems(MesesCombo);
    // The combo stays hidden and is not in the layout; it only carries the reference month that
    // inicializa and preparaPeriodo select.
    CbMesMun->setVisible(false);
    titulo->addWidget(referencia);

    auto *entidade = new QGroupBox(u"Selecione a Entidade(Opcional)"_s, PnTitulo);
    auto *le = new QHBoxLayout(entidade);
    CboEnt = new QComboBox(entidade);
    CboEnt->setObjectName(u"CboEnt"_s);
    CboEnt->setMaxVisibleItems(12);
    // A fixed-pitch font keeps the codes and names of the entity lines aligned from row to row.
    CboEnt->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    CboEnt->setMinimumContentsLength(50);
    le->addWidget(CboEnt);
    titulo->addWidget(entidade, 1);

    btnAssinaturas = new QPushButton(u"Assinaturas"_s, PnTitulo);
    btnAssinaturas->setObjectName(u"btnAssinaturas"_s);
    btnAssinaturas->setToolTip(
        u"As definições de Assinaturas somente funcionarão em documentos que não sejam do WORD."_s);
    titulo->addWidget(btnAssinaturas);
    raiz->addWidget(PnTitulo);

    PcPrincipal = new QTabWidget(this);
    PcPrincipal->setObjectName(u"PcPrincipal"_s);
    raiz->addWidget(PcPrincipal, 1);

    connect(CboEnt, &QComboBox::currentIndexChanged, this, [this] { CboEntChange(); });
    connect(btnAssinaturas, &QPushButton::clicked, this, [this] { BtnAssinaturasClick(); });
}

CatalogoBase::~CatalogoBase() = default;

bool CatalogoBase::modeloDisponivel(const anexos::ItemCatalogo &item)
{
    return anexos::RegistroModelos::programa().disponivel(item);
}

// The lookup goes by the item's classe; an item with no registered model ends in a message instead
// of a dispatch.
bool CatalogoBase::despachaModelo(const anexos::ItemCatalogo &item)
{
    const anexos::ModeloRegistrado *modelo = anexos::RegistroModelos::programa().procura(item.classe);
    if (!modelo) {
        showMessage(u"ATENÇÃO"_s, anexos::MensagemNaoDisponivel, MessageIcon::Information);
        return false;
    }
    return anexos::executaDespacho(*modelo, {item, Contexto, this});
}

void CatalogoBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_iniciado is never cleared, so hiding and showing the window again keeps the dates and
    // entity the user chose. It is set before the call so that a show event arriving during
    // inicializa does not start it twice.
    if (!m_iniciado) {
        m_iniciado = true;
        inicializa();
    }
}

// The order counts: the year must be read before the dates are built from it, and the rights must
// be loaded before the entity list is chosen.
void CatalogoBase::inicializa()
{
    data::SqlQuery cliente(dm->Conexao, u"SELECT FIRST 1 MEXER FROM CADCLI"_s);
    cliente.open();
    Contexto.AnoATUAL = cliente.value(u"MEXER"_s).toString().trimmed();
    // The pointer starts null, which delete accepts, and a repeated call replaces the old rights
    // instead of keeping two sets. verificaDireito uses this object without a null check, so it
    // must run after this point.
    delete _DmPermissao;
    _DmPermissao = new TDmPermissao(this);
    _DmPermissao->InserePermissao();

    CbMesMun->setCurrentIndex(QDate::currentDate().month() - 1);
    // The default period is the whole working year: an AnoATUAL of 2024 gives 01/01/2024 to
    // 31/12/2024.
    DtInicio->setDateText(u"01/01/"_s + Contexto.AnoATUAL);
    DtFim->setDateText(u"31/12/"_s + Contexto.AnoATUAL);

    // Without the blocker the clearing and the first added line would each fire CboEntChange on a
    // half-filled list. It lasts to the end of the method, which is why CboEntChange is called by
    // hand at the end.
    const QSignalBlocker bloqueio(CboEnt);
    CboEnt->clear();
    data::SqlQuery q(dm->Conexao);
    // A true answer means the user is limited to certain entities, so the query comes from the
    // rights module with its parameters. Other users get the consolidated line first and then
    // every row of TABEMPRESA.
    if (_DmPermissao->Verifica_Permissao_Entidade()) {
        const ConsultaSql c = _DmPermissao->Get_Select_Entidade(QString());
        q.setSql(c.sql);
        q.params() = c.parametros;
    } else {
        CboEnt->addItem(u"00 - CONSOLIDADO"_s);
        q.setSql(u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s);
    }
    for (q.open(); !q.eof(); q.next())
        CboEnt->addItem(anexos::linhaEntidade(q.value(u"EMPRESA"_s).toInt(), q.value(u"NOME"_s).toString()));
    // Index -1 is Qt's "nothing selected", needed when the query returned no entity and no
    // consolidated line was added.
    CboEnt->setCurrentIndex(CboEnt->count() > 0 ? 0 : -1);
    CboEntChange();
}

void CatalogoBase::CboEntChange()
{
    // The code is parsed back from the text of the line, so the format written by linhaEntidade
    // and the "00 - CONSOLIDADO" text must stay readable to codigoDoItem.
    Contexto.CODEMP = anexos::codigoDoItem(CboEnt->currentText()).value_or(0);
}

void CatalogoBase::BtnAssinaturasClick()
{
    TFDefineAssina form(this);
    // The form receives the entity as text and must get it before exec, which blocks until the
    // user closes it.
    form.VarCodEMP = QString::number(Contexto.CODEMP);
    form.exec();
}

// Rows follow the order of `itens`, so a row index is also an index into that vector. The list
// starts as a child of the catalogue and is handed to a tab by criaAba.
QTreeWidget *CatalogoBase::criaLista(const QString &nome, const std::vector<anexos::ItemCatalogo> &itens,
                                     const QString &tituloDescricao, bool comEstado)
{
    auto *lista = new QTreeWidget(this);
    lista->setObjectName(nome);
    lista->setColumnCount(2);
    lista->setHeaderLabels({u"MODELO"_s, tituloDescricao});
    lista->setRootIsDecorated(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setMouseTracking(true);
    lista->header()->setSectionsClickable(false);
    lista->setColumnWidth(0, 200);
    const QColor verde(233, 243, 233);
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const auto &it = itens[i];
        auto *linha = new QTreeWidgetItem(lista, {it.modelo, it.descricao});
        // Icon number 0 shows the detailed view, 3 a plain file and any other number the list
        // view; the number itself is kept in UserRole for later reading.
        const QStyle::StandardPixmap figura = it.icone == 0   ? QStyle::SP_FileDialogDetailedView
                                              : it.icone == 3 ? QStyle::SP_FileIcon
                                                              : QStyle::SP_FileDialogListView;
        linha->setIcon(0, style()->standardIcon(figura));
        linha->setData(0, Qt::UserRole, it.icone);
        if (comEstado)
            linha->setData(0, PapelEstado, 1);
        for (int col = 0; col < 2; ++col) {
            // Rows alternate by index: 0, 2, 4 are pale green and 1, 3, 5 white.
            linha->setBackground(col, i % 2 == 0 ? QBrush(verde) : QBrush(Qt::white));
            // An unavailable item is only greyed and given a tooltip, not disabled, so it can
            // still be selected and despachaModelo must be able to refuse it.
            if (!modeloDisponivel(it)) {
                linha->setForeground(col, QBrush(Qt::gray));
                linha->setToolTip(col, anexos::MensagemNaoDisponivel);
            }
        }
    }
    return lista;
}

QWidget *CatalogoBase::criaAba(const QString &nome, const QString &titulo, QTreeWidget *lista, QWidget *topo)
{
    auto *w = new QWidget(PcPrincipal);
    w->setObjectName(nome);
    auto *l = new QVBoxLayout(w);
    if (topo)
        l->addWidget(topo);
    // The page takes the list over from the catalogue, so it is destroyed with its tab.
    lista->setParent(w);
    l->addWidget(lista);
    PcPrincipal->addTab(w, titulo);
    return w;
}

// Contexto is written only after the period is accepted, so a refusal leaves the values of the
// previous one in place.
bool CatalogoBase::preparaPeriodo()
{
    const anexos::ResultadoPeriodo r = anexos::preparaPeriodo(DtInicio->DateText(), DtFim->DateText());
    // Focus goes to the edit that caused the refusal: the start date when erroNoInicio is set, the
    // end date otherwise.
    if (!r.periodo) {
        showMessage(u"Atenção"_s, r.mensagem, MessageIcon::Information);
        (r.erroNoInicio ? DtInicio : DtFim)->setFocus();
        return false;
    }
    const anexos::Periodo &p = *r.periodo;
    Contexto.Inicio = p.dataInicio;
    Contexto.Fim = p.dataFim;
    Contexto.DtInicio = p.inicio;
    Contexto.DtFim = p.fim;
    Contexto.MesCatalogo = p.dataFim.month();
    Contexto.DataJan = p.inicioSql;
    Contexto.DataDez = p.fimSql;
    Contexto.MesRef = p.mesRef;
    // The month combo follows the reference month: "03" becomes 3 and selects index 2.
    CbMesMun->setCurrentIndex(p.mesRef.toInt() - 1);
    data::SqlQuery cliente(dm->Conexao, u"SELECT FIRST 1 CID, EST FROM CADCLI"_s);
    cliente.open();
    // The place-and-date line combines the client's city and state with the end of the period, not
    // with today's date.
    Contexto.DataRef =
        anexos::linhaLocalData(cliente.value(u"CID"_s).toString(), cliente.value(u"EST"_s).toString(), p.dataFim);
    return true;
}

bool CatalogoBase::verificaAssinaturas(const anexos::ItemCatalogo &item, int tipo)
{
    // Items that are not printed, or a program running without the signature module, pass at once
    // and leave the three region flags as they were.
    if (item.acao != anexos::Acao::Impresso || !dmAssinatura_KVOQZ)
        return true;
    const QString codigo = QString::number(Contexto.CODEMP);
    // The caller must stop on false even if the user has just filled in the signatories; the check
    // is repeated at the next attempt.
    if (!dmAssinatura_KVOQZ->VerificaAssinatura(codigo, tipo)) {
        BtnAssinaturasClick();
        return false;
    }
    data::ClientDataSet &cds = *dmAssinatura_KVOQZ->CdsAssinatura;
    // A closed or empty dataset turns all three flags off, and the short circuit keeps its fields
    // from being read in that state.
    const bool tem = cds.isActive() && !cds.isEmpty();
    Contexto.RegiaoESQ = tem && cds.fieldByName(u"FAZ_ESQUERDA"_s).asBoolean();
    Contexto.RegiaoCEN = tem && cds.fieldByName(u"FAZ_CENTRO"_s).asBoolean();
    Contexto.RegiaoDIR = tem && cds.fieldByName(u"FAZ_DIREITA"_s).asBoolean();
    return true;
}

bool CatalogoBase::verificaDireito(const QString &direito)
{
    // An empty right means the item is open to every user.
    if (direito.isEmpty())
        return true;
    // This pair is matched as one whole text and either module is enough; a different combination
    // would reach Verifica_permissao unsplit.
    if (direito == u"PATRIMONIO|COMPRAS") {
        if (_DmPermissao->Verifica_permissao(u"PATRIMONIO"_s) || _DmPermissao->Verifica_permissao(u"COMPRAS"_s))
            return true;
        showMessage(u"Aviso"_s, u"Usuário não tem permissão nos módulos Patrimônio ou Compras"_s, MessageIcon::Warning);
        return false;
    }
    if (_DmPermissao->Verifica_permissao(direito))
        return true;
    // The message names Patrimônio for that right and Contas for the others, so a new right needs
    // its own text here.
    showMessage(u"Aviso"_s,
                direito == u"PATRIMONIO" ? u"Usuário não tem permissão no módulo Patrimônio"_s
                                         : u"Usuário não tem permissão no módulo Contas"_s,
                MessageIcon::Warning);
    return false;
}

void CatalogoBase::abreModeloDoItem(const anexos::ItemCatalogo &item,
                                    const std::function<anexos::PastasModelo(const QString &sufixo)> &pastas)
{
    // The suffix is checked before `pastas` is called, so no folder is ever built from an
    // unreadable entity line.
    const std::optional<QString> sufixo = anexos::sufixoEntidade(CboEnt->currentText());
    if (!sufixo) {
        showMessage(u"ATENÇÃO"_s,
                    u"Entidade inválida: \"%1\". O código da entidade deve ser 0 (consolidado) ou maior."_s.arg(
                        CboEnt->currentText()),
                    MessageIcon::Warning);
        return;
    }
    // The last argument is false only for items whose action is Modelo.
    anexos::abreModelo(pastas(*sufixo), item.arquivo, item.acao != anexos::Acao::Modelo);
}

} // namespace kvo
