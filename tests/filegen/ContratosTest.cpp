// The contract files of the demo city hall, line by line against reviewed
// reference files in both layouts, and the sent marks of the 2019 layout:
// written only once the file is whole, honoured by the next run, and sent
// again once cleared.

#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"
#include "tests/filegen/FilegenTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

QString erro(int seq, const QString &id, const QString &texto, const QString &solucao)
{
    return QString::number(seq) + u'|' + id + u'|' + texto + u'|' + solucao;
}

const QString ErroSemPublicacao =
    erro(23, u"0004/2026"_s, u"Contrato sem data de publicação: não foi enviado ao Tribunal."_s,
         u"Informe a data de publicação do contrato no módulo Compras (Contratos); ele será enviado na próxima "
         u"geração."_s);
const QString ErroTermo =
    erro(25, u"0005/2026 A/2026"_s,
         u"Termo \"A/2026\" do aditamento fora da forma número/ano: não foi enviado ao Tribunal."_s,
         u"Corrija o termo no módulo Compras (Contratos) para a forma número/ano, por exemplo 3/2026."_s);

// The warning of the rows of the period an earlier run sent already.
QString jaEnviados(int seq, int quantos, const QString &oQue)
{
    return erro(
        seq, u"JÁ ENVIADOS"_s,
        u"%1 %2 do período já enviado(s) ao Tribunal em geração anterior: não foram gerados de novo."_s.arg(quantos)
            .arg(oQue),
        u"Para enviar um deles de novo, desmarque \"Enviado?\" no cadastro de Contratos enviados."_s);
}

// The sent flags of a table, "key=flag" in key order ("-" for null).
QString marcas(const QString &tabela)
{
    const QString chave = tabela == u"CONTRATOS" ? u"CODIGO"_s : u"CONTRATO || ' ' || TERMO"_s;
    data::SqlQuery q(dm->Conexao, u"SELECT %1 AS K, ENVIOU_KVO FROM %2 ORDER BY 1"_s.arg(chave, tabela));
    QStringList r;
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asString() + u'=' + (q.field(1).isNull() ? u"-"_s : q.field(1).asString());
    return r.join(u',');
}

const QString MarcasContratosDemo = u"0001/2026=N,0002/2026=N,0003/2026=-,0004/2026=N,0005/2026=S,0006/2026=-"_s;
const QString MarcasAditamentosDemo = u"0001/2026 1/2026=N,0005/2026 3/2026=-,0005/2026 4/2026=N,0005/2026 A/2026=N"_s;
const QString MarcasApostilasDemo = u"0002/2026 1/2026=N,0005/2026 3/2026=N"_s;

using test::leArquivo;

struct CasoLeiaute
{
    Leiaute leiaute;
    int exercicio;
    const char *referencias;
    const char *nome;
};

class ContratosTest : public ::testing::TestWithParam<CasoLeiaute>
{};

// Stops the run as soon as a file starts to be written.
class ParaNoArquivo : public ObservadorGeracao
{
public:
    ParaNoArquivo(GeracaoMensal &g, QString arquivo)
        : m_g(g)
        , m_arquivo(std::move(arquivo))
    {}
    void arquivoAlterado(int linha) override
    {
        const LinhaArquivo &l = m_g.ListaArquivos[linha];
        if (l.nome == m_arquivo && l.estado == SendoPreenchido)
            m_g.solicitaParada();
    }

private:
    GeracaoMensal &m_g;
    QString m_arquivo;
};

} // namespace

// The demo city hall's January in both layouts (the 2013 layout on the
// body's exercise 2018): every line against its reference, the rules
// broken, the list of files. The 2013 layout ignores the flags and the
// publications, and has no waiver number.
TEST_P(ContratosTest, DemoJanuaryMatchesTheReferences)
{
    const CasoLeiaute caso = GetParam();
    const bool l2019 = caso.leiaute == Leiaute::L2019;
    test::ExecucaoEscritores e(caso.leiaute, QString(), caso.exercicio);
    e.gera(u"01 - Janeiro"_s);
    EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();
    const QString referencias = QString::fromLatin1(caso.referencias);
    // A warning leaves the file as generated.
    test::confereArquivo(e, referencias, u"Contrato.txt"_s,
                         l2019 ? QStringList{ErroSemPublicacao, jaEnviados(23, 1, u"contrato(s)"_s)} : QStringList{},
                         GeradoComSucesso);
    test::confereArquivo(e, referencias, u"ResCont.txt"_s, {}, GeradoComSucesso);
    test::confereArquivo(e, referencias, u"AdCont.txt"_s, l2019 ? QStringList{ErroTermo} : QStringList{},
                         l2019 ? DadosIncorretos : GeradoComSucesso);
    if (!l2019) {
        EXPECT_EQ(marcas(u"CONTRATOS"_s), MarcasContratosDemo) << "the 2013 layout marks nothing";
        EXPECT_EQ(marcas(u"CONTRATOSADITAMENTO"_s), MarcasAditamentosDemo);
    }
}

