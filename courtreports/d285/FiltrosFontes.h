#pragma once

#include <QString>

namespace kvo {

/// The table aliases (or table names) of the models' own queries that the
/// resource-source conditions are written for. The conditions read
/// FONTE_STN on both (the first one's when it has one, else the second's),
/// tipo_msc, FUNCAO and FONCODIGO on the second and FRC on the first.
enum class Apelido {
    A,
    B,
    D,
    E,
    DESDIS,
};

/// The alias as it is written in front of a column.
QString textoApelido(Apelido apelido);

/// The education classes of the court's resource-source code (FONTE_STN,
/// "1.116.0060": the class is the three characters from position 3, the
/// detailed source the eight). Each operation returns a condition enclosed
/// in parentheses, to be appended after " AND " to the caller's WHERE; the
/// class codes are constants of the text. Stateless: the operations are
/// static.
class TFiltrosFontes
{
public:
    /// Class 111, or 001 with tipo_msc 'ED'.
    static QString Impostos(Apelido tabelaA, Apelido tabelaB);
    /// Classes 112 to 117, 151 and 152.
    static QString Fundeb(Apelido tabelaA, Apelido tabelaB);
    /// Class 140, or function 12 with the local source (FRC, else FONCODIGO)
    /// "04", whatever the class.
    static QString Royalties(Apelido tabelaA, Apelido tabelaB);
    /// Classes 120 to 124.
    static QString Fnde(Apelido tabelaA, Apelido tabelaB);
    /// Classes 125, 130, 150 and 190, or 001 with tipo_msc other than 'ED'.
    static QString Demais(Apelido tabelaA, Apelido tabelaB);
    /// Classes 112 and 114, detailed sources 116.0060 and 117.0060.
    static QString FundebRemuneracao60(Apelido tabelaA, Apelido tabelaB);
    /// Classes 113 and 115, detailed sources 116.0040 and 117.0040.
    static QString FundebOutrasDespesas40(Apelido tabelaA, Apelido tabelaB);

    /// The rows that meet none of Impostos, Fundeb, Royalties, Fnde and
    /// Demais: a null code, class 001 with a null tipo_msc, any other class.
    static QString NenhumaClasse(Apelido tabelaA, Apelido tabelaB);
    /// The FUNDEB rows that meet neither share (a detail of 116 or 117 other
    /// than 0060 and 0040).
    static QString NenhumaParcelaFundeb(Apelido tabelaA, Apelido tabelaB);
};

/// The health classes of the court's resource-source code, as
/// TFiltrosFontes.
class TFiltrosFontesSaude
{
public:
    /// Class 211, or 001 with tipo_msc 'SD'.
    static QString Impostos(Apelido tabelaA, Apelido tabelaB);
    /// Classes 213, 214 and 215.
    static QString SistemaUnicoSaude(Apelido tabelaA, Apelido tabelaB);
    /// Class 240.
    static QString Royalties(Apelido tabelaA, Apelido tabelaB);
    /// Class 220.
    static QString Convenios(Apelido tabelaA, Apelido tabelaB);
    /// Class 230.
    static QString OperacoesCredito(Apelido tabelaA, Apelido tabelaB);
    /// Classes 212, 250, 290 and 560, or 001 with tipo_msc other than 'SD'.
    static QString OutrasFontes(Apelido tabelaA, Apelido tabelaB);

    /// The rows that meet none of the six conditions above.
    static QString NenhumaClasse(Apelido tabelaA, Apelido tabelaB);
};

} // namespace kvo
