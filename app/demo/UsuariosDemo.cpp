/*
 * Writes one user of the accounting product: the code and the rights are enciphered first, then
 * one SENHA row and one PERMISSAO row for each entity are inserted. It neither starts nor commits
 * a transaction, which is left to the caller.
 */
#include "app/demo/UsuariosDemo.h"

#include "core/TEvCriptografa.h"
#include "core/data/Connection.h"
#include "core/data/Params.h"

namespace kvo {

void gravaUsuarioDemo(data::Connection &conexao, const QString &nome, const QString &codigo, const QString &direitos,
                      const QList<int> &entidades, const QString &cpf)
{
    TEvCriptografa codigoCifrado;
    codigoCifrado.setText(codigo);
    TEvCriptografa direitosCifrados;
    direitosCifrados.setText(direitos);
    // An empty CPF becomes a null variant, so the column receives NULL and not an empty text.
    data::Params p{{QStringLiteral("CODIGO"), codigoCifrado.CriptoBytes()},
                   {QStringLiteral("NOME"), nome},
                   {QStringLiteral("CPF"), cpf.isEmpty() ? QVariant() : QVariant(cpf)},
                   {QStringLiteral("PERMISSAO"), direitosCifrados.CriptoBytes()}};
    conexao.execute(QStringLiteral("INSERT INTO SENHA (CODIGO, NOME, CPF, PERMISSAO) VALUES (") +
                        parametroBytes(QStringLiteral("CODIGO")) + QStringLiteral(", :NOME, :CPF, ") +
                        parametroBytes(QStringLiteral("PERMISSAO")) + u')',
                    p);
    // The grants carry the same enciphered code as the SENHA row, which is what ties them to the
    // user. The list {1, 3} writes OPCAO "1" and "3".
    for (int e : entidades)
        conexao.execute(QStringLiteral("INSERT INTO PERMISSAO (CODIGO, MODULO, OPCAO) VALUES (") +
                            parametroBytes(QStringLiteral("CODIGO")) + QStringLiteral(", 'CONTAS_ENT', :OPCAO)"),
                        data::Params{{QStringLiteral("CODIGO"), codigoCifrado.CriptoBytes()},
                                     {QStringLiteral("OPCAO"), QString::number(e)}});
}

} // namespace kvo
