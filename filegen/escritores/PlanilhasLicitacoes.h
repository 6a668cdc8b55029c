#pragma once

// The tender and waiver spreadsheets ("Gerar Arquivos XLS"): for every
// tender and waiver homologated in the pass's month, a folder per entity and
// tender with the items or lots, the participants and the bids of the last
// session.

#include <QString>

namespace kvo::filegen {

class GeracaoMensal;

/// One pass of the spreadsheet run: the tenders' workbooks when
/// "Licitaca.txt" is a checked file, the waivers' when "Dispensa.TXT" is.
void geraPlanilhasLicitacoes(GeracaoMensal &g);

/// A folder or file name part taken from data: "/" and every character a
/// file name may not hold on Windows or Linux (\ : * ? " < > | and control
/// characters) become "_", and so does "." or ".." as a whole name, so the
/// name never leaves its folder.
QString parteDeNome(const QString &texto);

} // namespace kvo::filegen