INSTANTIATE_TEST_SUITE_P(Leiautes, ContratosTest,
                         ::testing::Values(CasoLeiaute{Leiaute::L2019, 2026, "janeiro-2019", "L2019"},
                                           CasoLeiaute{Leiaute::L2013, 2018, "janeiro-2018", "L2013"}),
                         [](const ::testing::TestParamInfo<CasoLeiaute> &i) { return std::string(i.param.nome); });

// Run, run again, clear a flag, run: what was sent is marked in its own
// table only, by its keys; the second run finds nothing new; a cleared flag
// sends the row again.
TEST(ContratosMarcas, SentFlagRoundTrip)
{
    // A term with a quote is text like any other.
    test::ExecucaoEscritores e(
        Leiaute::L2019,
        u"INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, VALOR, DESCRICAO) VALUES ('0006/2026', "
        u"'7/26''X', '2026-01-31', 10.00, 'ADITIVO COM ASPAS'); "
        u"INSERT INTO CONTRATOS_PUBLICACOES (CODIGO, CONTRATO, TIPO, DTLAN, TERMO, DTPUB, VEICPUB) VALUES "
        u"(20, '0006/2026', 'A', '2026-01-31', '7/26''X', '2026-01-31', 3);"_s);
    e.gera(u"01 - Janeiro"_s);
    ASSERT_EQ(e.linhas(u"Contrato.txt"_s).size(), 3);
    ASSERT_EQ(e.linhas(u"AdCont.txt"_s).size(), 3);
    EXPECT_EQ(test::campo(e.linhas(u"AdCont.txt"_s)[1], 31, 16), u"7               "_s);
    EXPECT_EQ(marcas(u"CONTRATOS"_s), u"0001/2026=S,0002/2026=N,0003/2026=S,0004/2026=N,0005/2026=S,0006/2026=S"_s);
    EXPECT_EQ(marcas(u"CONTRATOSADITAMENTO"_s),
              u"0001/2026 1/2026=N,0005/2026 3/2026=S,0005/2026 4/2026=N,0005/2026 A/2026=N,0006/2026 7/26'X=S"_s)
        << "the apostille of the same term and date is not an amendment";
    EXPECT_EQ(marcas(u"CONTRATOSAPOSTILAMENTO"_s), u"0002/2026 1/2026=N,0005/2026 3/2026=S"_s);

    e.gera(u"01 - Janeiro"_s);
    EXPECT_FALSE(e.existe(u"Contrato.txt"_s)) << "nothing left to send";
    EXPECT_EQ(e.linhaLista(u"Contrato.txt"_s)->estado, NenhumaInformacao);
    // Every row left is left out: no empty file, the list says there was no
    // information, and the warning says how many were sent already.
    EXPECT_FALSE(e.existe(u"AdCont.txt"_s)) << "only the amendment of a malformed term is left";
    EXPECT_EQ(e.linhaLista(u"AdCont.txt"_s)->estado, NenhumaInformacao);
    EXPECT_EQ(e.erros(u"AdCont.txt"_s),
              (QStringList{jaEnviados(25, 3, u"aditamento(s) ou apostilamento(s)"_s), ErroTermo}));
    EXPECT_EQ(e.erros(u"Contrato.txt"_s), (QStringList{ErroSemPublicacao, jaEnviados(23, 4, u"contrato(s)"_s)}));

    dm->Conexao->execute(u"UPDATE CONTRATOS SET ENVIOU_KVO = 'N' WHERE CODIGO = '0003/2026'"_s);
    dm->Conexao->execute(u"UPDATE CONTRATOSAPOSTILAMENTO SET ENVIOU_KVO = NULL WHERE CONTRATO = '0005/2026'"_s);
    e.gera(u"01 - Janeiro"_s);
    const QStringList contratos = e.linhas(u"Contrato.txt"_s);
    ASSERT_EQ(contratos.size(), 1);
    EXPECT_EQ(test::campo(contratos[0], 41, 16), u"0003/2026       "_s);
    const QStringList alteracoes = e.linhas(u"AdCont.txt"_s);
    ASSERT_EQ(alteracoes.size(), 1);
    EXPECT_EQ(test::campo(alteracoes[0], 31, 16), u"3APOST          "_s);
    EXPECT_EQ(marcas(u"CONTRATOS"_s), u"0001/2026=S,0002/2026=N,0003/2026=S,0004/2026=N,0005/2026=S,0006/2026=S"_s);
}

