#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kvo {

/// Confirms a user of the accounting product: the row of SENHA whose name is
/// the login (trimmed, without regard to case) must hold the user code
/// enciphered with the installation's key. Gives the user's name as stored,
/// or nothing when login and code do not match a row, or when the code has
/// a character Windows-1252 cannot hold (codigoCabeNoProduto()).
std::optional<QString> confirmaUsuario(const QString &login, const QString &codigo);

/// Whether the installation's cipher key is set (without it no code can
/// match).
bool chaveCifraConfigurada();

/// Whether a user code can be stored as the accounting product stores it:
/// codes are enciphered as Windows-1252 bytes, where every character the
/// code page lacks would become "?" (so "Ж1" and "?1" would be one code).
bool codigoCabeNoProduto(QStringView codigo);

/// The wait imposed on sign-in after wrong codes: none for the first three,
/// then 5 seconds, doubled at each further wrong code up to 5 minutes. Times
/// come from kvo::clock(), so tests move a fixed clock instead of waiting.
class TentativasAcesso
{
public:
    /// Seconds left before the next code may be checked (0: at once).
    int segundosDeEspera() const;
    void registraFalha();
    void registraSucesso();
    int falhas() const { return m_falhas; }

private:
    int m_falhas = 0;
    QDateTime m_liberadoEm;
};

} // namespace kvo
