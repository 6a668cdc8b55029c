/*
 * Prints the commitments still payable on 31 December of a chosen year, in their processed or
 * unprocessed part. The context is fixed at construction, while the year and options come with
 * each call. Imprimir sets the headings and marks from the same arguments it passes to abreDados,
 * so the page describes the rows it lists.
 */
#include "courtreports/d200/TdmD200_modelo5.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace kvo {

// The context is copied into the member, so the caller's own need not outlive this object.
TdmD200_modelo5::TdmD200_modelo5(const anexos::ContextoImpressao &contexto, QObject *parent)
    : QObject(parent)
    , m_contexto(contexto)
{
    setObjectName(u"dmD200_modelo5"_s);
}

TdmD200_modelo5::~TdmD200_modelo5() = default;

void TdmD200_modelo5::abreDados(const QString &ExercAno, bool CheckExercicio, int RadioGroup1)
{
    // ExercAno must be a plain year: toInt gives 0 for other text, and QDate has no year 0.
    const int ano = ExercAno.toInt();
    // The amount column is one of two fixed names, never input.
    const QString valor = RadioGroup1 == 0 ? u"A.PROCESSADO"_s : u"A.NPROCESSADO"_s;
    // The account is the entity's bank account of the sheet's source.
    QString sql = u"SELECT ROW_NUMBER() OVER (ORDER BY A.PKEMP) AS ITEM, D.PROC AS PROC, "
                  "F.NOME AS NOME, T.FONCODIGOKVO AS FONCODIGOKVO, "
                  "B.PROGRAMA, B.GRUPO, A.NEMPG, %1 AS VADEM, "
                  "(SELECT FIRST 1 C.CONTA FROM DESCON C WHERE C.EMPRESA = B.EMPRESA AND C.FONCODIGO = B.FONCODIGO "
                  " ORDER BY CASE WHEN C.TIPO = 'B' THEN 0 ELSE 1 END, C.CONTA) AS CONTA "
                  "FROM CALCULA_APAGAR(:DATA) A JOIN DESDIS B ON B.FICHA = A.FICHA "
                  "JOIN DESPES D ON D.PKEMP = A.PKEMP LEFT JOIN DESFOR F ON F.CODIF = D.CODIF "
                  "LEFT JOIN FONCODIGO T ON T.FONCODIGO = B.FONCODIGO "
                  "WHERE (B.EXTRA = 'N' OR B.BALCO STARTING WITH '3211') AND %1 > 0"_s.arg(valor);
    data::Params p{{u"DATA"_s, QDate(ano, 12, 31)}};
    anexos::condicaoEntidade(m_contexto, u"B.EMPRESA"_s, sql, p);
    // For 2027, a commitment of 2025 still unpaid is listed only when this is off. The two
    // parameters are added together with the clause that names them.
    if (CheckExercicio) {
        sql += u" AND D.DATAE BETWEEN :INICIO AND :FIM"_s;
        p.set(u"INICIO"_s, QDate(ano, 1, 1));
        p.set(u"FIM"_s, QDate(ano, 12, 31));
    }
    // The same key as in ROW_NUMBER, so ITEM runs 1, 2, 3 down the list.
    sql += u" ORDER BY A.PKEMP"_s;
    cds = d200::abre(sql, p);
}

void TdmD200_modelo5::Imprimir(const QString &ExercAno, bool CheckExercicio, int RadioGroup1, QWidget *parent)
{
    const anexos::ContextoImpressao &c = m_contexto;
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(u"dmD200_modelo5"_s),
                              u"RELAÇÃO DE RESTOS A PAGAR"_s);
    d200::moldura(m, c.CODEMP, true);
    m.texto(u"ppANO"_s, ExercAno);
    m.texto(u"ppOrgao"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    // The period of the payables the query reads: the chosen exercise.
    const int ano = ExercAno.toInt();
    m.texto(u"LReferencia"_s, d200::dataTexto(QDate(ano, 1, 1)) + u" até "_s + d200::dataTexto(QDate(ano, 12, 31)));
    // Anything but 0 marks the unprocessed part, the same split abreDados uses to choose the
    // amount column.
    m.visivel(u"ppMarcaProcessados"_s, RadioGroup1 == 0);
    m.visivel(u"ppMarcaNaoProcessados"_s, RadioGroup1 != 0);
    abreDados(ExercAno, CheckExercicio, RadioGroup1);
    report::DataSetPipeline rel(u"PipeRel"_s, *cds);
    m.pipeline(&rel);
    m.imprime(parent);
}

} // namespace kvo
