#pragma once

// The groups of court-file writers: each group's file registers its writers
// by one call, and escritoresDoPrograma() calls every group once.

#include "core/Decimal.h"

#include <QDate>
#include <QString>

namespace kvo::filegen {

class RegistroEscritores;

/// Budget files (Orgao.txt, UnidOrca.txt, ...), both layouts.
void registraOrcamento(RegistroEscritores &registro);
/// Registration and planning files (ContaCont.txt, Programappa.txt,
/// IndProg.txt), both layouts.
void registraCadastros(RegistroEscritores &registro);
/// Budget change and revenue files (AltOrc.txt, RecLanc.txt, APrevRec.txt),
/// both layouts.
void registraReceitas(RegistroEscritores &registro);
/// Commitment files (Empenho.txt, EstorEmp.txt, LiqEmp.txt, PagEmp.txt,
/// Retencao.txt), both layouts.
void registraDespesas(RegistroEscritores &registro);

/// Accounting files (MovConta.txt, Concilia.txt, Regulariza.txt,
/// Restosap.txt), both layouts.
void registraContas(RegistroEscritores &registro);

/// The current-account code of a bank account of DESCON as SQL: bank, agency
/// and account number joined, each null part taken as empty. `alias` names
/// the DESCON row in the statement.
QString ContaCorrenteBancaria(const QString &alias);

namespace escritores {
/// The court's change type of a budget change: from the change's source
/// indicator IE, its value (an increase when above zero) and whether the
/// sheet is a special credit; empty when the indicator maps to no type.
QString codigoAlteracao(const QString &ie, const Decimal &valor, bool creditoEspecial);

/// A date kept as text by the registers: "yyyy-mm-dd", "dd/mm/yyyy" or
/// "dd.mm.yyyy"; an invalid date for anything else.
QDate dataDoTexto(const QString &texto);

/// The debit and credit an account's movement is sent with.
struct MovimentoConta
{
    Decimal debito;
    Decimal credito;
};
/// Movement type "1" of a cash account (1111...): the opening balance as a
/// debit, or as a credit when it is not positive; type "1" of other accounts
/// and type "2": the net movement on its side; type "3": both as summed.
MovimentoConta movimentoDaConta(const QString &tipo, const QString &conta, const Decimal &debito,
                                const Decimal &credito);
} // namespace escritores
/// Tender files (Licitaca.txt ... Dispensa.TXT; CpartLic.txt in 2013 only).
void registraLicitacoes(RegistroEscritores &registro);

/// Expense document files (NotaFiscal.txt, FolhaPgt.txt, both layouts;
/// Bilhete.txt in the 2013 layout).
void registraDocumentos(RegistroEscritores &registro);
/// Contract files (Contrato.txt, ResCont.txt, AdCont.txt), both layouts.
void registraContratos(RegistroEscritores &registro);
/// Agreement files (Convenio.txt, PartConv.txt, AdConv.txt), both layouts.
void registraConvenios(RegistroEscritores &registro);
/// Works files (Fiscal.txt both layouts; Obra.txt, ObraFis.txt, ObraMed.txt,
/// ObraContrato.txt in the 2019 layout).
void registraObras(RegistroEscritores &registro);

} // namespace kvo::filegen
