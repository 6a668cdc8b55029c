/*
 * Builds a disposable installation with the court's code tables, runs a monthly generation on it,
 * and reads back what the run left: files on disk, the list of files and the error rows. A test
 * constructs ExecucaoEscritores, then calls gera(), or prepara() followed by its own changes and
 * GERAR_ARQUIVOS(). The month stored by prepara() decides which folder the readers look in, so
 * they describe the last prepared month. The checking functions take such a run and compare its
 * lines with a reference file through comparaComReferencia().
 */
#include "tests/filegen/EscritoresTestSupport.h"

#include "core/data/ClientDataSet.h"
#include "filegen/Catalogo.h"
#include "filegen/LeiauteRegistro.h"
#include "registers/TabelasKvo.h"
#include "tests/filegen/FilegenTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvo::test {

// Rows are written under `exercicio` or the year before it. A code stored only under the earlier
// year exists in the table but not for the exercise being generated, which separates a lookup by
// code and year from one by code alone.
void criaTabelasTribunal(const QString &pastaMorvix, int exercicio)
{
    const QString a = QString::number(exercicio);
    const QString anterior = QString::number(exercicio - 1);
    gravaTabelaCodigo(
        pastaMorvix + QStringLiteral("ESP_RECEITA_QZ_2013.XML"), tabelaskvo::camposEspecificacao(),
        {{a, QStringLiteral("1.1.1.2.50.0.0.00"), QStringLiteral("IPTU"), QStringLiteral("0")},
         {a, QStringLiteral("1.1.1.2.50.0.1.00"), QStringLiteral("IPTU - PRINCIPAL"), QStringLiteral("1")},
         {a, QStringLiteral("1.1.1.2.53.0.1.00"), QStringLiteral("ITBI - PRINCIPAL"), QStringLiteral("1")},
         {a, QStringLiteral("1.1.1.4.51.1.1.00"), QStringLiteral("ISSQN - PRINCIPAL"), QStringLiteral("1")},
         {a, QStringLiteral("1.3.2.1.00.1.1.00"), QStringLiteral("REMUNERAÇÃO DE DEPÓSITOS"), QStringLiteral("1")},
         {a, QStringLiteral("1.7.1.1.51.1.1.00"), QStringLiteral("FPM - COTA MENSAL"), QStringLiteral("1")},
         {a, QStringLiteral("1.7.5.1.50.0.1.00"), QStringLiteral("FUNDEB"), QStringLiteral("1")},
         {anterior, QStringLiteral("9.1.7.1.1.51.1.00"), QStringLiteral("DEDUÇÃO DO FPM"), QStringLiteral("1")}});
    // 4.4.90.52.00 sits under the earlier year only: with exercise 2026 its row says 2025. The
    // tests expect this code among the errors of EspDesp.txt, so moving it to `a` would change
    // their result.
    gravaTabelaCodigo(
        pastaMorvix + QStringLiteral("ESP_DESPESA_QZ_2013.XML"), tabelaskvo::camposEspecificacao(),
        {{a, QStringLiteral("3.1.90.00.00"), QStringLiteral("APLICAÇÕES DIRETAS"), QStringLiteral("0")},
         {a, QStringLiteral("3.1.90.11.00"), QStringLiteral("VENCIMENTOS"), QStringLiteral("1")},
         {a, QStringLiteral("3.3.90.00.00"), QStringLiteral("APLICAÇÕES DIRETAS"), QStringLiteral("0")},
         {a, QStringLiteral("3.3.90.14.00"), QStringLiteral("DIÁRIAS - CIVIL"), QStringLiteral("1")},
         {a, QStringLiteral("3.3.90.30.00"), QStringLiteral("MATERIAL DE CONSUMO"), QStringLiteral("1")},
         {a, QStringLiteral("3.3.90.39.00"), QStringLiteral("SERVIÇOS DE TERCEIROS - PJ"), QStringLiteral("1")},
         {a, QStringLiteral("4.4.90.00.00"), QStringLiteral("APLICAÇÕES DIRETAS"), QStringLiteral("0")},
         {a, QStringLiteral("4.4.90.51.00"), QStringLiteral("OBRAS E INSTALAÇÕES"), QStringLiteral("1")},
         {a, QStringLiteral("4.6.90.71.00"), QStringLiteral("PRINCIPAL DA DÍVIDA"), QStringLiteral("1")},
         {a, QStringLiteral("9.9.99.99.00"), QStringLiteral("RESERVA DE CONTINGÊNCIA"), QStringLiteral("1")},
         {anterior, QStringLiteral("4.4.90.52.00"), QStringLiteral("EQUIPAMENTOS"), QStringLiteral("1")}});

    // Each title is built from its code, so a row for 15000000 reads "FONTE 15000000".
    QList<QVariantList> fontes;
    for (const char *c : {"15000000", "15001001", "15001002", "15400000", "16000000"})
        fontes.append({a, QString::fromLatin1(c), QStringLiteral("FONTE ") + QString::fromLatin1(c)});
    gravaTabelaCodigo(pastaMorvix + QStringLiteral("FONTE_RECURSO_QZ_2013.XML"), tabelaskvo::camposFonteRecurso(),
                      fontes);

    QList<QVariantList> plano;
    // The 2025 row of the cash account carries another sequence number: a
    // reader that forgets the exercise shows it.
    plano.append({anterior, QStringLiteral("1.1.1.1.1.01.01"), QStringLiteral("CAIXA"), 9, 1, QVariant(),
                  QStringLiteral("02"), QStringLiteral("FONTE DE RECURSOS"), QStringLiteral("1"), true});
    plano.append({a, QStringLiteral("1.0.0.0.0.00.00"), QStringLiteral("ATIVO"), 100, 1, QVariant(), QVariant(),
                  QVariant(), QStringLiteral("0"), false});
    // Numbers follow the order of the list: 1.1.1.1.1.01.01 gets 101, the two rows of
    // 1.1.1.1.1.06.01 get 102 and 103, and 1.1.1.1.1.50.01 gets 104. Inserting a code in the
    // middle renumbers all those after it, so new codes disturb least at the end.
    int seq = 101;
    for (const char *c : {"1.1.1.1.1.01.01", "1.1.1.1.1.06.01", "1.1.1.1.1.06.01", "1.1.1.1.1.50.01", "1.2.3.1.1.01.01",
                          "1.2.3.2.1.01.01", "2.1.1.1.1.01.01", "2.1.3.1.1.01.01", "2.1.8.8.1.01.01", "2.1.8.8.1.01.02",
                          "2.3.7.1.1.01.01", "3.1.1.1.1.01.01", "3.3.1.1.1.01.01", "3.3.2.2.1.01.01", "3.3.2.3.1.01.01",
                          "3.5.1.1.2.02.01", "4.1.1.2.1.01.01", "4.1.1.3.1.01.01", "4.4.5.2.1.01.01", "4.5.1.1.2.02.01",
                          "4.5.2.1.3.01.01", "4.5.2.1.3.02.01", "4.5.2.2.3.01.01", "5.2.1.1.1.01.00", "5.2.2.1.1.01.00",
                          "5.2.2.1.2.01.00", "6.2.1.1.1.00.00", "6.2.1.2.1.00.00", "6.2.2.1.1.00.00", "6.2.2.1.3.01.00",
                          "6.2.2.1.3.03.00", "6.2.2.1.3.04.00", "7.2.1.1.1.01.00", "8.2.1.1.1.01.00"}) {
        const QString codigo = QString::fromLatin1(c);
        // The prefix selects the first four entries of the list; only these get the three extra
        // values, and the other accounts carry nulls there.
        const bool banco = codigo.startsWith(u"1.1.1.1.1.");
        plano.append({a, codigo, QStringLiteral("CONTA DO TRIBUNAL ") + codigo, seq++, 1,
                      banco ? QVariant(QStringLiteral("01")) : QVariant(),
                      banco ? QVariant(QStringLiteral("02")) : QVariant(),
                      banco ? QVariant(QStringLiteral("CONTA BANCÁRIA / FONTE DE RECURSOS")) : QVariant(),
                      QStringLiteral("1"), false});
    }
    gravaTabelaCodigo(pastaMorvix + QStringLiteral("PLANO_CONTAS_QZ.XML"), tabelaskvo::camposPlanoContas(), plano);
}

