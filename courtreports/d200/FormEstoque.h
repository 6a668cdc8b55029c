#pragma once

#include "core/Decimal.h"
#include "courtreports/FormModelo.h"

#include <array>

class QGroupBox;
class QWidget;

namespace kvo {

class DataBinding;
class TEvDBNumEdit;
class TEvNumEdit;

namespace data {
class ClientDataSet;
}

/// The option form of the storeroom statements: the statement row's lines on
/// screen, bound to the row (`cdsEstoque`), and the totals computed from
/// them as they change: entries (01 + 02), exits and the stock value
/// (entries - exits).
class FormEstoque : public anexos::FormModelo
{
    Q_OBJECT
public:
    FormEstoque(const QString &titulo, const anexos::ContextoImpressao &contexto, data::ClientDataSet *estoque,
                const QString &rotuloDoacoes, QWidget *parent = nullptr);
    ~FormEstoque() override;

    TEvDBNumEdit *ValorSaldoAnt = nullptr;
    TEvDBNumEdit *ValorCompra = nullptr;
    TEvDBNumEdit *ValorDoacoes = nullptr;
    TEvDBNumEdit *ValorTransf = nullptr;
    TEvDBNumEdit *ValorDev = nullptr;
    TEvDBNumEdit *ValorRequi = nullptr;
    TEvDBNumEdit *ValorBaixa = nullptr;
    TEvNumEdit *ValorSaldoENT = nullptr;
    TEvNumEdit *ValorSaldoSAI = nullptr;
    TEvNumEdit *ValorEstoque = nullptr;

    /// The totals of the lines on screen and the stock value.
    void SomaValores();

protected:
    /// The panel of the edits (its place in the body is the form's).
    QWidget *painelValores() const { return m_painel; }
    DataBinding *binding() const { return m_binding; }
    /// Shows the row again and computes the totals.
    void mostraLinhas();
    /// Hides a line (its caption too).
    void ocultaLinha(TEvDBNumEdit *edit);
    /// Whether the totals follow the lines (a row is there).
    virtual bool temLinhas() const = 0;

private:
    std::array<TEvDBNumEdit *, 7> linhas() const;
    QWidget *m_painel = nullptr;
    DataBinding *m_binding = nullptr;
};

} // namespace kvo
