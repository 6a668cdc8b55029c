/*
 * Turns the workbook with the court's codes into five local XML files, and reads such a file back
 * for one exercise. An import goes from checks to memory to disk: each sheet has its title row
 * compared, then its rows are converted field by field into an in-memory dataset that waits in a
 * list until the whole workbook has gone through. The relationship list is derived from the chart
 * of accounts, which must therefore be the last sheet read. Files are written only after that, so
 * an error while reading leaves the previous ones in place. Callers follow the run through
 * optional callbacks.
 */
#include "registers/TabelasKvo.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/platform/ArquivoSeguro.h"
#include "registers/PastaTrabalho.h"

#include <QFileInfo>

#include <cmath>
#include <memory>
#include <vector>

namespace kvo {

using data::ClientDataSet;
using data::FieldDef;
using data::FieldDefs;
using data::FieldType;

namespace tabelaskvo {

// Shared by the revenue and the expense tables, which differ only in their file, so a change here
// alters both.
FieldDefs camposEspecificacao()
{
    return {FieldDef(QStringLiteral("ANO"), FieldType::String, 4),
            FieldDef(QStringLiteral("CODIGO"), FieldType::String, 30),
            FieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 255),
            FieldDef(QStringLiteral("TIPO"), FieldType::String, 1)};
}

FieldDefs camposFonteRecurso()
{
    return {FieldDef(QStringLiteral("ANO"), FieldType::String, 4),
            FieldDef(QStringLiteral("CODIGO"), FieldType::String, 30),
            FieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 255)};
}

// FONCODIGO1, FONCODIGO2 and IMPOSTOS have no workbook column of their own: all three are derived
// from the single detail column, by SeparaCodigosDetalhe.
FieldDefs camposPlanoContas()
{
    return {FieldDef(QStringLiteral("ANO"), FieldType::String, 4),
            FieldDef(QStringLiteral("CODIGO"), FieldType::String, 30),
            FieldDef(QStringLiteral("DESCRICAO"), FieldType::String, 255),
            FieldDef(QStringLiteral("SEQ"), FieldType::Integer),
            FieldDef(QStringLiteral("ATRIB"), FieldType::Integer),
            FieldDef(QStringLiteral("FONCODIGO1"), FieldType::String, 5),
            FieldDef(QStringLiteral("FONCODIGO2"), FieldType::String, 5),
            FieldDef(QStringLiteral("DESCRCONTA"), FieldType::String, 255),
            FieldDef(QStringLiteral("TIPO"), FieldType::String, 1),
            FieldDef(QStringLiteral("IMPOSTOS"), FieldType::Boolean)};
}

// BALCO, TITCO and TIPO are filled from the chart of accounts; CODIGO_KVO is left unset by the
// import.
FieldDefs camposRelacionamentoPlano()
{
    return {FieldDef(QStringLiteral("BALCO"), FieldType::String, 30),
            FieldDef(QStringLiteral("TITCO"), FieldType::String, 120),
            FieldDef(QStringLiteral("CODIGO_KVO"), FieldType::String, 255),
            FieldDef(QStringLiteral("TIPO"), FieldType::String, 1)};
}

} // namespace tabelaskvo

CodigosDetalhe SeparaCodigosDetalhe(QStringView texto)
{
    // Punctuation is dropped before counting, so "01.02" becomes "0102" and gives "01", "02" and
    // IMPOSTOS false. "15" gives an empty first code, "15" as the second and IMPOSTOS true; "123"
    // gives "12" and true. Without digits both codes stay empty and IMPOSTOS is false.
    const QString digitos = SoDigitos(texto);
    CodigosDetalhe r;
    if (digitos.size() == 4) {
        r.FONCODIGO1 = digitos.left(2);
        r.FONCODIGO2 = digitos.mid(2, 2);
        r.IMPOSTOS = false;
    } else {
        r.FONCODIGO2 = digitos.left(2);
        r.IMPOSTOS = !digitos.isEmpty();
    }
    return r;
}

