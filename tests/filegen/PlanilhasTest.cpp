// The tender and waiver spreadsheets of the demo city hall's January, read
// back cell by cell with the program's own workbook reader: items and lots,
// participants, bids, the unit relationship error, names from hostile
// process numbers, the purchasing right and the stop.

#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/platform/ArquivoSeguro.h"
#include "filegen/PlanilhaXlsx.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/escritores/PlanilhasLicitacoes.h"
#include "registers/PastaTrabalho.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

// The demo's spreadsheet run, by a user of the given login.
class ExecucaoPlanilhas
{
public:
    explicit ExecucaoPlanilhas(const QString &fixture = QString(), const QString &login = u"MASTER"_s)
        : e(Leiaute::L2019, fixture)
    {
        e.g = std::make_unique<TdmGeral_2019>();
        dados = static_cast<TdmGeral_2019 *>(e.g.get());
        e.prepara(u"01 - Janeiro"_s);
        m_login = SessaoLogin;
        SessaoLogin = login;
    }
    ~ExecucaoPlanilhas() { SessaoLogin = m_login; }

    ResultadoGeracao gera() { return dados->GeraArquivosXLS(permissao); }

    QString pasta(const QString &licitacao) const { return e.saida + u"Entidade_1/Licitacao_"_s + licitacao + u'/'; }
    // The cells of a workbook's sheet, row by row, as text.
    QList<QStringList> celulas(const QString &caminho) const
    {
        PastaTrabalho p;
        if (!p.abre(caminho)) {
            ADD_FAILURE() << "cannot open " << caminho.toStdString();
            return {};
        }
        p.selecionaPlanilha(1);
        QList<QStringList> r;
        for (int l = 1; l <= p.linhasUsadas(); ++l) {
            QStringList linha;
            for (int c = 1; c <= 8; ++c)
                linha << p.celula(l, c).comoTexto();
            while (!linha.isEmpty() && linha.last().isEmpty())
                linha.removeLast();
            r << linha;
        }
        return r;
    }
    const LinhaArquivo *linhaLista(const QString &nome) const { return e.linhaLista(nome); }

    test::ExecucaoEscritores e;
    TdmGeral_2019 *dados = nullptr; ///< the run's generator (e.g)
    TDmPermissao permissao;

private:
    QString m_login;
};

// Asks the run to stop as soon as a file is complete.
class ParaNoPrimeiro : public ObservadorGeracao
{
public:
    explicit ParaNoPrimeiro(GeracaoMensal &g)
        : m_g(g)
    {}
    void arquivoAlterado(int linha) override
    {
        if (m_g.ListaArquivos.value(linha).estado != SendoPreenchido)
            m_g.solicitaParada();
    }

private:
    GeracaoMensal &m_g;
};

} // namespace

