/*
 * Writes the SQL conditions that sort rows by resource source. The private helpers build the code
 * expression from two aliases, cut the class or the detail out of it and compare it with a list;
 * the public operations supply the lists. The "Nenhuma" operations negate the others to catch what
 * is left over. Only text is produced: no state is kept and no parameter has to be bound.
 */
#include "courtreports/d285/FiltrosFontes.h"

#include <QStringList>

namespace kvo {

QString textoApelido(Apelido apelido)
{
    switch (apelido) {
    case Apelido::A:
        return QStringLiteral("A");
    case Apelido::B:
        return QStringLiteral("B");
    case Apelido::D:
        return QStringLiteral("D");
    case Apelido::E:
        return QStringLiteral("E");
    case Apelido::DESDIS:
        return QStringLiteral("DESDIS");
    }
    // Reached only by a number cast to Apelido that matches no enumerator; qFatal ends the
    // program.
    qFatal("Apelido de tabela desconhecido: %d", static_cast<int>(apelido));
}

namespace {

// The row's code: its own, else the second table's.
QString codigo(Apelido a, Apelido b)
{
    // COALESCE falls back on null only, so an empty code in the first table is still the one used.
    return QStringLiteral("COALESCE(%1.FONTE_STN, %2.FONTE_STN)").arg(textoApelido(a), textoApelido(b));
}

// The source class, characters 3 to 5 of the code.
QString classe(Apelido a, Apelido b)
{
    return QStringLiteral("SUBSTRING(%1 FROM 3 FOR 3)").arg(codigo(a, b));
}

// The detailed source, characters 3 to 10.
QString detalhe(Apelido a, Apelido b)
{
    return QStringLiteral("SUBSTRING(%1 FROM 3 FOR 8)").arg(codigo(a, b));
}

// " (<class> IN (<list>)) ".
QString soClasses(Apelido a, Apelido b, const char *lista)
{
    // With A, B and '240' this gives (SUBSTRING(COALESCE(A.FONTE_STN, B.FONTE_STN) FROM 3 FOR 3)
    // IN ('240')). A null code makes the test null, and a WHERE then leaves the row out.
    return QStringLiteral(" (%1 IN (%2)) ").arg(classe(a, b), QLatin1StringView(lista));
}

// Class 001 with tipo_msc compared to a kind, after the classes of the list;
// `espacos` before the OR as the operation writes them.
QString classesOuLivre(Apelido a, Apelido b, const char *lista, const char *espacos, const char *comparacao)
{
    // A null tipo_msc makes both "= 'ED'" and "<> 'ED'" null, so such a row of class 001 meets
    // neither comparison.
    return QStringLiteral(" (%1 IN (%2) %3OR (%1 IN ('001') AND (%4.tipo_msc %5))) ")
        .arg(classe(a, b), QLatin1StringView(lista), QLatin1StringView(espacos), textoApelido(b),
             QLatin1StringView(comparacao));
}

// One FUNDEB share: its classes or its two detailed sources.
QString parcelaFundeb(Apelido a, Apelido b, const char *classes, const char *detalhes)
{
    return QStringLiteral(" (%1 IN (%2)  OR (%3 IN (%4))) ")
        .arg(classe(a, b), QLatin1StringView(classes), detalhe(a, b), QLatin1StringView(detalhes));
}

// True where no condition of the list is true (a null counts as not true).
QString nenhuma(const QStringList &condicoes)
{
    // If one condition is null and the others are false, the OR is null. IS NOT TRUE turns that
    // into true, where a plain NOT would stay null and lose the row.
    return QStringLiteral(" ((%1) IS NOT TRUE) ").arg(condicoes.join(QStringLiteral(" OR ")));
}

} // namespace

QString TFiltrosFontes::Impostos(Apelido tabelaA, Apelido tabelaB)
{
    return classesOuLivre(tabelaA, tabelaB, "'111'", "  ", "= 'ED'");
}

QString TFiltrosFontes::Fundeb(Apelido tabelaA, Apelido tabelaB)
{
    return soClasses(tabelaA, tabelaB, "'112','113','114','115','116','117','151','152'");
}

QString TFiltrosFontes::Royalties(Apelido tabelaA, Apelido tabelaB)
{
    // The second branch ignores the class, so a row of class 111 with function 12 and local source
    // 04 meets both Impostos and Royalties. Categories summed side by side can therefore overlap.
    return QStringLiteral(" ((%1 IN ('140'))  OR ( %2.FUNCAO = '12' AND COALESCE(%3.FRC, %2.FONCODIGO) = '04') ) ")
        .arg(classe(tabelaA, tabelaB), textoApelido(tabelaB), textoApelido(tabelaA));
}

QString TFiltrosFontes::Fnde(Apelido tabelaA, Apelido tabelaB)
{
    return soClasses(tabelaA, tabelaB, "'120','121','122','123','124'");
}

QString TFiltrosFontes::Demais(Apelido tabelaA, Apelido tabelaB)
{
    return classesOuLivre(tabelaA, tabelaB, "'125','130','150','190'", " ", "<> 'ED'");
}

QString TFiltrosFontes::FundebRemuneracao60(Apelido tabelaA, Apelido tabelaB)
{
    // Classes 116 and 117 hold both shares, so only their detail decides: 1.116.0060 is taken
    // here, 1.116.0040 by FundebOutrasDespesas40.
    return parcelaFundeb(tabelaA, tabelaB, "'112','114'", "'116.0060', '117.0060'");
}

QString TFiltrosFontes::FundebOutrasDespesas40(Apelido tabelaA, Apelido tabelaB)
{
    return parcelaFundeb(tabelaA, tabelaB, "'113','115'", "'116.0040', '117.0040'");
}

QString TFiltrosFontes::NenhumaClasse(Apelido tabelaA, Apelido tabelaB)
{
    // A category added to this class has to be listed here too, or its rows would also count as
    // left over.
    return nenhuma({Impostos(tabelaA, tabelaB), Fundeb(tabelaA, tabelaB), Royalties(tabelaA, tabelaB),
                    Fnde(tabelaA, tabelaB), Demais(tabelaA, tabelaB)});
}

// Also takes classes 151 and 152, which Fundeb includes and neither share lists.
QString TFiltrosFontes::NenhumaParcelaFundeb(Apelido tabelaA, Apelido tabelaB)
{
    return QStringLiteral(" (%1 AND %2) ")
        .arg(Fundeb(tabelaA, tabelaB),
             nenhuma({FundebRemuneracao60(tabelaA, tabelaB), FundebOutrasDespesas40(tabelaA, tabelaB)}));
}

QString TFiltrosFontesSaude::Impostos(Apelido tabelaA, Apelido tabelaB)
{
    return classesOuLivre(tabelaA, tabelaB, "'211'", "  ", "= 'SD'");
}

QString TFiltrosFontesSaude::SistemaUnicoSaude(Apelido tabelaA, Apelido tabelaB)
{
    return soClasses(tabelaA, tabelaB, "'213','214','215'");
}

QString TFiltrosFontesSaude::Royalties(Apelido tabelaA, Apelido tabelaB)
{
    // Looks at the class alone, unlike the education condition of the same name.
    return soClasses(tabelaA, tabelaB, "'240'");
}

QString TFiltrosFontesSaude::Convenios(Apelido tabelaA, Apelido tabelaB)
{
    return soClasses(tabelaA, tabelaB, "'220'");
}

QString TFiltrosFontesSaude::OperacoesCredito(Apelido tabelaA, Apelido tabelaB)
{
    return soClasses(tabelaA, tabelaB, "'230'");
}

QString TFiltrosFontesSaude::OutrasFontes(Apelido tabelaA, Apelido tabelaB)
{
    // For class 001 every non-null tipo_msc except 'SD' passes, 'ED' included; the condition does
    // not itself limit rows to health.
    return classesOuLivre(tabelaA, tabelaB, "'212','250','290','560'", " ", "<> 'SD'");
}

QString TFiltrosFontesSaude::NenhumaClasse(Apelido tabelaA, Apelido tabelaB)
{
    return nenhuma({Impostos(tabelaA, tabelaB), SistemaUnicoSaude(tabelaA, tabelaB), Royalties(tabelaA, tabelaB),
                    Convenios(tabelaA, tabelaB), OperacoesCredito(tabelaA, tabelaB), OutrasFontes(tabelaA, tabelaB)});
}

} // namespace kvo
