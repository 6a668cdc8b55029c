#include "core/platform/IniFile.h"
#include "filegen/ConfiguracaoGerador.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

TEST(ConfiguracaoGerador, RoundTripAndDefaults)
{
    QTemporaryDir dir(test::testTempRoot() + u"/cfg-XXXXXX"_s);
    const QString arquivo = dir.path() + u"/KVOQZPARAM.INI"_s;

    const ConfiguracaoGerador padrao = ConfiguracaoGerador::le(arquivo);
    EXPECT_EQ(padrao.comboMes, -1);
    EXPECT_FALSE(padrao.cheio);
    EXPECT_FALSE(padrao.chLicitacao);
    EXPECT_TRUE(padrao.relaciona);
    EXPECT_TRUE(padrao.contaContMes);
    EXPECT_TRUE(padrao.ckContab && padrao.ckFinan && padrao.ckObra && padrao.ckRap && padrao.ckAtosJuri && padrao.ckAd);
    EXPECT_FALSE(padrao.ckPartir01);
    EXPECT_EQ(padrao.rgLicit, 0);

    ConfiguracaoGerador c;
    c.nome = u"JOÃO"_s;
    c.cpf = u"12345678909"_s;
    c.data = u"01/01/2025"_s;
    c.caminho = u"C:\\SAIDA\\"_s;
    c.unidade = u"4101"_s;
    c.codEntidade = u"1"_s;
    c.nomeEntidade = u"PREFEITURA"_s;
    c.comboMes = 12;
    c.codDestino = u"001"_s;
    c.nomeDestino = u"GABINETE"_s;
    c.cheio = true;
    c.chContrato = true;
    c.relaciona = false;
    c.rgContr = 1;
    c.rgLicit = 1;
    c.ckObra = false;
    c.ckPartir01 = true;
    ASSERT_TRUE(c.grava(arquivo));
    const ConfiguracaoGerador l = ConfiguracaoGerador::le(arquivo);
    EXPECT_EQ(l.nome, c.nome);
    EXPECT_EQ(l.caminho, c.caminho);
    EXPECT_EQ(l.comboMes, 12);
    EXPECT_EQ(l.nomeDestino, c.nomeDestino);
    EXPECT_TRUE(l.cheio);
    EXPECT_TRUE(l.chContrato);
    EXPECT_FALSE(l.relaciona);
    EXPECT_EQ(l.rgContr, 1);
    EXPECT_FALSE(l.ckObra);
    EXPECT_TRUE(l.ckPartir01);
    // As the product writes them: truth values "True"/"False", the legal-act
    // switch as a number.
    EXPECT_EQ(IniFile::read(arquivo, u"ZOLQA", u"CHEIO"), u"True"_s);
    EXPECT_EQ(IniFile::read(arquivo, u"ZOLQA", u"RELACIONA"), u"False"_s);
    EXPECT_EQ(IniFile::read(arquivo, u"ZOLQA", u"CKPARTIR01"), u"-1"_s);
    IniFile ini(arquivo);
    EXPECT_EQ(ini.keys(u"ZOLQA").first(), u"NOME"_s);
    EXPECT_EQ(ini.keys(u"ZOLQA").last(), u"CKPARTIR01"_s);

    for (const auto &[texto, valor] : std::initializer_list<std::pair<const char *, bool>>{
             {"TRUE", true}, {"false", false}, {"1", true}, {"0", false}, {"-1", true}, {"talvez", true}}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(valorLogico(QString::fromLatin1(texto), true), valor);
    }
}
