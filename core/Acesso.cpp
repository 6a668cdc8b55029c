/*
 * Checks a login and code against the SENHA table and spaces out repeated wrong codes.
 * confirmaUsuario enciphers the typed code and lets the database compare the bytes, so the query
 * returns only the name. TentativasAcesso just keeps a failure count and a release time: it blocks
 * nothing itself, so the caller must ask segundosDeEspera before checking a code and report the
 * result afterwards.
 */
#include "core/Acesso.h"

#include "core/Clock.h"
#include "core/Instalacao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/Windows1252.h"
#include "core/data/SqlQuery.h"

#include <algorithm>

namespace kvo {

bool chaveCifraConfigurada()
{
    return !instalacao::valor(instalacao::ChaveCifra).isEmpty();
}

bool codigoCabeNoProduto(QStringView codigo)
{
    return CabeEmWindows1252(codigo);
}

namespace {
constexpr int FalhasSemEspera = 3;
constexpr qint64 PrimeiraEsperaMs = 5000;
constexpr qint64 MaiorEsperaMs = 5 * 60 * 1000;
} // namespace

int TentativasAcesso::segundosDeEspera() const
{
    if (!m_liberadoEm.isValid())
        return 0;
    const qint64 ms = clock().now().msecsTo(m_liberadoEm);
    // Rounds up, so 1 ms left still counts as 1 second and 0 means the release time has come.
    return ms <= 0 ? 0 : int((ms + 999) / 1000);
}

void TentativasAcesso::registraFalha()
{
    ++m_falhas;
    if (m_falhas < FalhasSemEspera)
        return;
    qint64 espera = PrimeiraEsperaMs;
    // The third failure gives 5 s, the fourth 10 s and the ninth 320 s, which the min below cuts
    // to 300 s.
    for (int i = FalhasSemEspera; i < m_falhas && espera < MaiorEsperaMs; ++i)
        espera *= 2;
    m_liberadoEm = clock().now().addMSecs(std::min(espera, MaiorEsperaMs));
}

void TentativasAcesso::registraSucesso()
{
    m_falhas = 0;
    m_liberadoEm = QDateTime();
}

std::optional<QString> confirmaUsuario(const QString &login, const QString &codigo)
{
    if (!chaveCifraConfigurada() || login.trimmed().isEmpty() || codigo.isEmpty() || !codigoCabeNoProduto(codigo))
        return std::nullopt;
    TEvCriptografa cifra;
    cifra.setText(codigo);
    data::SqlQuery q(dm->Conexao, QStringLiteral("SELECT NOME FROM SENHA WHERE UPPER(TRIM(NOME)) = :LOGIN AND ") +
                                      condicaoBytes(QStringLiteral("CODIGO"), QStringLiteral("CODIGO")));
    q.setParam(QStringLiteral("LOGIN"), login.trimmed().toUpper());
    q.setParam(QStringLiteral("CODIGO"), cifra.CriptoBytes());
    q.open();
    std::optional<QString> nome;
    if (!q.eof())
        nome = q.fieldByName(QStringLiteral("NOME")).asString().trimmed();
    q.close();
    return nome;
}

} // namespace kvo
