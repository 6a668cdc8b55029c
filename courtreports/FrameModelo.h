#pragma once

#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace kvo {
class JanelaAguarde;
namespace data {
class ClientDataSet;
class Params;
} // namespace data
} // namespace kvo

namespace kvo::anexos {

/// The court's deliberations whose models the program prints.
enum class Familia { D200, D277, D285 };

/// The catalogue tab a model was dispatched from.
enum class Aba {
    D277_2021, ///< deliberation 277, tab "2021" (2018 numbering, with the signature radio)
    D277_2018, ///< deliberation 277, tab "Port. 05/2018"
    D277_2017, ///< deliberation 277 in the 2017 numbering
    D200,
    Outros,
    D285_2019,
    D285_2020,
    D285_2021,
};

/// What a catalogue prepares for a court model right before it starts it:
/// the period (as dates, and as typed for the labels), the month of its end,
/// the place-and-date line, the exercise, the entity (0 = consolidated), the
/// three signature blocks, the signature mode, the edition switch and the
/// tab that dispatched.
struct ContextoImpressao
{
    QDate Inicio, Fim;        ///< the period
    QString DtInicio, DtFim;  ///< the same, "dd/mm/yyyy", for the labels
    QString DataJan, DataDez; ///< "dd.mm.yyyy"
    QString MesRef;           ///< "01".."12"
    QString DataRef;          ///< "Cidade/QZ, 31 de dezembro de 2021."
    QString AnoATUAL;
    int CODEMP = 0;
    bool RegiaoESQ = false, RegiaoCEN = false, RegiaoDIR = false;
    /// 0 "Padrão Modelo Deliberação 277", 1 "Padrão Assinatura Dinâmica QIRA".
    int RgAssinaturas = 1;
    QString Delib; ///< "277_2018" selects the 2018 numbering
    Aba aba = Aba::D277_2021;
    /// The catalogue's month (1..12), the hidden month combo.
    int MesCatalogo = 1;

    /// The 2018 numbering of deliberation 277.
    bool numeracao2018() const { return Delib == QLatin1String("277_2018"); }
    int exercicio() const { return AnoATUAL.toInt(); }
};

/// "Mês de Setembro de 2026": the month label of the court models.
QString rotuloMes(int mes, const QString &ano);
/// The chosen entity's condition: " AND <coluna> = :EMPRESA" appended to
/// `sql` and the entity bound in `p`; nothing when consolidated (0).
void condicaoEntidade(const ContextoImpressao &c, const QString &coluna, QString &sql, data::Params &p);
/// A model's dataset on the program's connection, owned by `dono` and named
/// as its layout's pipelines and handlers know it.
data::ClientDataSet *criaDados(QObject *dono, const QString &nome);
/// "Janeiro".."Dezembro"; empty outside 1..12.
QString nomeMes(int mes);

/// The declarations the models print. `naoGuardam` is the choice "Os valores
/// NÃO guardam paridade com os registros contábeis." of `RgParidade`.
QString declaracaoParidade(bool naoGuardam);
/// The asset listings' pair of declarations, of movable or immovable assets.
QString declaracaoBens(bool naoGuardam, bool imoveis);
/// The captions of the `RgParidade` radio of the option forms.
QStringList itensParidade();

/// The label of an entity group in consolidated prints: the name of the
/// row's entity (its whole code), or of the chosen one when it is not 0.
QString entidadeDoGrupo(int escolhida, const QVariant &codigoDaLinha);

/// Shows a court model: the modal preview unless a test replaced it.
using Impressao = std::function<void(report::Report &relatorio, QWidget *parent)>;
Impressao &impressaoModelos();

/// Runs `passo` as a print of the models: a failure is told with its text
/// (database errors translated by the program's handler), the wait window
/// closed first; false when it failed.
bool executaImpressao(QWidget *parent, const QString &modelo, const std::function<void()> &passo);

/// The wait window of the model being printed, closed before the preview
/// opens. A dispatch or an option form opens it with `AguardeModelo`.
class AguardeModelo
{
public:
    AguardeModelo();
    ~AguardeModelo();
    AguardeModelo(const AguardeModelo &) = delete;
    AguardeModelo &operator=(const AguardeModelo &) = delete;
    /// Closes the open wait window, if any.
    static void fecha();

private:
    std::unique_ptr<JanelaAguarde> m_janela;
    AguardeModelo *m_anterior = nullptr;
};

/// One print of a court model: the designed layout from its resource, the
/// stored layout by the family's rule, the header, period and signatures
/// with the family's component names, the logo, the standard pipelines and
/// the output settings. A component the model addresses that the layout
/// lacks is recorded and makes `imprime` fail naming it: nothing prints.
class ImpressaoModelo
{
public:
    /// `recurso` is the layout's resource path; `titulo` names the PDF.
    ImpressaoModelo(Familia familia, const ContextoImpressao &contexto, const QString &recurso, const QString &titulo);
    ~ImpressaoModelo();
    ImpressaoModelo(const ImpressaoModelo &) = delete;
    ImpressaoModelo &operator=(const ImpressaoModelo &) = delete;

