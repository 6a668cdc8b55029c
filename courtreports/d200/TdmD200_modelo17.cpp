/*
 * Prints the definitive write-off term: the assets written off in the period, with the value
 * removed, under a text of reasons typed by the user. The form loads that text from a file kept
 * per entity, saves it on request and passes the memo's current lines to Imprimir, which joins
 * them into one paragraph before opening and printing the query. Loading and saving must agree on
 * path, Windows-1252 encoding and line endings.
 */
#include "courtreports/d200/TdmD200_modelo17.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "core/platform/ArquivoSeguro.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "widgets/Forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_modelo17::TdmD200_modelo17(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo17"_s);
    cdsBaixas = anexos::criaDados(this, u"cdsBaixas"_s);
}

TdmD200_modelo17::~TdmD200_modelo17() = default;

QString TdmD200_modelo17::recursoLayout()
{
    return u":/courtreports/d200/layouts/dmD200_modelo17.xml"_s;
}

// Line breaks become single spaces, so the lines "sem uso" and "sem reparo" give "Tendo em vista:
// sem uso sem reparo". An empty list leaves the introduction alone.
QString TdmD200_modelo17::textoMotivos(const QStringList &linhas)
{
    return u"Tendo em vista: "_s + linhas.join(u' ').trimmed();
}

// Yields one row per asset, however many write-offs it had: movements of -300 and -200 give VALOR
// 500, dated by the earlier one. Both ends of the period are included.
void TdmD200_modelo17::abreDados(const anexos::ContextoImpressao &c)
{
    // The value is what the period's write-offs took off the asset.
    const QString sql = anexos::d200::comValorUnitario() +
                        u"SELECT CAST(E.EMPRESA AS VARCHAR(10)) AS UNIDADE, E.EMPRESA AS CODIGO_EMPRESA, "
                        "E.NOME AS DESCR_UNIDADE, S.NOSET_SET AS DESCR_SUBUNIDADE, P.CODIGO_PAT, P.DISCR_PAT, "
                        "P.CODIGO_CPL_PAT AS BALCO_PAT, P.CODIGO_GRU_PAT, P.CHAPA_PAT, P.QUAN_PAT, "
                        "ABS(SUM(B.VALOR_MOV)) AS VALOR, MIN(B.DATA_MOV) AS DATA_BAIXA "
                        "FROM PT_MOVBEM B JOIN PT_CADPAT P ON P.CODIGO_PAT = B.CODIGO_PAT_MOV "
                        "LEFT JOIN PT_CADPATS S ON S.CODIGO_SET = P.CODIGO_SET_ATU_PAT "
                        "LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = S.EMPRESA_SET "
                        "WHERE B.TIPO_MOV = 'B' AND B.DATA_MOV BETWEEN :INICIO AND :FIM"_s;
    // The entity condition and the tail go in separately because the condition must land before
    // the GROUP BY. The tail groups by the ten plain columns ahead of the aggregates, so a change
    // to the select list must be matched here, and its parenthesis closes the subquery that
    // comValorUnitario() opened. The parameters are left to abrePeriodo.
    anexos::d200::abrePeriodo(*cdsBaixas, sql, c, u" AND D.EMPRESA_DES = :EMPRESA"_s,
                              u" GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10) X "
                              "ORDER BY X.CODIGO_EMPRESA, X.DESCR_SUBUNIDADE, X.DATA_BAIXA, X.CODIGO_PAT"_s);
}

void TdmD200_modelo17::Imprimir(const anexos::ContextoImpressao &c, const QStringList &motivos, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, recursoLayout(), u"TERMO DE BAIXA DEFINITIVA"_s);
    anexos::d200::quadroPadrao(m, 17);
    m.periodo(true);
    m.texto(u"ppLBLTITULO"_s, u"BENS PATRIMONIAS - TERMO DE BAIXA DEFINITIVA"_s);
    m.texto(u"ppMes"_s, anexos::rotuloMes(c.MesRef.toInt(), c.AnoATUAL));
    m.texto(u"ppMemoMotivos"_s, textoMotivos(motivos));
    // UNIDADE is the company code cast to text in the query, so that column must stay in the
    // select.
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoUnidade"_s, u"ppEntidadeResumo"_s, u"UNIDADE"_s);

    abreDados(c);
    // The report keeps the address of this local pipeline, so the dataset is closed after
    // printing, not before.
    report::DataSetPipeline baixas(u"PipeBaixas"_s, *cdsBaixas);
    m.pipeline(&baixas);
    m.imprime(parent);
    cdsBaixas->close();
}

