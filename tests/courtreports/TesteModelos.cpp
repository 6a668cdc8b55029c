/*
 * Drives the court model tests without a preview window or an outside program. SetUp points two
 * hooks at the fixture: the template opener only records what it was asked to open, and the print
 * hook writes each report to a numbered PDF. The tests then click catalogue items through
 * `imprimeItem`, which answers the option form and reads the text back from the latest PDF.
 * `impressos` and `pdf` carry the result from the hook to the test, and TearDown has to clear the
 * hooks because both hold a pointer to the fixture.
 */
#include "tests/courtreports/TesteModelos.h"

#include "core/Caminhos.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"
#include "reports/engine/PdfOutput.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace kvo::test {

void TesteModelos::SetUp()
{
    inst.criaTdm();
    assinaturas = std::make_unique<TdmAssinatura_KVOQZ>();
    entra(u"ADMIN"_s, QString());
    // The returned flag lets a test play a failed opening by setting `abreComSucesso` to false;
    // the request is recorded either way, e.g. as "word:" plus the path.
    anexos::abridorArquivo() = [this](const QString &caminho, bool word) {
        abertos << (word ? u"word:"_s : u"shell:"_s) + caminho;
        return abreComSucesso;
    };
    // The counter moves before the PDF is written, so the first print is modelo1.pdf and a failed
    // write still counts as a print. The assertions leave only this lambda, not the running test.
    anexos::impressaoModelos() = [this](report::Report &r, QWidget *) {
        ASSERT_TRUE(pasta.isValid());
        pdf = pasta.filePath(u"modelo%1.pdf"_s.arg(++impressos));
        const auto res = report::writePdf(r, pdf);
        ASSERT_TRUE(res.ok) << s(res.error);
    };
    mensagens.clear();
}

void TesteModelos::TearDown()
{
    anexos::abridorArquivo() = nullptr;
    anexos::impressaoModelos() = nullptr;
    entra(QString(), QString());
    assinaturas.reset();
    inst.destroiTdm();
}

void TesteModelos::entra(const QString &login, const QString &codigo)
{
    SessaoLogin = login;
    SessaoNomeUsuario = login;
    SessaoCodigoUsuario = codigo;
}

// There is no WHERE clause, so every CADCLI row takes the year.
void TesteModelos::exercicio(int ano)
{
    ASSERT_TRUE(ExecutaComando(u"UPDATE CADCLI SET MEXER = :ANO"_s, {{u"ANO"_s, QString::number(ano)}}));
}

// With `fim` on 5 March 2024, DtFim is "05/03/2024", DataDez "05.03.2024", MesRef "03" and
// MesCatalogo 3.
anexos::ContextoImpressao TesteModelos::periodo(const QDate &inicio, const QDate &fim, int empresa)
{
    anexos::ContextoImpressao c;
    c.Inicio = inicio;
    c.Fim = fim;
    c.DtInicio = inicio.toString(u"dd/MM/yyyy"_s);
    c.DtFim = fim.toString(u"dd/MM/yyyy"_s);
    c.DataJan = inicio.toString(u"dd.MM.yyyy"_s);
    c.DataDez = fim.toString(u"dd.MM.yyyy"_s);
    c.MesRef = fim.toString(u"MM"_s);
    c.MesCatalogo = fim.month();
    c.DataRef = anexos::linhaLocalData(u"SÃO JOÃO DO VALE"_s, u"QV"_s, fim);
    c.AnoATUAL = QString::number(fim.year());
    c.CODEMP = empresa;
    return c;
}

// Selecting an item in code does not emit itemClicked, so the signal is emitted by hand. `indice`
// must exist, since topLevelItem gives null outside the list.
void TesteModelos::clica(QTreeWidget *lista, int indice)
{
    lista->setCurrentItem(lista->topLevelItem(indice));
    emit lista->itemClicked(lista->topLevelItem(indice), 0);
}

int TesteModelos::posicao(const std::vector<anexos::ItemCatalogo> &itens, const QString &classe)
{
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].classe == classe)
            return int(i);
    ADD_FAILURE() << "no catalogue item carries " << s(classe);
    return -1;
}

QString TesteModelos::imprimeItem(QTreeWidget *lista, int indice, int paridade, QString *formulario, bool modal)
{
    QString mostrado;
    if (modal) {
        // Set up before the click, because a modal form holds the click until it closes. Any other
        // window is closed at once and leaves `mostrado` empty.
        quandoModal([&mostrado, paridade](QWidget *w) {
            auto *form = qobject_cast<anexos::FormModelo *>(w);
            if (!form) {
                w->close();
                return;
            }
            mostrado = form->objectName();
            if (form->RgParidade)
                form->RgParidade->setItemIndex(paridade);
            form->BtnImprimir->click();
            form->btncancelar->click();
        });
    }
    // Compared with the count before the click, so one test can print several times. A negative
    // `indice`, as `posicao` gives on a miss, clicks nothing and fails the expectation below.
    const int antes = impressos;
    if (indice >= 0)
        clica(lista, indice);
    EXPECT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
    if (formulario)
        *formulario = mostrado;
    return impressos > antes ? pdfText(pdf, true) : QString();
}

QStringList TesteModelos::abas(const QTabWidget *pc)
{
    QStringList r;
    for (int i = 0; i < pc->count(); ++i)
        if (pc->isTabVisible(i))
            r << pc->tabText(i);
    return r;
}

// `pasta` here is the parameter, a subfolder name, and hides the temporary directory member of the
// same name.
QString TesteModelos::modelo(const QString &pasta, const QString &arquivo, const QByteArray &conteudo)
{
    const QString dir = RetornaCaminho(u"TD"_s) + u"qz/"_s + pasta;
    QDir().mkpath(dir);
    QFile f(dir + u'/' + arquivo);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return f.fileName();
}

void TesteModelos::assinaturasDe(const QString &codigo)
{
    // Opened before the append, so the new row joins the loaded set; the post must come before
    // gravaArquivo for the row to be complete when it is written.
    assinaturas->abreArquivo();
    data::ClientDataSet &c = *assinaturas->CdsAssinatura;
    c.append();
    c.fieldByName(u"COD_EMPRESA"_s).setAsString(codigo);
    c.fieldByName(u"FAZ_ESQUERDA"_s).setAsBoolean(true);
    c.fieldByName(u"NOME_ESQUERDA"_s).setAsString(u"ANA PAULA REIS"_s);
    c.fieldByName(u"CARGO_ESQUERDA"_s).setAsString(u"PREFEITA"_s);
    c.fieldByName(u"CPF_ESQUERDA"_s).setAsString(u"111.444.777-35"_s);
    c.fieldByName(u"FAZ_CENTRO"_s).setAsBoolean(false);
    c.fieldByName(u"FAZ_DIREITA"_s).setAsBoolean(true);
    c.fieldByName(u"NOME_DIREITA"_s).setAsString(u"CARLOS CONTADOR"_s);
    c.fieldByName(u"CARGO_DIREITA"_s).setAsString(u"CONTADOR"_s);
    c.post();
    assinaturas->gravaArquivo();
}

QString TesteModelos::textoImpresso() const
{
    return pdfText(pdf);
}

} // namespace kvo::test
