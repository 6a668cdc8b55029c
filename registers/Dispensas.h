#pragma once

// The bidding waivers kept by this program (DISPINEX with its items PARTDISP
// and certificates CERTDISP) and the legal basis the purchasing module's
// waivers receive: the fixed lists, the checks before saving, the numbering
// and the cascade delete. No widgets here.

#include <QString>
#include <QStringList>

namespace kvo {

namespace data {
class Connection;
}

namespace dispensas {

/// "05 - Dispensa", "06 - Inexigibilidade".
const QStringList &itensModalidade();
/// The basis types: "01 - DECRETO" ... "09 - OUTROS".
const QStringList &itensTipoFundamento();
/// The certificate types: "01 - INSS" ... "99 - Outras".
const QStringList &itensTipoCertidao();
/// The 41 legal bases ("01 - DISPENSAVEL, ART. 24, INCISO I, LEI 8.666/93"
/// ... "42 - DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05"), with the trailing
/// tabs the lists carry; item 42's tab only in the register's list.
QStringList itensBaseLegal(bool listaDoCadastro);
/// A list item as it is stored: without its trailing tabs.
QString semTabulacoes(const QString &item);
/// The item whose two-digit code is the stored text's first two characters;
/// -1 for none.
int indiceDoCodigo(const QStringList &itens, const QString &armazenado);

/// A new waiver's code: from the sequence GEN_KVOQZ_DISPINEX, never below a
/// code already stored (the sequence is moved past the largest one), so that
/// saves of several workstations never collide. Creates the sequence when
/// the database lacks it.
int proximoCodigo(data::Connection &conexao);

/// Deletes a waiver with its items and certificates in one transaction;
/// false, with nothing deleted and the database's text in `erro`, when any
/// delete fails.
bool exclui(data::Connection &conexao, int codigo, QString *erro);

/// The right that guards the waiver registers (COMPRAS): true for the
/// administrators and users who hold it; otherwise the user is told.
bool exigeDireitoCompras();

} // namespace dispensas
} // namespace kvo