void CarregaTabelaKvo(ClientDataSet &cds, const QString &caminho, const QString &exercicio)
{
    // The filter of an earlier load is switched off before the new rows come in, and the new one
    // is switched on only once it is set, so the old exercise is never applied to the new file.
    cds.close();
    cds.setFiltered(false);
    cds.setFileName(QString());
    cds.loadFromFile(caminho);
    const QString ano = exercicio.trimmed();
    // The exercise is captured by value because the filter goes on being evaluated after this
    // function has returned. Both sides are trimmed, so blanks around the year do not hide a row.
    cds.setFilter(
        [ano](const ClientDataSet &c) { return c.fieldByName(QStringLiteral("ANO")).asString().trimmed() == ano; });
    cds.setFiltered(true);
    cds.first();
}

namespace {

/// How a workbook column reaches its field.
enum class Conversao {
    Valor,   ///< the cell's value as it comes
    Tipo,    ///< the first character of the text, upper case
    Detalhe, ///< the detail codes: FONCODIGO1, FONCODIGO2 and IMPOSTOS
};

struct Coluna
{
    // Counted from 1, as the workbook's cells are.
    int coluna;
    // Empty for Conversao::Detalhe, which writes three fixed fields; the error message then shows
    // FONCODIGO in its place.
    QString campo;
    Conversao conversao = Conversao::Valor;
};

struct Tabela
{
    // The sheet's position in the workbook, counted from 1. Sheets are found by position and not
    // by name, which is why their titles are checked.
    int planilha;
    QString nome; ///< the table, for messages
    // The file's name, joined to the output folder when the table is ready.
    QString arquivo;
    FieldDefs campos;
    QList<Coluna> colunas;
    QString inicio;
    QString fim;
    /// Row 1 of the sheet, column by column (empty: any title).
    QStringList cabecalho;
};

// A header title as compared: trimmed, upper case, without accents.
QString tituloComparavel(const ValorCelula &v)
{
    // Lets a title such as " Descrição " match the expected "DESCRICAO". Only the cell goes
    // through this, so the expected titles must themselves be written in upper case and without
    // accents.
    return RemoveAcentos(AparaControles(v.comoTexto()).toString().toUpper());
}

// Row 1 must hold the table's titles: a sheet of another table, or one
// moved to the wrong place, is refused before anything is written.
void verificaCabecalho(const PastaTrabalho &pasta, const Tabela &t)
{
    for (int c = 0; c < t.cabecalho.size(); ++c) {
        // An empty expected title accepts whatever the sheet has; the chart of accounts uses this
        // for its columns 6 and 7.
        if (t.cabecalho[c].isEmpty())
            continue;
        const QString achado = tituloComparavel(pasta.celula(1, c + 1));
        if (achado != t.cabecalho[c])
            throw Erro(
                QStringLiteral("A planilha %1 deveria trazer a tabela %2: na linha 1, a coluna %3 deveria ter o título "
                               "\"%4\" e tem \"%5\". Confira a ordem das planilhas (receita, despesa, "
                               "fonte de recurso, plano de contas).\rNenhum arquivo foi alterado.")
                    .arg(t.planilha)
                    .arg(t.nome)
                    .arg(c + 1)
                    .arg(t.cabecalho[c], pasta.celula(1, c + 1).comoTexto()));
    }
}

// Picks the text to place inside the message about a cell. The two exception types of the program
// carry their message as a QString; for others, what() is read as UTF-8.
QString textoDoErro(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->mensagem();
    if (const auto *erro = dynamic_cast<const data::DataError *>(&e))
        return erro->message();
    return QString::fromUtf8(e.what());
}

// A whole number for an integer field, from a numeric or a text cell.
void atribuiInteiro(data::Field &campo, const ValorCelula &v)
{
    // A case that stores or clears the field returns at once; one that cannot breaks out of the
    // switch and ends in the throw below.
    switch (v.tipo) {
    case ValorCelula::Tipo::Vazia:
        campo.clear();
        return;
    case ValorCelula::Tipo::Numero:
        // The finite and range tests come before the cast, which is undefined for a double that
        // does not fit. 12.0 is stored as 12, while 12.5 is refused rather than rounded.
        if (std::isfinite(v.numero) && std::floor(v.numero) == v.numero && std::fabs(v.numero) < 2147483648.0) {
            campo.setAsInteger(static_cast<qint64>(v.numero));
            return;
        }
        break;
    case ValorCelula::Tipo::Texto: {
        // The workbook's texts lose the blanks and control characters at
        // their ends.
        const QString t = AparaControles(v.texto).toString();
        if (t.isEmpty()) {
            campo.clear();
            return;
        }
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (ok && n >= -2147483648LL && n <= 2147483647LL) {
            campo.setAsInteger(n);
            return;
        }
        break;
    }
    default:
        break;
    }
    // Only a fragment, in lower case and without a full stop: executa puts the sheet, row and
    // column before it and the stop after it.
    throw Erro(QStringLiteral("o valor \"%1\" não é um número inteiro").arg(v.comoTexto()));
}

// The field's type decides the conversion, not the cell's: a code typed as a number still reaches
// a string field as text, and an empty cell clears the field.
void atribuiValor(data::Field &campo, const ValorCelula &v)
{
    switch (campo.dataType()) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::LargeInt:
        atribuiInteiro(campo, v);
        return;
    default:
        break;
    }
    const QString t = v.comoTexto();
    if (v.tipo == ValorCelula::Tipo::Vazia)
        campo.clear();
    else
        campo.setAsString(t);
}

