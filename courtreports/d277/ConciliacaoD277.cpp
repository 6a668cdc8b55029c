/*
 * Gathers and checks the options of a bank reconciliation statement, then fetches and sorts the
 * items it prints. FormConciliacao builds the input fields, and its filtro() turns them into a
 * FiltroConciliacao, usable only when it returns true. itensQuadro() queries the rows for that
 * filter, and ordenaQuadro() sorts them and adds them to a pipeline. Rows are plain value lists
 * whose positions follow camposQuadro(), so the query, the sort indexes and the pipeline all
 * depend on that order.
 */
#include "courtreports/d277/ConciliacaoD277.h"

#include "core/Formatacao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/SqlQuery.h"
#include "courtreports/EscolhaContaBancaria.h"
#include "reports/engine/Pipeline.h"
#include "widgets/Forms.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kvo::anexos {

FormConciliacao::FormConciliacao(const QString &painel, const QString &rotuloEntidade,
                                 const ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"KVO - QZ"_s, contexto, Botoes{u"btnOK"_s, u"&OK"_s, u"btncancelar"_s, true}, parent)
{
    LblTitulo->setText(painel);
    auto *campos = new QFormLayout;
    auto *linhaConta = new QHBoxLayout;
    EdConta = componente<QLineEdit>(u"EdConta"_s, corpo());
    BitBtn2 = componente<QPushButton>(u"BitBtn2"_s, corpo(), u"..."_s);
    linhaConta->addWidget(EdConta, 1);
    linhaConta->addWidget(BitBtn2);
    campos->addRow(u"Conta:"_s, linhaConta);
    edContaC = componente<QLineEdit>(u"edContaC"_s, corpo());
    campos->addRow(u"Conta Compl.:"_s, edContaC);
    LblEntidade = componente<QLabel>(rotuloEntidade, corpo(), u"Cód. Entidade: "_s);
    campos->addRow(LblEntidade);
    Label2 = componente<QLabel>(u"Label2"_s, corpo(), u"Conciliação até a data"_s);
    DataFIM = componente<TEvDateEdit>(u"DataFIM"_s, corpo());
    DataFIM->setDateText(contexto.DtFim);
    campos->addRow(Label2, DataFIM);
    CheckTodas = componente<QCheckBox>(u"CheckTodas"_s, corpo(), u"Imprimir Todas as Contas Bancárias"_s);
    campos->addRow(CheckTodas);
    layoutCorpo()->addLayout(campos);
    adicionaParidade();
    // Created last because it takes the widgets built above.
    Escolha = new EscolhaContaBancaria(EdConta, edContaC, LblEntidade, BitBtn2, contexto.CODEMP, this);
}

// Hiding affects the display only: filtro() still reads the date, which starts as the end of the
// context's period.
void FormConciliacao::mostraData(bool mostra)
{
    Label2->setVisible(mostra);
    DataFIM->setVisible(mostra);
}

QCheckBox *FormConciliacao::adicionaOpcao(const QString &nome, const QString &texto)
{
    auto *c = componente<QCheckBox>(nome, corpo(), texto);
    // Inserting before the last item keeps that item at the bottom, and a second option lands
    // below the first.
    layoutCorpo()->insertWidget(layoutCorpo()->count() - 1, c);
    return c;
}

bool FormConciliacao::filtro(FiltroConciliacao &f)
{
    // Clears what an earlier call left behind. After a refusal the filter may be partly filled, so
    // callers must not use it.
    f = FiltroConciliacao();
    f.todas = CheckTodas->isChecked();
    f.entidade = Contexto.CODEMP;
    f.inicio = Contexto.Inicio;
    f.exercicio = Contexto.exercicio();
    if (!f.todas) {
        if (!Escolha->temConta()) {
            recusa(u"Conta precisa ser Informada. Pesquise uma Conta!"_s);
            BitBtn2->setFocus();
            return false;
        }
        // The account as typed now: it must still be the chosen one, of an
        // entity the user may see.
        data::SqlQuery q(dm->Conexao, u"SELECT EMPRESA FROM DESCON WHERE CONTA = :CONTA"_s);
        q.setParam(u"CONTA"_s, EdConta->text().trimmed());
        q.open();
        TDmPermissao permissao;
        // An account that is not found gives -1, which matches no real entity and so leads to the
        // refusal below.
        const int empresa = q.eof() ? -1 : q.value(u"EMPRESA"_s).toInt();
        if (empresa != Escolha->entidade() || (permissao.Verifica_Permissao_Entidade() &&
                                               !dm->entidadesPermitidas().contains(QString::number(empresa)))) {
            recusa(u"A conta %1 não é a conta pesquisada de uma entidade que o usuário pode consultar. "
                   "Pesquise uma Conta!"_s.arg(EdConta->text().trimmed()));
            BitBtn2->setFocus();
            return false;
        }
        f.conta = EdConta->text().trimmed();
        // The account's own entity replaces the context's, which remains in force only when all
        // accounts are printed.
        f.entidade = empresa;
    }
    f.data = DataFIM->date();
    if (!f.data.isValid()) {
        recusa(u"Data precisa ser Informada."_s);
        DataFIM->setFocus();
        return false;
    }
    return true;
}

// The default sort in ordenaQuadro() addresses these fields by position, so moving one here means
// changing the indexes there.
QStringList camposQuadro()
{
    return {u"GRUPO"_s, u"DATACONCILIA"_s,   u"CONTA"_s, u"CHEQN"_s,  u"DESCRICAO"_s,
            u"VALOR"_s, u"DATAREGULARIZA"_s, u"BANCO"_s, u"CONTAC"_s, u"NOTA_EXPLICATIVA"_s};
}