// A run stopped while a contract file is written, and writers that fail
// after their rows were selected: nothing is marked and the month's
// previous file is left whole.
TEST(ContratosMarcas, StoppedOrFailedRunMarksNothing)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    const QString pasta = e.saida + pastaDoMes(u"01 - Janeiro"_s) + u'/';
    auto confere = [&](const char *caso, ResultadoGeracao esperado) {
        SCOPED_TRACE(caso);
        for (const QString &a : {u"Contrato.txt"_s, u"AdCont.txt"_s})
            test::gravaArquivo(pasta + a, "ANTIGO\r\n");
        e.caixas.clear();
        EXPECT_EQ(e.gera(u"01 - Janeiro"_s), esperado);
        for (const QString &a : {u"Contrato.txt"_s, u"AdCont.txt"_s})
            EXPECT_EQ(leArquivo(pasta + a), QByteArray("ANTIGO\r\n")) << a.toStdString();
        EXPECT_EQ(marcas(u"CONTRATOS"_s), MarcasContratosDemo);
        EXPECT_EQ(marcas(u"CONTRATOSADITAMENTO"_s), MarcasAditamentosDemo);
        EXPECT_EQ(marcas(u"CONTRATOSAPOSTILAMENTO"_s), MarcasApostilasDemo);
    };

    ParaNoArquivo para(*e.g, u"Contrato.txt"_s);
    e.g->setObservador(&para);
    confere("stopped while writing Contrato.txt", ResultadoGeracao::Cancelado);
    e.g->setObservador(nullptr);

    // The contract writer fails once every row is written, before the file
    // is complete.
    Escritor contrato = *escritoresDoPrograma().escritor(Leiaute::L2019, u"Contrato.txt");
    contrato.gera = [gera = contrato.gera](ArquivoEmGeracao &a) {
        gera(a);
        throw data::DatabaseError(u"lock conflict on no wait transaction"_s);
    };
    e.g->defineEscritor(contrato);
    confere("Contrato.txt fails after its rows", ResultadoGeracao::Falhou);
    e.g->defineEscritor(*escritoresDoPrograma().escritor(Leiaute::L2019, u"Contrato.txt"));

    // The amendment writer fails on its second row; the contract file before
    // it is whole, so its marks stand.
    Escritor aditamentos = *escritoresDoPrograma().escritor(Leiaute::L2019, u"AdCont.txt");
    int linhas = 0;
    aditamentos.porLinha = [&linhas, porLinha = aditamentos.porLinha](LinhaGeracao &l) {
        if (++linhas == 2)
            throw data::DatabaseError(u"lock conflict on no wait transaction"_s);
        return porLinha(l);
    };
    e.g->defineEscritor(aditamentos);
    test::gravaArquivo(pasta + u"AdCont.txt"_s, "ANTIGO\r\n");
    EXPECT_EQ(e.gera(u"01 - Janeiro"_s), ResultadoGeracao::Falhou);
    EXPECT_EQ(leArquivo(pasta + u"AdCont.txt"_s), QByteArray("ANTIGO\r\n"));
    EXPECT_EQ(marcas(u"CONTRATOS"_s), u"0001/2026=S,0002/2026=N,0003/2026=S,0004/2026=N,0005/2026=S,0006/2026=S"_s);
    EXPECT_EQ(marcas(u"CONTRATOSADITAMENTO"_s), MarcasAditamentosDemo);
    EXPECT_EQ(marcas(u"CONTRATOSAPOSTILAMENTO"_s), MarcasApostilasDemo);
}

// "Gerar Atos Jurídicos a partir de 01/01": a later month still sends what
// January left unsent; without it a month sends its own acts only. The
// tender and contract numbers follow the form's choices.
TEST(ContratosMarcas, FromJanuarySwitchAndNumberChoices)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"02 - Fevereiro"_s);
    EXPECT_FALSE(e.existe(u"Contrato.txt"_s));
    EXPECT_FALSE(e.existe(u"AdCont.txt"_s));

    e.prepara(u"02 - Fevereiro"_s);
    e.g->_FiltrosTela._CkPartir01 = true;
    e.g->_FiltrosTela._CampoLicit = CampoLicitacao::Processo;
    e.g->_FiltrosTela._CampoContrato = CampoContrato::Numero;
    e.g->GERAR_ARQUIVOS();
    const QStringList contratos = e.linhas(u"Contrato.txt"_s);
    ASSERT_EQ(contratos.size(), 3);
    EXPECT_EQ(test::campo(contratos[0], 5, 36).trimmed(), u"PA 0345/2025"_s) << "the administrative process";
    EXPECT_EQ(test::campo(contratos[0], 41, 16), u"CT 001/2026-SEME"_s) << "the detailed number, cut to 16";
    EXPECT_EQ(test::campo(contratos[1], 658, 16), u"PA 0019/2026    "_s);
    const QStringList alteracoes = e.linhas(u"AdCont.txt"_s);
    ASSERT_EQ(alteracoes.size(), 2);
    EXPECT_EQ(test::campo(alteracoes[0], 5, 26), u"CT 005/2026-SEMAF         "_s);
    EXPECT_EQ(test::campo(e.linhas(u"ResCont.txt"_s).value(0), 5, 16), u"CT 005/2026-SEMA"_s);

    // March: the creche's amendment of its own month, with the allocation
    // of the contract's commitment.
    e.gera(u"03 - Março"_s);
    const QStringList marco = e.linhas(u"AdCont.txt"_s);
    ASSERT_EQ(marco.size(), 1);
    EXPECT_EQ(test::campo(marco[0], 31, 16).trimmed(), u"1"_s);
    EXPECT_EQ(test::campo(marco[0], 371, 17), u"0204 401000311001"_s);
}