void atribuiColuna(ClientDataSet &cds, const Coluna &c, const ValorCelula &v)
{
    switch (c.conversao) {
    case Conversao::Valor:
        atribuiValor(cds.fieldByName(c.campo), v);
        break;
    case Conversao::Tipo: {
        // The view points into a temporary text that lives until the end of this statement, so
        // keeping the view in a variable of its own would leave it dangling.
        const QString tipo = Maiusculas(QStringView(v.comoTexto()).left(1));
        if (tipo.isEmpty())
            cds.fieldByName(c.campo).clear();
        else
            cds.fieldByName(c.campo).setAsString(tipo);
        break;
    }
    // One cell fills three fields here, so c.campo is not used.
    case Conversao::Detalhe: {
        const CodigosDetalhe d = SeparaCodigosDetalhe(v.comoTexto());
        cds.fieldByName(QStringLiteral("FONCODIGO1")).setAsString(d.FONCODIGO1);
        cds.fieldByName(QStringLiteral("FONCODIGO2")).setAsString(d.FONCODIGO2);
        cds.fieldByName(QStringLiteral("IMPOSTOS")).setAsBoolean(d.IMPOSTOS);
        break;
    }
    }
}

// The layout must be in place before createDataSet, which builds the empty table from it.
std::unique_ptr<ClientDataSet> tabelaVazia(const FieldDefs &campos)
{
    auto cds = std::make_unique<ClientDataSet>();
    cds->fieldDefs() = campos;
    cds->createDataSet();
    // Local tables: saved to packets only, so no change log.
    cds->setLogChanges(false);
    return cds;
}

// Accepts either separator at the end of the folder: "saida" gives "saida/X.XML", while a folder
// already ending in a separator is used as it is. An empty folder leaves the bare name.
QString naPasta(const QString &pasta, const QString &arquivo)
{
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta + arquivo;
    return pasta + u'/' + arquivo;
}

} // namespace