std::vector<QVariantList> itensQuadro(const FiltroConciliacao &f, const QStringList &tipos)
{
    std::vector<QVariantList> linhas;
    QString filtros;
    // The conditions collected here are appended to both halves of the UNION, which works because
    // both use the aliases CS and D. An entity below 1 adds none; a set one also drops items whose
    // account is absent from DESCON.
    if (f.entidade >= 1)
        filtros += u" AND D.EMPRESA = :EMPRESA"_s;
    if (!f.todas)
        filtros += u" AND CS.CONTA = :CONTA"_s;
    // For an end date of 28/02, an item listed in January, February and March appears once, with
    // its February row, and is still pending if regularised on 10/03. The null and empty casts
    // give both halves matching columns. For exercise 2021 an entry launched in 12/2020 is 'ANT',
    // which sorts before 'ATU', so older items come first within each bank account. The numbers in
    // ORDER BY are column positions.
    const QString sql =
        u"SELECT IIF(EXTRACT(YEAR FROM CS.DATALANC) < :ANO, 'ANT', 'ATU') AS GRUPO, CS.DATALANC AS DATACONCILIA, "
        "CS.CONTA, CS.CHEQN, CS.DESCRICAO, CAST(CS.VALOR AS NUMERIC(15,2)) AS VALOR, "
        "CAST(NULL AS DATE) AS DATAREGULARIZA, D.BANCO, D.CONTAC, CAST('' AS VARCHAR(8000)) AS NOTA_EXPLICATIVA "
        "FROM CONCILIACAO_QZ CS LEFT JOIN DESCON D ON D.CONTA = CS.CONTA "
        "WHERE CS.TIPO IN (:T1, :T2) AND CS.DATAREF <= :FIM "
        "AND CS.DATAREF = (SELECT MAX(C2.DATAREF) FROM CONCILIACAO_QZ C2 WHERE C2.ORIGEM = CS.ORIGEM "
        "AND C2.REG_ORIGEM = CS.REG_ORIGEM AND C2.TIPO = CS.TIPO AND C2.DATAREF <= :FIM) "
        "AND NOT EXISTS (SELECT 1 FROM REGULARIZACAO_QZ Z WHERE Z.REG_ORIGEM = CS.REG_ORIGEM "
        "AND Z.ORIGEM = CS.ORIGEM AND Z.DATAREG <= :FIM)"_s +
        filtros +
        u" UNION ALL "
        "SELECT DISTINCT IIF(EXTRACT(YEAR FROM CS.DATALANC) < :ANO, 'ANT', 'ATU'), CS.DATALANC, CS.CONTA, CS.CHEQN, "
        "CS.DESCRICAO, CAST(NULL AS NUMERIC(15,2)), CS.DATAREG, D.BANCO, D.CONTAC, "
        "CAST(CS.NOTA_EXPLICATIVA AS VARCHAR(8000)) "
        "FROM REGULARIZACAO_QZ CS LEFT JOIN DESCON D ON D.CONTA = CS.CONTA "
        "WHERE CS.TIPO IN (:T1, :T2) AND CS.DATAREF BETWEEN :INI AND :FIM"_s +
        filtros + u" ORDER BY 8, 9, 1, 2, 3, 4"_s;
    data::SqlQuery q(dm->Conexao, sql);
    // value() returns a default for a missing position, so a list with a single type is accepted;
    // entries after the second are ignored.
    q.setParam(u"ANO"_s, f.exercicio)
        .setParam(u"T1"_s, tipos.value(0))
        .setParam(u"T2"_s, tipos.value(1))
        .setParam(u"INI"_s, f.inicio)
        .setParam(u"FIM"_s, f.data);
    // These two tests must mirror the ones that built the conditions, so that a parameter is set
    // exactly when its placeholder exists.
    if (f.entidade >= 1)
        q.setParam(u"EMPRESA"_s, f.entidade);
    if (!f.todas)
        q.setParam(u"CONTA"_s, f.conta);
    const QStringList campos = camposQuadro();
    for (q.open(); !q.eof(); q.next()) {
        QVariantList l;
        for (const QString &c : campos)
            l << q.value(c);
        linhas.push_back(l);
    }
    return linhas;
}

void ordenaQuadro(std::vector<QVariantList> &linhas, report::TablePipeline &pipeline, const std::vector<int> &campos)
{
    // BANCO, CONTAC, GRUPO, DATACONCILIA, CONTA, CHEQN
    const std::vector<int> ordem = campos.empty() ? std::vector<int>{7, 8, 0, 1, 2, 3} : campos;
    // Dates are compared in ISO form, where text order is also time order: 2021-02-01 comes before
    // 2021-10-01. Other values compare as trimmed text, so an amount of 100 would come before 20.
    const auto chave = [](const QVariant &v) {
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().trimmed();
    };
    // The sort is stable, so rows equal in all the chosen fields keep the order they arrived in.
    // It rearranges the caller's vector.
    std::stable_sort(linhas.begin(), linhas.end(), [&](const QVariantList &a, const QVariantList &b) {
        for (int i : ordem) {
            const int c = QString::compare(chave(a.value(i)), chave(b.value(i)));
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // Rows are appended without clearing the pipeline first.
    for (const QVariantList &l : linhas)
        pipeline.addRow(l);
}

QString tituloGrupo(const QVariant &grupo)
{
    // Anything other than "ANT", a null included, gets the second title.
    return grupo.toString().trimmed() == u"ANT" ? u"Anteriores ao Exercício de Referência"_s
                                                : u"Relativos ao Exercício de Referência"_s;
}

} // namespace kvo::anexos
