#include "core/TCadCli.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <gtest/gtest.h>

using namespace kvo;

// A server installation: QIRA.INI names the server and the database's path
// on it; the program connects through localhost.
TEST(TdmServidor, ConnectsThroughTheServerOfTheInstallation)
{
    kvo::test::MessageRecorder caixas;
    kvo::test::TestInstalacao::Opcoes o;
    o.servidor = true;
    kvo::test::TestInstalacao inst(o);
    Tdm *m = inst.criaTdm();
    EXPECT_TRUE(m->Conexao->settings().databaseName.startsWith(QStringLiteral("localhost:")))
        << m->Conexao->settings().databaseName.toStdString();
    EXPECT_TRUE(m->Conexao->isOpen());
    EXPECT_EQ(m->CadCli->Exercicio, QStringLiteral("2026"));
    EXPECT_TRUE(TestaConexaoBanco(QStringLiteral("QIRA2026.FDB"), QStringLiteral("D")));
}