// The order matters: the court's tables and the fixture must be in place before criaTdm()
// connects, and the generator is created last, on a ready installation. Message boxes recorded
// during the setup are dropped, so a test that expects none sees only those of its own run.
ExecucaoEscritores::ExecucaoEscritores(filegen::Leiaute leiaute, const QString &fixture, int exercicio)
    : inst(TestInstalacao::Opcoes{QString::number(exercicio)})
    , m_exercicio(exercicio)
{
    criaTabelasTribunal(inst.pastaMorvix(), exercicio);
    if (!fixture.isEmpty())
        inst.execIsql(fixture);
    inst.criaTdm();
    caixas.clear();
    saida = inst.pastaDados() + QStringLiteral("SAIDA/");
    QDir().mkpath(saida);
    g = std::make_unique<filegen::GeracaoMensal>(leiaute);
}

ExecucaoEscritores::~ExecucaoEscritores() = default;

filegen::ResultadoGeracao ExecucaoEscritores::gera(const QString &mes, const QString &entidade)
{
    prepara(mes, entidade);
    return g->GERAR_ARQUIVOS();
}

// Replaces the whole set of choices, so changes a test made earlier are lost; make them after this
// call. An entity that is not a number becomes 0, as toInt() gives.
void ExecucaoEscritores::prepara(const QString &mes, const QString &entidade)
{
    m_mes = mes;
    g->_FiltrosTela = filtrosDemo(saida, mes);
    g->_FiltrosTela._Empresa = entidade.toInt();
    // The 2013 layout has its own list of files, so the demo selection is rebuilt from it, with
    // disabled items present but unchecked.
    if (g->leiaute() == filegen::Leiaute::L2013) {
        g->_FiltrosTela._CheckTXT.clear();
        for (const QString &i : filegen::listaArquivos2013())
            g->_FiltrosTela._CheckTXT.append({i, !filegen::itemDesabilitado(i)});
    }
}

