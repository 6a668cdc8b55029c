#pragma once

#include "filegen/GeracaoMensal.h"

namespace kvo {
class TDmPermissao;
}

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

    /// Digits of the client's tax number, as the run's context read it.
    QString MEU_CLIENTE;
    /// The special client's tax number (settings file); empty for none.
    QString ClienteEspecial;

    /// The run's ContextoGeracao::MontaNumEmpenho and FormataNumLicitacao.
    QString MontaNumEmpenho(const QString &orgao, const QString &unidade, const QString &numero) const;
    QString FormataNumLicitacao(const QString &numero) const;

    /// "Gerar Arquivos XLS": the tender and waiver spreadsheets of the
    /// form's choices, with the text run's list of files, error list,
    /// progress and stop. Only a user with the purchasing module's right
    /// (COMPRAS) produces them.
    ResultadoGeracao GeraArquivosXLS(const TDmPermissao &permissao);

protected:
    void leCliente(const ContextoGeracao &contexto) override;
};

/// The program's 2019 generator.
extern TdmGeral_2019 *dmGeral_2019;

} // namespace kvo::filegen
