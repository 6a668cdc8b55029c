#include "filegen/ConfiguracaoGerador.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/platform/IniFile.h"

namespace kvo::filegen {

namespace {

constexpr QStringView Secao = u"ZOLQA";

QString textoLogico(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

bool valorLogico(const QString &texto, bool padrao)
{
    const QString t = texto.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n != 0 : padrao;
}

QString ConfiguracaoGerador::arquivo()
{
    return arquivoNaPasta(RetornaCaminho(QStringLiteral("D")), QStringLiteral("KVOQZPARAM.INI"));
}

ConfiguracaoGerador ConfiguracaoGerador::le(const QString &caminho)
{
    const IniFile ini(caminho);
    auto texto = [&](QStringView chave) { return ini.value(Secao, chave); };
    auto logico = [&](QStringView chave, const QString &padrao) {
        return valorLogico(ini.value(Secao, chave, padrao), false);
    };
    auto inteiro = [&](QStringView chave, int padrao) {
        bool ok = false;
        const int n = ini.value(Secao, chave).trimmed().toInt(&ok);
        return ok ? n : padrao;
    };
    ConfiguracaoGerador c;
    c.nome = texto(u"NOME");
    c.cpf = texto(u"CPF");
    c.data = texto(u"DATA");
    c.caminho = texto(u"CAMINHO");
    c.unidade = texto(u"UNIDADE");
    c.codEntidade = texto(u"COD_ENT");
    c.nomeEntidade = texto(u"NOME_ENT");
    c.comboMes = inteiro(u"COMBOMES", -1);
    c.codDestino = texto(u"COD_DESTINO");
    c.nomeDestino = texto(u"NOME_DESTINO");
    c.cheio = logico(u"CHEIO", QStringLiteral("FALSE"));
    c.chLicitacao = logico(u"CHLICITACAO", QStringLiteral("FALSE"));
    c.chContrato = logico(u"CHCONTRATO", QStringLiteral("FALSE"));
    c.relaciona = logico(u"RELACIONA", QStringLiteral("TRUE"));
    c.contaContMes = logico(u"CONTACONTMES", QStringLiteral("TRUE"));
    c.rgContr = inteiro(u"RGCONTR", 0);
    c.rgLicit = inteiro(u"RGLICIT", 0);
    c.ckContab = logico(u"CKCONTAB", QStringLiteral("TRUE"));
    c.ckFinan = logico(u"CKFINAN", QStringLiteral("TRUE"));
    c.ckObra = logico(u"CKOBRA", QStringLiteral("TRUE"));
    c.ckRap = logico(u"CKRAP", QStringLiteral("TRUE"));
    c.ckAtosJuri = logico(u"CKATOSJURI", QStringLiteral("TRUE"));
    c.ckAd = logico(u"CKAD", QStringLiteral("TRUE"));
    c.ckPartir01 = logico(u"CKPARTIR01", QStringLiteral("FALSE"));
    return c;
}

bool ConfiguracaoGerador::grava(const QString &destino) const
{
    IniFile ini(destino);
    ini.setValue(Secao, u"NOME", nome);
    ini.setValue(Secao, u"CPF", cpf);
    ini.setValue(Secao, u"DATA", data);
    ini.setValue(Secao, u"CAMINHO", caminho);
    ini.setValue(Secao, u"UNIDADE", unidade);
    ini.setValue(Secao, u"COD_ENT", codEntidade);
    ini.setValue(Secao, u"NOME_ENT", nomeEntidade);
    ini.setValue(Secao, u"COMBOMES", QString::number(comboMes));
    ini.setValue(Secao, u"COD_DESTINO", codDestino);
    ini.setValue(Secao, u"NOME_DESTINO", nomeDestino);
    ini.setValue(Secao, u"CHEIO", textoLogico(cheio));
    ini.setValue(Secao, u"CHLICITACAO", textoLogico(chLicitacao));
    ini.setValue(Secao, u"CHCONTRATO", textoLogico(chContrato));
    ini.setValue(Secao, u"RELACIONA", textoLogico(relaciona));
    ini.setValue(Secao, u"CONTACONTMES", textoLogico(contaContMes));
    ini.setValue(Secao, u"RGCONTR", QString::number(rgContr));
    ini.setValue(Secao, u"RGLICIT", QString::number(rgLicit));
    ini.setValue(Secao, u"CKCONTAB", textoLogico(ckContab));
    ini.setValue(Secao, u"CKFINAN", textoLogico(ckFinan));
    ini.setValue(Secao, u"CKOBRA", textoLogico(ckObra));
    ini.setValue(Secao, u"CKRAP", textoLogico(ckRap));
    ini.setValue(Secao, u"CKATOSJURI", textoLogico(ckAtosJuri));
    ini.setValue(Secao, u"CKAD", textoLogico(ckAd));
    ini.setValue(Secao, u"CKPARTIR01", ckPartir01 ? QStringLiteral("-1") : QStringLiteral("0"));
    return ini.save();
}

QString cnpjClienteEspecial(const QString &caminho)
{
    return SoNumeros(IniFile::read(caminho, u"ZOLQA", u"CLIENTE_ESPECIAL"));
}

} // namespace kvo::filegen
