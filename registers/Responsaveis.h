#pragma once

// The persons who sign the court's statements (RESPONSAVEIS): the kinds the
// register offers, the next code, and the two imports that fill the table
// from what the accounting product already keeps.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kvo {

namespace responsaveis {
/// The kinds of responsibility, in the order the register lists them.
QStringList tiposResponsabilidade();
/// The kinds of signature: "ELABORADO", "CONFERIDO", "VISTO".
QStringList tiposAssinatura();

/// The street number of an address: its rightmost four digits (all of them
/// when fewer).
QString numeroDoEndereco(QStringView endereco);
/// A telephone's area code (its first two digits) and number (the third to
/// the twelfth digit, cut to the column's eight characters).
void separaTelefone(QStringView fone, QString *ddd, QString *numero);

/// The largest CODIGO of RESPONSAVEIS plus 1, or 1 for an empty table (one
/// sequence for every entity).
int proximoCodigo();

/// Fills an empty RESPONSAVEIS from the officers kept on every entity
/// (accountant, treasurer, expense authoriser, finance secretary, authority,
/// manager; each with a name), in entity order, in one transaction: a
/// failure stores nothing and the next opening tries again. Returns the
/// rows created; 0 when the table had rows.
int importaDasEntidades();

/// Takes over the signatories of section KVOQZ of the accounting product's
/// configuration file for the client's entity, in one transaction; only
/// after it committed are their keys removed from the file (the section's
/// other keys stay). A signatory already in the table (same entity, name
/// and kinds) is not added again, so a rerun after a failed removal makes
/// no duplicates. Returns the rows created; -1 when the database refused
/// them (nothing stored, the file untouched).
int importaDoIni(const QString &arquivoIni);
} // namespace responsaveis

} // namespace kvo