// The fuel registration by item (a unit without court code is listed and
// written empty), its participants and its last session's bids; the school
// reform by lot; the unenforceability's items in a folder named like a
// tender's.
TEST(Planilhas, DemoJanuaryWorkbooks)
{
    ExecucaoPlanilhas x;
    // A workbook of an earlier run whose query now returns nothing goes.
    QDir().mkpath(x.pasta(u"000005_26"_s));
    ASSERT_TRUE(ArquivoSeguro::grava(x.pasta(u"000005_26"_s) + u"LicCotacao_000005_26.xlsx"_s, "ANTIGA"));
    ASSERT_EQ(x.gera(), ResultadoGeracao::ComErros) << x.e.caixas.texts().join(u'|').toStdString();

    const QString combustivel = x.pasta(u"000003_26"_s);
    EXPECT_EQ(x.celulas(combustivel + u"LicLoteItem_000003_26.xlsx"_s),
              (QList<QStringList>{
                  {u"Número Item"_s, u"Fonte de Referência"_s, u"Código de Referência"_s, u"Data de Referencia"_s,
                   u"Descrição"_s, u"Quantidade"_s, u"Unidade de Medida"_s, u"Valor Unitário"_s},
                  {u"1"_s, QString(), QString(), u"28/01/2026"_s, u"ÓLEO DIESEL S10"_s, u"6000"_s, u"l"_s, u"6,1"_s},
                  {u"2"_s, QString(), QString(), u"28/01/2026"_s, u"GASOLINA COMUM"_s, u"4000"_s, u"l"_s, u"6,025"_s},
                  {u"3"_s, QString(), QString(), u"28/01/2026"_s, u"ADITIVO PARA RADIADOR"_s, u"50"_s, QString(),
                   u"12,5"_s}}));
    EXPECT_EQ(x.e.erros(u"LicLoteItem_000003_26.xlsx"_s),
              QStringList{test::erro(32, u"000003/26"_s,
                                     u"Não existe Relacionamento entre Unidade de Medida do \"QIRA\" com o "
                                     u"\"SIGFIS\" (Processo Licitatório: \"000003/26\")"_s,
                                     u"Menu Relacionamento > Unidade de Medida"_s)});
    ASSERT_NE(x.linhaLista(u"LicLoteItem_000003_26.xlsx"_s), nullptr);
    EXPECT_EQ(x.linhaLista(u"LicLoteItem_000003_26.xlsx"_s)->estado, DadosIncorretos);
    EXPECT_EQ(x.linhaLista(u"LicLoteItem_000003_26.xlsx"_s)->registros, u"3"_s);

    EXPECT_EQ(x.celulas(combustivel + u"LicParticipantes_000003_26.xlsx"_s),
              (QList<QStringList>{{u"CPF / CNPJ"_s, u"Nome / Razão Social"_s, u"Nome Representante Empresa"_s,
                                   u"CPF Representante Empresa"_s, u"Tipo Participante"_s, u"Habilitado"_s,
                                   u"Motivo Inabilitação"_s},
                                  {u"34561278000150"_s, u"AUTO POSTO SÃO JOÃO LTDA"_s, u"CARLOS ALBERTO NUNES"_s,
                                   u"74185296355"_s, u"Participante Comum"_s, u"Sim"_s},
                                  {u"41827365000171"_s, u"COMERCIAL RIO CLARO COMBUSTÍVEIS LTDA"_s,
                                   u"RITA DE CÁSSIA MOURA"_s, u"12345678909"_s, u"Participante Comum"_s, u"Sim"_s}}));
    // Item 1: both bid, the station won; item 2: the other firm won by its
    // bid, the station only proposed and was kept out of the bidding.
    EXPECT_EQ(x.celulas(combustivel + u"LicCotacao_000003_26.xlsx"_s),
              (QList<QStringList>{{u"Participante"_s, u"PrecoUnitario"_s, u"Situacao"_s, u"Número Item"_s},
                                  {u"34561278000150"_s, u"5,98"_s, u"3"_s, u"1"_s},
                                  {u"41827365000171"_s, u"6,05"_s, u"1"_s, u"1"_s},
                                  {u"34561278000150"_s, u"6,1"_s, u"1"_s, u"2"_s},
                                  {u"41827365000171"_s, u"5,9"_s, u"3"_s, u"2"_s}}));

    const QString reforma = x.pasta(u"000005_26"_s);
    EXPECT_EQ(x.celulas(reforma + u"LicLoteItem_000005_26.xlsx"_s).mid(1),
              (QList<QStringList>{{u"1"_s, QString(), QString(), u"30/01/2026"_s,
                                   u"LOTE 01 - REFORMA DO PRÉDIO ESCOLAR"_s, u"1"_s, u"UNID"_s, u"151000"_s},
                                  {u"2"_s, QString(), QString(), u"30/01/2026"_s, u"LOTE 02 - QUADRA COBERTA"_s, u"1"_s,
                                   u"UNID"_s, u"150500"_s}}));
    // No participant of its session: no file, listed without information.
    EXPECT_FALSE(QFileInfo::exists(reforma + u"LicCotacao_000005_26.xlsx"_s));
    ASSERT_NE(x.linhaLista(u"LicCotacao_000005_26.xlsx"_s), nullptr);
    EXPECT_EQ(x.linhaLista(u"LicCotacao_000005_26.xlsx"_s)->estado, NenhumaInformacao);

    const QStringList livros = x.celulas(x.pasta(u"000007_26"_s) + u"DisLoteItem_000007_26.xlsx"_s).value(1);
    EXPECT_EQ(livros, (QStringList{u"1"_s, QString(), QString(), u"22/01/2026"_s,
                                   u"LIVRO PARADIDÁTICO - ENSINO FUNDAMENTAL"_s, u"300"_s, u"unid"_s, u"26,6"_s}));
    EXPECT_FALSE(QFileInfo::exists(x.pasta(u"000007_26"_s) + u"LicLoteItem_000007_26.xlsx"_s));
}