// A missing file and one without lines can both give an empty list; existe() tells them apart.
QStringList ExecucaoEscritores::linhas(const QString &arquivo) const
{
    const QString caminho = saida + filegen::pastaDoMes(m_mes) + u'/' + arquivo;
    return QFile::exists(caminho) ? linhasDoArquivo(caminho) : QStringList();
}

bool ExecucaoEscritores::existe(const QString &arquivo) const
{
    return QFile::exists(saida + filegen::pastaDoMes(m_mes) + u'/' + arquivo);
}

// The pointer leads into the generator's own list, so take it again after another run instead of
// keeping it.
const filegen::LinhaArquivo *ExecucaoEscritores::linhaLista(const QString &arquivo) const
{
    for (const filegen::LinhaArquivo &l : g->ListaArquivos)
        if (l.nome == arquivo)
            return &l;
    return nullptr;
}

// Walks the error dataset from its first row and leaves its cursor at the end. Rows keep the
// dataset's order, which the tests compare too. The solution text is the one part not trimmed.
QStringList ExecucaoEscritores::erros(const QString &arquivo) const
{
    QStringList r;
    data::ClientDataSet &e = *g->cdsXML_Erros;
    for (e.first(); !e.eof(); e.next())
        if (e.fieldByName(QStringLiteral("TIPO")).asString().trimmed() == arquivo)
            r << e.fieldByName(QStringLiteral("SEQ")).asString() + u'|' +
                     e.fieldByName(QStringLiteral("ID")).asString().trimmed() + u'|' +
                     e.fieldByName(QStringLiteral("ERRO")).asString().trimmed() + u'|' +
                     e.fieldByName(QStringLiteral("SOLUCAO")).asString();
    return r;
}

