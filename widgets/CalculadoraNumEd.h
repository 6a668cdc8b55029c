#pragma once

#include <QChar>
#include <QString>

namespace kvo {

/// The arithmetic of the numeric edits' pop-up calculator, apart from its
/// window: an accumulator, the entry being typed (14 characters at most),
/// one pending operator, and the display. Division by zero, or a result of
/// fifteen integer digits or more, shows "E".
class CalculadoraNumEd
{
public:
    /// What a key of the calculator's window asks for.
    enum class Acao { Nenhuma, Ok, Cancelar };

    static constexpr QChar Vezes = QChar(0xD7);
    static constexpr QChar Dividido = QChar(0xF7);

    /// Clears everything and loads a value into the accumulator and display.
    void carrega(double valor);
    /// A key as the window receives it (digits, Backspace, separators,
    /// + - * / %, Enter or =, Esc, L, T, C, O).
    Acao tecla(QChar c);

    void entrada(QChar c);
    void operador(QChar op);
    void resultado();
    void sinal();
    void percentual();
    void limpaEntrada();
    void limpaTudo();

    const QString &visor() const { return m_visor; }
    bool erro() const { return m_visor == u"E"; }
    double acumulador() const { return m_acumulador; }

    /// A number as the calculator shows it: up to 15 significant digits,
    /// the decimal comma, no thousands separators.
    static QString formatoGeral(double valor);

private:
    double valorEntrada() const;
    void aplica();
    void mostraAcumulador();

    double m_acumulador = 0;
    QString m_entrada;
    bool m_entradaMudou = false;
    QChar m_operador;
    QString m_visor = QStringLiteral("0");
};

} // namespace kvo
