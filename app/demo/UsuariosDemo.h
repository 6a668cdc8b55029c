#pragma once

#include <QList>
#include <QString>

namespace kvo {

namespace data {
class Connection;
}

/// A user of the accounting product for demo installations and tests: the
/// SENHA row (code and rights string enciphered with the installation's key,
/// stored byte for byte), and the entities granted through PERMISSAO
/// ("CONTAS_ENT"). `direitos` is the plain rights string ("SNN": accounting
/// only).
void gravaUsuarioDemo(data::Connection &conexao, const QString &nome, const QString &codigo, const QString &direitos,
                      const QList<int> &entidades, const QString &cpf = QString());

} // namespace kvo