    Familia familia() const { return m_familia; }
    const ContextoImpressao &contexto() const { return m_contexto; }
    report::Report &relatorio() { return m_relatorio; }

    /// Loads the stored default layout of `chave` (the design stays when none
    /// is stored). Deliberation 277 loads it in the 2018 numbering, and in
    /// the 2017 numbering too when `ambasEdicoes`. False when the user
    /// dismissed the layout picker: the print does not start.
    bool carregaLayout(const QString &chave, bool ambasEdicoes);

    // Run-time changes, checked: a missing component is recorded.
    void texto(const QString &componente, const QString &valor);
    void visivel(const QString &nome, bool visivel);
    report::Component *componente(const QString &nome);
    /// For components only some layouts of a family have ("where present").
    void textoSeHouver(const QString &componente, const QString &valor);
    /// Components addressed but missing, in order.
    const QStringList &faltando() const { return m_faltando; }

    /// The header of the family for `entidade`: deliberations 200 and 277
    /// `ppEntidade`, `ppEndereco`, `ppCNPJ` (and the exercise `ppANO` where
    /// the layout has it), deliberation 285 `ppEntidade2`, `ppEndereco2`,
    /// `ppCNPJ2`; and the place-and-date line (`DtFinal`, `DtFinal2`).
    void cabecalho(int entidade);
    /// The period label: `LReferencia` (deliberation 285 `LReferencia1`,
    /// always with "Período: ").
    void periodo(bool comPrefixo);

    /// Deliberations 200 and 285: the blocks as the entity's signatories say
    /// (names with `sufixo`, "2" in deliberation 285).
    void blocosPorEntidade(const QString &sufixo = QString());
    /// Deliberation 285's frame in one step: the header of the context's
    /// entity, the blocks of suffix "2" and the period.
    void moldura285();

    /// Deliberation 277, signatures by the catalogue radio: the dynamic
    /// blocks as the entity's signatories say (only centre and right with
    /// `centroDireita`), or the deliberation's table `tabela` with the
    /// declaration memo copied into `memoTabela`. `sufixo` names the blocks.
    struct AssinaturasRadio
    {
        QString tabela = QStringLiteral("ppRgAssinaturas");
        QString memo;       ///< the standalone declaration memo, if any
        QString memoTabela; ///< its copy inside the table
        bool centroDireita = false;
        QString sufixo;
    };
    void assinaturasPorRadio(const AssinaturasRadio &opcoes);
    /// Deliberation 277, models 30 and 33: 0 shows the table when the entity
    /// has responsible persons, 1 the dynamic blocks.
    void assinaturasPadrao277(int modo, const QString &tabela = QStringLiteral("ppRgAssinaturas"),
                              const QString &sufixo = QString());

    /// Deliberation 285's title by exercise: `comQuadro` (with the court's
    /// frame reference) below 2021, `semQuadro` from 2021 on.
    void titulo285(const QString &comQuadro, const QString &semQuadro,
                   const QString &componente = QStringLiteral("lblTit"));
    /// The parity declaration into `memo`.
    void declaracao(const QString &memo, bool naoGuardam);

    /// A pipeline of the model (not owned).
    void pipeline(report::Pipeline *p);

    /// Prints: fails (kvo::Erro, nothing printed) when components were
    /// missing; else closes the wait window and hands the report to the
    /// print hook (the modal preview).
    void imprime(QWidget *parent);

private:
    void pipelinesPadrao();

    Familia m_familia;
    ContextoImpressao m_contexto;
    report::Report m_relatorio;
    report::TablePipeline m_logo;
    std::unique_ptr<report::Pipeline> m_cliente;
    QStringList m_faltando;
};

} // namespace kvo::anexos
