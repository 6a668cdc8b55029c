// Completes a demo installation made by scripts/demo.sh: the program's own
// settings file, the two companion programs of the accounting product
// (files carrying only a version resource), the demo users and, with
// --tabelas, the court code-table files imported from the demo's court
// workbook.
#include "app/demo/UsuariosDemo.h"
#include "core/Caminhos.h"
#include "core/Instalacao.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "core/data/Params.h"
#include "core/platform/ArquivoSeguro.h"
#include "core/platform/IniFile.h"
#include "core/platform/PeVersion.h"
#include "registers/TabelasKvo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace kvo;

namespace {

// The court code tables of the Morvix folder, imported again when one is
// missing or older than the workbook.
int importaTabelas(const QString &planilha)
{
    // An exception from any step becomes a message and exit status 1 instead of ending the process
    // abruptly.
    try {
        Tdm nomes; // the names of the table files
        const QString morvix = RetornaCaminho(QStringLiteral("TD"));
        const QDateTime dataPlanilha = QFileInfo(planilha).lastModified();
        bool atualizar = false;
        for (const QString &n :
             {nomes.ArqEspRecXML, nomes.ArqEspDesXML, nomes.ArqFontRecXML, nomes.ArqPlanoXML, nomes.ArqConfPlanoXML}) {
            const QFileInfo f(morvix + n);
            // One missing or older file is enough to import all five again; a file with the same
            // time as the workbook counts as current.
            atualizar = atualizar || !f.exists() || f.lastModified() < dataPlanilha;
        }
        if (!atualizar)
            return 0;
        ImportacaoTabelasKvo importacao;
        // Empty status texts are skipped, so they print no blank lines.
        importacao.aoMudarStatus = [](const QString &t) {
            if (!t.isEmpty())
                std::printf("   %s\n", qPrintable(t));
        };
        return importacao.executa(planilha, morvix) == ResultadoImportacao::Sucesso ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "court tables: %s\n", e.what());
        return 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Two arguments counts are valid: 2 (folder alone) and 4 or more (folder, --tabelas,
    // workbook). A count of 3 is an option without its workbook, and argv[2] is compared only when
    // it is known to exist. Wrong usage exits with 2, a failed step with 1.
    if (argc < 2 || argc == 3 || (argc > 3 && qstrcmp(argv[2], "--tabelas") != 0)) {
        std::fprintf(stderr, "usage: kvoqz-demo-setup PROGRAM_FOLDER [--tabelas WORKBOOK]\n");
        return 2;
    }
    // Has to come before the paths below, because pastaPrograma() supplies the folder where the
    // companion files are written.
    definePastaPrograma(QString::fromLocal8Bit(argv[1]));
    const QString conf = instalacao::arquivo();
    // An existing settings file is left untouched, so a second run keeps whatever the installation
    // already uses.
    if (!QFile::exists(conf)) {
        IniFile ini(conf);
        ini.setValue(u"KVOQZ", instalacao::ChaveCifra, QStringLiteral("QZ42"));
        ini.setValue(u"KVOQZ", instalacao::SenhaBanco, QStringLiteral("kvoqz"));
        ini.setValue(u"KVOQZ", instalacao::LinhaFornecedor, QStringLiteral("KVO-QZ Sistemas de Gestão Pública"));
        ini.setValue(u"KVOQZ", instalacao::TextoFornecedor, QStringLiteral("KVO-QZ Sistemas"));
        if (!ini.save()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(conf));
            return 1;
        }
        // The new file holds the cipher key and the database password, so only its owner may read
        // or write it.
        QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Each entry pairs a file name with a four-part version: {8, 0, 0, 183} stands for 8.0.0.183.
    const struct
    {
        QString arquivo;
        FileVersion versao;
    } companheiros[] = {{QStringLiteral("AUXILIARES.EXE"), {{8, 0, 0, 183}}},
                        {QStringLiteral("DIARIO.EXE"), {{8, 2, 1, 16445}}}};
    for (const auto &c : companheiros) {
        const QString caminho = pastaPrograma() + c.arquivo;
        // Any file already there is kept, whatever its version.
        if (QFile::exists(caminho))
            continue;
        QString erro;
        if (!ArquivoSeguro::grava(caminho, makeVersionedPeImage(c.versao), &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
    }
    // Demo users of the accounting product, once.
    try {
        // The year completes the database file name: a stored ANO of 2024 gives QIRA2024.FDB.
        const QString ano = IniFile::read(ArquivoQiraIni(), u"QIRA", u"ANO");
        data::ConnectionSettings s;
        s.databaseName = RetornaCaminho(QStringLiteral("B")) + QStringLiteral("QIRA") + ano + QStringLiteral(".FDB");
        s.userName = instalacao::usuarioBanco();
        s.password = instalacao::senhaBanco();
        data::Connection c(s);
        c.open();
        // Users are added only to an empty table, so a repeated run creates no duplicates. One
        // transaction covers all three users and their entity grants, because gravaUsuarioDemo
        // does not commit by itself.
        if (c.selectValue(QStringLiteral("SELECT COUNT(*) FROM SENHA"), {}).toInt() == 0) {
            c.startTransaction();
            gravaUsuarioDemo(c, QStringLiteral("MASTER"), QStringLiteral("1234"), QStringLiteral("SSS"), {});
            // With the entities {1, 3} this user gets one SENHA row and two PERMISSAO rows;
            // MASTER, with an empty list, gets no PERMISSAO row.
            gravaUsuarioDemo(c, QStringLiteral("JOAO"), QStringLiteral("1357"), QStringLiteral("SNN"), {1, 3},
                             QStringLiteral("111.444.777-35"));
            gravaUsuarioDemo(c, QStringLiteral("MARIA"), QStringLiteral("2468"), QStringLiteral("NSN"), {2});
            c.commit();
        }
        c.close();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "demo users: %s\n", e.what());
        return 1;
    }
    // The tables come last, and the result of their import becomes the exit status of the program.
    if (argc > 3)
        return importaTabelas(QString::fromLocal8Bit(argv[3]));
    return 0;
}
