#pragma once

#include "filegen/GeracaoMensal.h"

namespace kvo::filegen {

/// The generator data module of the court files from exercise 2019 on:
/// the monthly run of the 2019 layout and the record helpers that only this
/// layout has (the special client's commitment and tender numbers). Created
/// by the program start, lives until the program ends (dmGeral_2019).
class TdmGeral_2019 : public GeracaoMensal
{
    Q_OBJECT
public:
    explicit TdmGeral_2019(QObject *parent = nullptr);
    ~TdmGeral_2019() override;

    /// Digits of the client's tax number, read at the start of every run.
    QString MEU_CLIENTE;
    /// The special client's tax number (settings file); empty for none.
    QString ClienteEspecial;

    /// The commitment number: for the special client the organ as a number
    /// (leading zeros dropped) followed by the unit and the number; for any
    /// other client the number unchanged. A non-numeric organ of the special
    /// client raises a conversion error.
    QString MontaNumEmpenho(const QString &orgao, const QString &unidade, const QString &numero) const;
    /// The tender number: for the special client, when the run takes it from
    /// the administrative process, without ".", "-" and "/"; else unchanged.
    QString FormataNumLicitacao(const QString &numero) const;

protected:
    void leCliente(const QString &ano, const QString &cgc) override;
};

/// The program's 2019 generator.
extern TdmGeral_2019 *dmGeral_2019;

} // namespace kvo::filegen