TFRelD200_Modelo17::TFRelD200_Modelo17(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"BENS PATRIMONIAIS - Termo de Baixa Definitiva (Modelo 17)"_s, contexto, parent)
{
    auto *painel = componente<QFrame>(u"Panel2"_s, corpo());
    auto *lp = new QVBoxLayout(painel);
    lp->addWidget(new QLabel(u" Tendo em vista:"_s, painel));
    Memo1 = componente<QPlainTextEdit>(u"Memo1"_s, painel);
    lp->addWidget(Memo1);
    layoutCorpo()->addWidget(painel, 1);
    BtnSalvar = componente<QPushButton>(u"BtnSalvar"_s, corpo(), u"&Salvar"_s);
    layoutCorpo()->addWidget(BtnSalvar);
    // The success message depends on the result because salva() shows its own warnings when it
    // fails.
    connect(BtnSalvar, &QPushButton::clicked, this, [this] {
        if (salva())
            showMessage(u"ATENÇÃO"_s, u"Arquivo Salvo Com Sucesso!"_s, MessageIcon::Information);
    });

    // A file that cannot be opened, as before the first save, leaves the memo empty without a
    // message.
    QFile arquivo(arquivoMotivos(contexto.CODEMP));
    if (arquivo.open(QIODevice::ReadOnly)) {
        QString texto = DecodificaWindows1252(arquivo.readAll());
        texto.replace(u"\r\n"_s, u"\n"_s);
        // salva() ends each line with a break, including the last. Removing exactly one keeps the
        // text stable; otherwise each load and save would add an empty line. Blank lines the user
        // left at the end survive.
        if (texto.endsWith(u'\n'))
            texto.chop(1);
        Memo1->setPlainText(texto);
    }
}

// The constructor and salva() both take the path from here, so what is saved for an entity is what
// its form loads next time.
QString TFRelD200_Modelo17::arquivoMotivos(int entidade)
{
    return RetornaCaminho(u"D"_s) + u"ENT"_s + ZerosEsquerda(QString::number(entidade), 3) + u"/KVOQZMODELO17.txt"_s;
}

// Splitting an empty string would give one empty line, and saving would then write a lone line
// break; the empty list makes the file empty instead.
QStringList TFRelD200_Modelo17::linhas() const
{
    const QString texto = Memo1->toPlainText();
    return texto.isEmpty() ? QStringList() : texto.split(u'\n');
}

// The text is checked before anything is written, so a character outside Windows-1252 leaves the
// existing file as it was.
bool TFRelD200_Modelo17::salva()
{
    const QString texto = Memo1->toPlainText();
    if (!CabeEmWindows1252(texto)) {
        showMessage(u"ATENÇÃO"_s, u"O texto tem caracteres que o arquivo de motivos não comporta: corrija-o."_s,
                    MessageIcon::Warning);
        return false;
    }
    QByteArray bytes;
    for (const QString &linha : linhas()) {
        AcrescentaWindows1252(bytes, linha);
        bytes += "\r\n";
    }
    const QString caminho = arquivoMotivos(Contexto.CODEMP);
    QString erro;
    // The folder is created first, as the write needs it. If that fails the write is skipped and
    // erro stays empty, so the general message with the path appears; otherwise the writer's own
    // error text is preferred.
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()) || !ArquivoSeguro::grava(caminho, bytes, &erro)) {
        showMessage(u"ATENÇÃO"_s, erro.isEmpty() ? u"Não é possível criar o arquivo: "_s + caminho : erro,
                    MessageIcon::Warning);
        return false;
    }
    return true;
}

// Uses the memo as it stands, so unsaved changes are printed but not stored.
bool TFRelD200_Modelo17::imprime()
{
    TdmD200_modelo17 modulo;
    modulo.Imprimir(Contexto, linhas(), this);
    return true;
}

namespace {
// Registers the form through its constructor during static initialization.
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo17>(u"TFRelD200_Modelo17"_s)};
} // namespace

} // namespace kvo