void comparaComReferencia(const QString &caso, const QString &arquivo, const QStringList &linhas)
{
    const QString caminho = QStringLiteral(KVO_REFERENCIAS_FILEGEN "/") + caso + u'/' + arquivo;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing reference " << caminho.toStdString();
        return;
    }
    QStringList esperadas = QString::fromUtf8(f.readAll()).split(u'\n');
    // A final line feed leaves one empty piece after the split: "A\nB\n" gives three pieces, of
    // which two are lines.
    if (!esperadas.isEmpty() && esperadas.last().isEmpty())
        esperadas.removeLast();
    // Runs to the longer of the two lists, so missing and surplus lines are reported as
    // differences from an empty text.
    for (qsizetype i = 0; i < std::max(esperadas.size(), linhas.size()); ++i) {
        const QString e = i < esperadas.size() ? esperadas[i] : QString();
        const QString l = i < linhas.size() ? linhas[i] : QString();
        if (e == l)
            continue;
        // Length of the common start: for "AB1" against "AB2" it ends at 2 and is reported as
        // position 3, counted from 1 like the layout's positions.
        qsizetype p = 0;
        while (p < e.size() && p < l.size() && e[p] == l[p])
            ++p;
        ADD_FAILURE() << caso.toStdString() << '/' << arquivo.toStdString() << " line " << i + 1 << ", position "
                      << p + 1 << "\n  expected: [" << e.toStdString() << "]\n  written:  [" << l.toStdString() << "]";
        return;
    }
}

namespace {

// Uses non-fatal checks because GoogleTest's ASSERT macros need a function returning void; the
// null check on the row therefore needs its own `if`.
QStringList conferidas(const ExecucaoEscritores &e, const QString &caso, const QString &arquivo)
{
    const QStringList linhas = e.linhas(arquivo);
    comparaComReferencia(caso, arquivo, linhas);
    const int largura = filegen::registro(e.g->leiaute(), arquivo).largura;
    // One line of the wrong width is enough; stopping there avoids a failure for each remaining
    // line.
    for (const QString &l : linhas)
        if (l.size() != largura) {
            ADD_FAILURE() << arquivo.toStdString() << ": a line of " << l.size() << " characters";
            break;
        }
    const filegen::LinhaArquivo *lista = e.linhaLista(arquivo);
    EXPECT_NE(lista, nullptr) << arquivo.toStdString();
    if (lista) {
        EXPECT_EQ(lista->registros, QString::number(linhas.size())) << arquivo.toStdString();
    }
    return linhas;
}

} // namespace

QStringList linhasConferidas(const ExecucaoEscritores &e, const CasoLeiaute &caso, const QString &arquivo)
{
    return conferidas(e, QString::fromLatin1(caso.referencias), arquivo);
}

QStringList confereArquivo(const ExecucaoEscritores &e, const QString &caso, const QString &arquivo)
{
    const QStringList linhas = conferidas(e, caso, arquivo);
    int consultas = 0;
    // The comparison adds 1 for each statement recorded under this file and 0 for the others.
    for (const filegen::GeracaoMensal::ConsultaExecutada &c : e.g->consultasExecutadas())
        consultas += c.arquivo == arquivo;
    EXPECT_EQ(consultas, 1) << arquivo.toStdString();
    return linhas;
}

// Position 40 with width 16 reads from index 39. A line that ends earlier gives a shorter text,
// without padding.
QString campo(const QString &linha, int posicao, int largura)
{
    return linha.mid(posicao - 1, largura);
}

// Returns void, so a wrong width or a missing row ends the check at once, before the row is read.
void confereArquivo(const ExecucaoEscritores &e, const QString &caso, const QString &arquivo, const QStringList &erros,
                    int estado)
{
    SCOPED_TRACE(arquivo.toStdString());
    const QStringList linhas = e.linhas(arquivo);
    comparaComReferencia(caso, arquivo, linhas);
    const int largura = filegen::registro(e.g->leiaute(), arquivo).largura;
    for (const QString &l : linhas)
        ASSERT_EQ(l.size(), largura);
    const filegen::LinhaArquivo *lista = e.linhaLista(arquivo);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->registros, QString::number(linhas.size()));
    EXPECT_EQ(lista->estado, estado);
    EXPECT_EQ(e.erros(arquivo), erros);
}

} // namespace kvo::test
