#include "registers/TabelasKvo.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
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
    cds.close();
    cds.setFiltered(false);
    cds.setFileName(QString());
    cds.loadFromFile(caminho);
    const QString ano = exercicio.trimmed();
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
    int coluna;
    QString campo;
    Conversao conversao = Conversao::Valor;
};

struct Tabela
{
    int planilha;
    QString arquivo;
    FieldDefs campos;
    QList<Coluna> colunas;
    QString inicio;
    QString fim;
};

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
    switch (v.tipo) {
    case ValorCelula::Tipo::Vazia:
        campo.clear();
        return;
    case ValorCelula::Tipo::Numero:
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
    throw Erro(QStringLiteral("o valor \"%1\" não é um número inteiro").arg(v.comoTexto()));
}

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
        const QString tipo = Maiusculas(QStringView(v.comoTexto()).left(1));
        if (tipo.isEmpty())
            cds.fieldByName(c.campo).clear();
        else
            cds.fieldByName(c.campo).setAsString(tipo);
        break;
    }
    case Conversao::Detalhe: {
        const CodigosDetalhe d = SeparaCodigosDetalhe(v.comoTexto());
        cds.fieldByName(QStringLiteral("FONCODIGO1")).setAsString(d.FONCODIGO1);
        cds.fieldByName(QStringLiteral("FONCODIGO2")).setAsString(d.FONCODIGO2);
        cds.fieldByName(QStringLiteral("IMPOSTOS")).setAsBoolean(d.IMPOSTOS);
        break;
    }
    }
}

std::unique_ptr<ClientDataSet> tabelaVazia(const FieldDefs &campos)
{
    auto cds = std::make_unique<ClientDataSet>();
    cds->fieldDefs() = campos;
    cds->createDataSet();
    // Local tables: saved to packets only, so no change log.
    cds->setLogChanges(false);
    return cds;
}

QString naPasta(const QString &pasta, const QString &arquivo)
{
    if (pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\'))
        return pasta + arquivo;
    return pasta + u'/' + arquivo;
}

} // namespace

ResultadoImportacao ImportacaoTabelasKvo::executa(const QString &planilha, const QString &pastaSaida)
{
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
    if (!dm)
        throw Erro(QStringLiteral("O módulo de dados principal não foi criado."));

    const QList<Coluna> colunasEspecificacao = {{1, QStringLiteral("ANO")},
                                                {2, QStringLiteral("CODIGO")},
                                                {3, QStringLiteral("DESCRICAO")},
                                                {4, QStringLiteral("TIPO"), Conversao::Tipo}};
    const QList<Tabela> tabelas = {
        {1, dm->ArqEspRecXML, tabelaskvo::camposEspecificacao(), colunasEspecificacao,
         QStringLiteral("Inicio da ESPECIFICAÇÃO DA RECEITA"), QStringLiteral("Fim da ESPECIFICAÇÃO DA RECEITA")},
        {2, dm->ArqEspDesXML, tabelaskvo::camposEspecificacao(), colunasEspecificacao,
         QStringLiteral("Inicio da ESPECIFICAÇÃO DA DESPESAS"), QStringLiteral("Fim da ESPECIFICAÇÃO DA DESPESAS ")},
        {3,
         dm->ArqFontRecXML,
         tabelaskvo::camposFonteRecurso(),
         {{1, QStringLiteral("ANO")}, {2, QStringLiteral("CODIGO")}, {3, QStringLiteral("DESCRICAO")}},
         QStringLiteral("Inicio do FONTE DE RECURSO"),
         QStringLiteral("Fim do FONTE DE RECURSO ")},
        {4,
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
         QStringLiteral("Fim do PLANO DE CONTAS")},
    };

    // Everything is read first; the files are replaced only when the whole
    // workbook went through.
    std::vector<std::pair<QString, std::unique_ptr<ClientDataSet>>> prontas;
    for (const Tabela &t : tabelas) {
        status(t.inicio);
        auto cds = tabelaVazia(t.campos);
        pasta.selecionaPlanilha(t.planilha);
        const int linhas = pasta.linhasUsadas();
        iniciaProgresso(linhas + 1);
        for (int passo = 0; passo < linhas; ++passo) {
            const int linha = passo + 2;
            if (AparaControles(pasta.celula(linha, 1).comoTexto()).isEmpty()) {
                linhaLida(QString());
                break;
            }
            cds->append();
            for (const Coluna &c : t.colunas) {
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
        processa();
        status(t.fim);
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
    prontas.emplace_back(naPasta(pastaSaida, dm->ArqConfPlanoXML), std::move(lista));

    // Each file is written whole (temporary file and rename).
    for (const auto &[caminho, cds] : prontas)
        cds->saveToFile(caminho, data::PacketFormat::Xml);
    status(QStringLiteral("Fim do CONFIG PLANO DE CONTAS"));

    Mensagem(QStringLiteral("Arquivos Gerados Com Sucesso!"), TipoDialogo::Personalizado);
    status(QString());
    return ResultadoImportacao::Sucesso;
}

} // namespace kvo
