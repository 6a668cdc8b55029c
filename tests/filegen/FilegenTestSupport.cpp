#include "tests/filegen/FilegenTestSupport.h"

#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "filegen/Catalogo.h"
#include "registers/TabelasKvo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kvo::test {

void gravaTabelaCodigo(const QString &caminho, const data::FieldDefs &campos, const QList<QVariantList> &linhas)
{
    data::ClientDataSet c;
    // The layout goes in before createDataSet, which needs the fields to build the empty table the
    // rows are then appended to.
    c.fieldDefs() = campos;
    c.createDataSet();
    for (const QVariantList &l : linhas)
        c.appendRecord(l);
    c.saveToFile(caminho, data::PacketFormat::Xml);
}

void criaTabelasCodigo(const QString &pastaMorvix, const QString &ano, const QStringList &codigosPlano)
{
    gravaTabelaCodigo(
        pastaMorvix + QStringLiteral("ESP_DESPESA_QZ_2013.XML"), tabelaskvo::camposEspecificacao(),
        {{ano, QStringLiteral("33900000"), QStringLiteral("APLICAÇÕES DIRETAS"), QStringLiteral("0")},
         {ano, QStringLiteral("33903000"), QStringLiteral("MATERIAL DE CONSUMO"), QStringLiteral("1")},
         {ano, QStringLiteral("33903900"), QStringLiteral("SERVIÇOS DE TERCEIROS"), QStringLiteral("1")}});
    gravaTabelaCodigo(pastaMorvix + QStringLiteral("ESP_RECEITA_QZ_2013.XML"), tabelaskvo::camposEspecificacao(),
                      {{ano, QStringLiteral("1112500100"), QStringLiteral("IPTU"), QStringLiteral("1")}});
    gravaTabelaCodigo(pastaMorvix + QStringLiteral("FONTE_RECURSO_QZ_2013.XML"), tabelaskvo::camposFonteRecurso(),
                      {{ano, QStringLiteral("15000000"), QStringLiteral("RECURSOS LIVRES")}});

    // The heading takes sequence 900 because the codes given count up from 1, so the two do not
    // meet while fewer than 900 codes are passed.
    QList<QVariantList> plano{{ano, QStringLiteral("1.0.0.0.0.00.00"), QStringLiteral("ATIVO"), 900, 0, QVariant(),
                               QVariant(), QVariant(), QStringLiteral("0"), false}};
    int seq = 1;
    for (const QString &c : codigosPlano)
        plano.append({ano, c, QStringLiteral("CONTA ") + c, seq++, 1, QVariant(), QVariant(), QVariant(),
                      QStringLiteral("1"), false});
    gravaTabelaCodigo(pastaMorvix + QStringLiteral("PLANO_CONTAS_QZ.XML"), tabelaskvo::camposPlanoContas(), plano);
}

QList<ItemMarcado> todosArquivos2019()
{
    QList<ItemMarcado> itens;
    // A disabled item enters the list with its mark off, so only the enabled ones are really
    // marked.
    for (filegen::Grupo2019 g : filegen::gruposEmOrdem())
        for (const QString &n : filegen::listaDoGrupo(g))
            itens.append({n, !filegen::itemDesabilitado(n)});
    itens.append({filegen::itemCargo2019(), false});
    return itens;
}

filegen::TFiltroTela filtrosDemo(const QString &pastaSaida, const QString &mes)
{
    filegen::TFiltroTela f;
    f._Empresa = 1;
    // "03 - Março" gives 3, from its first two characters; text that does not begin with a number
    // would give 0.
    f._CboMes = mes.left(2).toInt();
    f._EdCaminho = pastaSaida;
    f._EdNome = QStringLiteral("JOÃO BATISTA DE ASSUNÇÃO");
    f._EdCPF = QStringLiteral("123.456.789-09");
    f._EdUnidade = QStringLiteral("4101");
    f._LblNome = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE");
    f._EvDtInicio = QDate(2025, 1, 1);
    f._CheckTXT = todosArquivos2019();
    return f;
}

QStringList linhasDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << caminho.toStdString();
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        ADD_FAILURE() << caminho.toStdString() << " does not end with CR LF";
    // "A\r\nB\r\n" splits into "A", "B" and an empty tail, which is dropped. An empty file splits
    // into one empty string and so ends as an empty list.
    QStringList linhas = DecodificaWindows1252(bytes).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (const QString &l : linhas)
        if (l.contains(u'\r') || l.contains(u'\n'))
            ADD_FAILURE() << "stray line break in " << caminho.toStdString();
    return linhas;
}

void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // ASSERT_TRUE returns from this function alone: the calling test is marked as failed but goes
    // on, without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    // An empty result can also mean an empty file, so a test that must tell the two apart has to
    // check that the file exists.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kvo::test