// A process number from the data never names a folder outside the output
// folder; the characters no file name may hold become "_".
TEST(Planilhas, HostileProcessNumbersStayInTheOutputFolder)
{
    ExecucaoPlanilhas x(u"UPDATE CADLIC SET PROCLIC = '../..\\a?' WHERE NUMLIC = 103;"
                        u"UPDATE CADLIC SET PROCLIC = '..' WHERE NUMLIC = 110;"_s);
    x.gera();
    EXPECT_TRUE(QFileInfo::exists(x.pasta(u".._.._a_"_s) + u"LicLoteItem_.._.._a_.xlsx"_s));
    EXPECT_TRUE(QFileInfo::exists(x.pasta(u"_"_s) + u"LicLoteItem__.xlsx"_s));
    EXPECT_EQ(QDir(x.e.saida).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Entidade_1"_s});
    EXPECT_EQ(parteDeNome(u"12/2019"_s), u"12_2019"_s);
    EXPECT_EQ(parteDeNome(u"a\tb:c*d\"e<f>g|h"_s), u"a_b_c_d_e_f_g_h"_s);
    EXPECT_EQ(parteDeNome(u"."_s), u"_"_s);
}

// Two tenders whose numbers clean to the same folder name get a folder each:
// neither overwrites the other's workbooks, and a later run finds its own.
TEST(Planilhas, TendersWhoseNumbersCleanAlikeKeepTheirOwnFolders)
{
    ExecucaoPlanilhas x(u"UPDATE CADLIC SET PROCLIC = '000003_26' WHERE NUMLIC = 110;"_s);
    for (int execucao = 1; execucao <= 2; ++execucao) {
        SCOPED_TRACE(execucao);
        x.gera();
        const QString combustivel = x.pasta(u"000003_26"_s), reforma = x.pasta(u"000003_26_2"_s);
        for (const QString &pasta : {combustivel, reforma})
            EXPECT_TRUE(QFileInfo::exists(pasta + u"LicLoteItem_000003_26.xlsx"_s)) << pasta.toStdString();
        EXPECT_TRUE(QFileInfo::exists(combustivel + u"LicCotacao_000003_26.xlsx"_s)) << "the fuel's bids stay";
        EXPECT_NE(x.celulas(combustivel + u"LicLoteItem_000003_26.xlsx"_s),
                  x.celulas(reforma + u"LicLoteItem_000003_26.xlsx"_s));
        EXPECT_FALSE(QFileInfo::exists(x.pasta(u"000003_26_3"_s)));
    }
}

// Without the purchasing module's right nothing is written.
TEST(Planilhas, NeedThePurchasingRight)
{
    ExecucaoPlanilhas x(QString(), u"JOAO"_s);
    EXPECT_EQ(x.gera(), ResultadoGeracao::Falhou);
    EXPECT_EQ(x.e.caixas.texts(), QStringList{u"Usuário sem permissão ao módulo COMPRAS: as planilhas das licitações "
                                              u"e dispensas não foram geradas."_s});
    EXPECT_FALSE(QFileInfo::exists(x.e.saida + u"Entidade_1"_s));
}

// A stop lets the workbook being written complete; no later workbook is
// written and no later tender's folder is made. The unchecked waiver file
// leaves the waivers out.
TEST(Planilhas, StopAfterTheFirstWorkbookAndTheCheckedList)
{
    ExecucaoPlanilhas x;
    ParaNoPrimeiro para(*x.dados);
    x.dados->setObservador(&para);
    EXPECT_EQ(x.gera(), ResultadoGeracao::Cancelado);
    EXPECT_TRUE(QFileInfo::exists(x.pasta(u"000003_26"_s) + u"LicLoteItem_000003_26.xlsx"_s));
    EXPECT_FALSE(QFileInfo::exists(x.pasta(u"000003_26"_s) + u"LicParticipantes_000003_26.xlsx"_s));
    EXPECT_FALSE(QFileInfo::exists(x.pasta(u"000005_26"_s)));
    EXPECT_EQ(x.dados->ListaArquivos.size(), 1);

    x.dados->setObservador(nullptr);
    for (ItemMarcado &i : x.dados->_FiltrosTela._CheckTXT)
        if (i.texto == u"DISPENSA.TXT")
            i.marcado = false;
    x.gera();
    EXPECT_TRUE(QFileInfo::exists(x.pasta(u"000005_26"_s) + u"LicLoteItem_000005_26.xlsx"_s));
    EXPECT_FALSE(QFileInfo::exists(x.pasta(u"000007_26"_s)));
}

// "Até o mês finalizado" produces every month up to the journal lock.
TEST(Planilhas, EveryMonthUpToTheLock)
{
    ExecucaoPlanilhas x;
    x.dados->_FiltrosTela._CboMes = MesesAteATrava;
    x.gera();
    EXPECT_TRUE(QFileInfo::exists(x.pasta(u"000003_26"_s) + u"LicLoteItem_000003_26.xlsx"_s));
}

// A workbook replaces the previous one only when it is whole.
TEST(Planilhas, AWorkbookReplacesThePreviousOneOnlyWhenWhole)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(u"LicCotacao_1.xlsx"_s);
    ASSERT_TRUE(ArquivoSeguro::grava(alvo, "ANTIGA"));
    {
        PlanilhaXlsx p(alvo);
        p.texto(1, 1, u"NOVA"_s);
    }
    QFile antiga(alvo);
    ASSERT_TRUE(antiga.open(QIODevice::ReadOnly));
    EXPECT_EQ(antiga.readAll(), QByteArray("ANTIGA"));
    antiga.close();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{u"LicCotacao_1.xlsx"_s});

    PlanilhaXlsx p(alvo);
    p.texto(1, 1, u"NOVA"_s);
    p.data(2, 1, QDate(2026, 1, 28));
    p.conclui();
    PastaTrabalho lida;
    ASSERT_TRUE(lida.abre(alvo));
    lida.selecionaPlanilha(1);
    EXPECT_EQ(lida.celula(1, 1).comoTexto(), u"NOVA"_s);
    EXPECT_EQ(lida.celula(2, 1).tipo, ValorCelula::Tipo::Data);
}