ResultadoImportacao ImportacaoTabelasKvo::executa(const QString &planilha, const QString &pastaSaida)
{
    // Each callback may be unset, and calling an empty std::function throws, so these wrappers
    // test it first.
    auto status = [this](const QString &t) {
        if (aoMudarStatus)
            aoMudarStatus(t);
    };
    auto linhaLida = [this](const QString &t) {
        if (aoLerLinha)
            aoLerLinha(t);
    };
    auto iniciaProgresso = [this](int partes) {
        if (aoIniciarProgresso)
            aoIniciarProgresso(partes);
    };
    auto avanca = [this] {
        if (aoAvancar)
            aoAvancar();
    };
    auto processa = [this] {
        if (aoProcessarEventos)
            aoProcessarEventos();
    };

    if (!QFileInfo(planilha).isFile()) {
        Mensagem(QStringLiteral("Arquivo Não Localizado, Importação Cancelada!!!"), TipoDialogo::Personalizado);
        return ResultadoImportacao::ArquivoNaoLocalizado;
    }
    PastaTrabalho pasta;
    if (!pasta.abre(planilha)) {
        // Why it cannot be read (damaged, protected by a password, not a
        // workbook), never an empty workbook taken as good.
        Mensagem(pasta.erro() + QStringLiteral("\rImportação Cancelada!!!"), TipoDialogo::Personalizado);
        return ResultadoImportacao::PlanilhaNaoAbre;
    }
    // Must come before the list of tables, which takes its file names from dm.
    if (!dm)
        throw Erro(QStringLiteral("O módulo de dados principal não foi criado."));

    const QList<Coluna> colunasEspecificacao = {{1, QStringLiteral("ANO")},
                                                {2, QStringLiteral("CODIGO")},
                                                {3, QStringLiteral("DESCRICAO")},
                                                {4, QStringLiteral("TIPO"), Conversao::Tipo}};
    const QStringList cabecalhoEspecificacao = {QStringLiteral("ANO"), QStringLiteral("CODIGO"),
                                                QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")};
    // The order counts twice: it follows the sheets' positions, and the chart of accounts must
    // stay last because the relationship list is built from the last dataset.
    const QList<Tabela> tabelas = {
        {1, QStringLiteral("ESPECIFICAÇÃO DA RECEITA"), dm->ArqEspRecXML, tabelaskvo::camposEspecificacao(),
         colunasEspecificacao, QStringLiteral("Inicio da ESPECIFICAÇÃO DA RECEITA"),
         QStringLiteral("Fim da ESPECIFICAÇÃO DA RECEITA"), cabecalhoEspecificacao},
        {2, QStringLiteral("ESPECIFICAÇÃO DA DESPESA"), dm->ArqEspDesXML, tabelaskvo::camposEspecificacao(),
         colunasEspecificacao, QStringLiteral("Inicio da ESPECIFICAÇÃO DA DESPESAS"),
         QStringLiteral("Fim da ESPECIFICAÇÃO DA DESPESAS "), cabecalhoEspecificacao},
        {3,
         QStringLiteral("FONTE DE RECURSO"),
         dm->ArqFontRecXML,
         tabelaskvo::camposFonteRecurso(),
         {{1, QStringLiteral("ANO")}, {2, QStringLiteral("CODIGO")}, {3, QStringLiteral("DESCRICAO")}},
         QStringLiteral("Inicio do FONTE DE RECURSO"),
         QStringLiteral("Fim do FONTE DE RECURSO "),
         {QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")}},
        {4,
         QStringLiteral("PLANO DE CONTAS"),
         dm->ArqPlanoXML,
         tabelaskvo::camposPlanoContas(),
         {{1, QStringLiteral("ANO")},
          {2, QStringLiteral("CODIGO")},
          {3, QStringLiteral("DESCRICAO")},
          {4, QStringLiteral("SEQ")},
          {5, QStringLiteral("ATRIB")},
          {6, QString(), Conversao::Detalhe},
          {7, QStringLiteral("DESCRCONTA")},
          {8, QStringLiteral("TIPO"), Conversao::Tipo}},
         QStringLiteral("Inicio do PLANO DE CONTAS"),
         QStringLiteral("Fim do PLANO DE CONTAS"),
         {QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("SEQ"),
          QStringLiteral("ATRIB"), QString(), QString(), QStringLiteral("TIPO")}},
    };

    // Everything is read first; the files are replaced only when the whole
    // workbook went through.
    std::vector<std::pair<QString, std::unique_ptr<ClientDataSet>>> prontas;
    for (const Tabela &t : tabelas) {
        status(t.inicio);
        auto cds = tabelaVazia(t.campos);
        pasta.selecionaPlanilha(t.planilha);
        verificaCabecalho(pasta, t);
        const int linhas = pasta.linhasUsadas();
        iniciaProgresso(linhas + 1);
        for (int passo = 0; passo < linhas; ++passo) {
            // Row 1 holds the titles, so data starts at row 2; with 10 rows used, the loop reads
            // row 11 at the latest.
            const int linha = passo + 2;
            // A blank first column (ANO) ends the sheet, even when rows further down are filled.
            if (AparaControles(pasta.celula(linha, 1).comoTexto()).isEmpty()) {
                linhaLida(QString());
                break;
            }
            cds->append();
            for (const Coluna &c : t.colunas) {
                // The cell's error is caught here, where its sheet, row and column are known, and
                // raised again with them; the whole import stops at the first bad cell.
                try {
                    atribuiColuna(*cds, c, pasta.celula(linha, c.coluna));
                } catch (const std::exception &e) {
                    throw Erro(QStringLiteral("Planilha %1, linha %2, coluna %3 (%4): %5.\rNenhum arquivo foi "
                                              "alterado.")
                                   .arg(t.planilha)
                                   .arg(linha)
                                   .arg(c.coluna)
                                   .arg(c.campo.isEmpty() ? QStringLiteral("FONCODIGO") : c.campo, textoDoErro(e)));
                }
            }
            cds->post();
            linhaLida(cds->fieldByName(QStringLiteral("DESCRICAO")).asString());
            avanca();
        }
        // An empty table would wipe the court's codes of every exercise.
        if (cds->recordCount() == 0)
            throw Erro(QStringLiteral("A planilha %1 (%2) não tem linhas de dados: a linha 2 deve trazer a primeira "
                                      "linha da tabela.\rNenhum arquivo foi alterado.")
                           .arg(t.planilha)
                           .arg(t.nome));
        processa();
        status(t.fim);
        // The dataset moves into the list and stays in memory, since nothing may be written until
        // the remaining sheets have passed too.
        prontas.emplace_back(naPasta(pastaSaida, t.arquivo), std::move(cds));
    }

    // The initial relationship list: one row per chart row of every
    // exercise, in the chart's order, without court code.
    status(QStringLiteral("Inicio do CONFIG PLANO DE CONTAS"));
    ClientDataSet &plano = *prontas.back().second;
    auto lista = tabelaVazia(tabelaskvo::camposRelacionamentoPlano());
    iniciaProgresso(plano.recordCount() + 1);
    for (plano.first(); !plano.eof(); plano.next()) {
        lista->append();
        lista->fieldByName(QStringLiteral("BALCO"))
            .setAsString(SoDigitos(plano.fieldByName(QStringLiteral("CODIGO")).asString()));
        lista->fieldByName(QStringLiteral("TITCO"))
            .setAsString(plano.fieldByName(QStringLiteral("DESCRICAO")).asString());
        lista->fieldByName(QStringLiteral("TIPO")).setAsString(plano.fieldByName(QStringLiteral("TIPO")).asString());
        lista->post();
        linhaLida(lista->fieldByName(QStringLiteral("TITCO")).asString());
        avanca();
    }
    processa();
    // Added last, so the list now holds the four tables and then the relationship list.
    prontas.emplace_back(naPasta(pastaSaida, dm->ArqConfPlanoXML), std::move(lista));

    // The five files are written whole and together: all are complete
    // before any replaces its previous file, and a failed rename puts the
    // previous files back.
    std::vector<std::unique_ptr<ArquivoSeguro>> arquivos;
    // Plain pointers for concluiJuntos; the files belong to arquivos, which must outlive that
    // call.
    std::vector<ArquivoSeguro *> juntos;
    for (const auto &[caminho, cds] : prontas) {
        auto &a = arquivos.emplace_back(std::make_unique<ArquivoSeguro>(caminho));
        // Throwing here comes before concluiJuntos, so none of the previous files has been
        // replaced yet, even if earlier files of the loop were fully written.
        if (!a->abre() || !a->escreve(cds->saveToBytes(data::PacketFormat::Xml)))
            throw Erro(a->erro() + QStringLiteral(".\rNenhum arquivo foi alterado."));
        juntos.push_back(a.get());
    }
    QString erro;
    // concluiJuntos reports through this flag whether the previous files are untouched; the
    // message promises that nothing changed only when they are.
    bool intactos = true;
    if (!ArquivoSeguro::concluiJuntos(juntos, &erro, &intactos))
        throw Erro(erro + (intactos ? QStringLiteral(".\rNenhum arquivo foi alterado.") : QStringLiteral(".")));
    status(QStringLiteral("Fim do CONFIG PLANO DE CONTAS"));

    Mensagem(QStringLiteral("Arquivos Gerados Com Sucesso!"), TipoDialogo::Personalizado);
    status(QString());
    return ResultadoImportacao::Sucesso;
}

} // namespace kvo
