#include "filegen/Catalogo.h"
#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

TEST(Despesas, Dump)
{
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        test::ExecucaoEscritores e(l);
        for (const QString &mes : {u"01 - Janeiro"_s, u"02 - Fevereiro"_s, u"03 - Março"_s}) {
            e.gera(mes);
            std::printf("==== %s %s boxes=%s\n", l == Leiaute::L2019 ? "2019" : "2013", qPrintable(mes),
                        qPrintable(e.caixas.texts().join(u'|')));
            for (const QString &a :
                 {u"Empenho.txt"_s, u"EstorEmp.txt"_s, u"LiqEmp.txt"_s, u"PagEmp.txt"_s, u"Retencao.txt"_s}) {
                std::printf("-- %s\n", qPrintable(a));
                for (const QString &x : e.linhas(a))
                    std::printf("[%s]\n", x.toUtf8().constData());
                for (const QString &x : e.erros(a))
                    std::printf("  ERR %s\n", x.toUtf8().constData());
            }
        }
    }
}
