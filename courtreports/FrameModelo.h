#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kvo::report {
class Report;
class TablePipeline;
} // namespace kvo::report

namespace kvo::anexos {

/// What a catalogue prepares for a court model right before it starts it:
/// the period (as typed and as "dd.mm.yyyy"), the month of its end, the
/// place-and-date line, the exercise, the entity (0 = consolidated), the
/// three signature blocks, the signature mode and the edition switch.
struct ContextoImpressao
{
    QString DtInicio, DtFim;  ///< "dd/mm/yyyy"
    QString DataJan, DataDez; ///< "dd.mm.yyyy"
    QString MesRef;           ///< "01".."12"
    QString DataRef;          ///< "Cidade/QZ, 31 de dezembro de 2021."
    QString AnoATUAL;
    int CODEMP = 0;
    bool RegiaoESQ = false, RegiaoCEN = false, RegiaoDIR = false;
    /// 0 "Padrão Modelo Deliberação 277", 1 "Padrão Assinatura Dinâmica QIRA".
    int RgAssinaturas = 1;
    QString Delib; ///< "277_2018" selects the 2018 numbering
};

/// The logo of the reports: the first row of LOGO, for the pipeline
/// "DBLogo" (fields LOGO, MOSTRA). Hides the report's image `imagem` unless
/// MOSTRA is "S".
void carregaLogo(report::Report &relatorio, report::TablePipeline &logo, const QString &imagem);

/// The header every court model shares: entity name, address and CNPJ, the
/// exercise, the place-and-date line.
void preencheCabecalho(report::Report &relatorio, const ContextoImpressao &c);

/// The signature mode of the catalogue's radio: the dynamic blocks as the
/// entity's signatories say, or the deliberation's signatory table.
void aplicaAssinaturas(report::Report &relatorio, const ContextoImpressao &c, const QString &tabela);

/// The device settings of the court models: the screen preview maximised at
/// 100 % with thumbnails, printing to file allowed, PDF by default.
void configuraSaida(report::Report &relatorio, const QString &titulo);

/// Shows a court model: the modal preview unless a test replaced it.
using Impressao = std::function<void(report::Report &relatorio, QWidget *parent)>;
Impressao &impressaoModelos();

} // namespace kvo::anexos
