#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace kvo {

/// An error of the program with a Portuguese text for the user. Operations
/// that cannot go on raise it; the global exception handler shows the text.
class Erro : public std::exception
{
public:
    explicit Erro(QString mensagem)
        : m_mensagem(std::move(mensagem))
        , m_utf8(m_mensagem.toUtf8())
    {}
    const QString &mensagem() const { return m_mensagem; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

} // namespace kvo

namespace kvo {

/// A text that is not a valid number or date.
class ErroConversao : public Erro
{
public:
    using Erro::Erro;
};

} // namespace kvo
