#pragma once

// The groups of court-file writers: each group's file registers its writers
// by one call, and escritoresDoPrograma() calls every group once.

namespace kvo::filegen {

class RegistroEscritores;

/// Budget files (Orgao.txt, UnidOrca.txt, ...), both layouts.
void registraOrcamento(RegistroEscritores &registro);
/// Registration and planning files (ContaCont.txt, Programappa.txt,
/// IndProg.txt), both layouts.
void registraCadastros(RegistroEscritores &registro);
/// Expense document files (NotaFiscal.txt), both layouts.
void registraDocumentos(RegistroEscritores &registro);
/// Contract files (Contrato.txt, ResCont.txt, AdCont.txt), both layouts.
void registraContratos(RegistroEscritores &registro);
/// Agreement files (Convenio.txt, PartConv.txt, AdConv.txt), both layouts.
void registraConvenios(RegistroEscritores &registro);
/// Works files (Fiscal.txt both layouts; Obra.txt, ObraFis.txt, ObraMed.txt,
/// ObraContrato.txt in the 2019 layout).
void registraObras(RegistroEscritores &registro);

} // namespace kvo::filegen
