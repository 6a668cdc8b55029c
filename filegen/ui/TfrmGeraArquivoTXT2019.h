#pragma once

#include "filegen/ui/FormGerador.h"

namespace kvo::filegen {

class TdmGeral_2019;

/// The window in which the user prepares and starts the monthly generation
/// of the court files from exercise 2019 on ("Gerar Arquivos para o
/// SIGFIS"): the shared generator form with the file choice by groups and
/// the user's module rights, the contract and legal-act switches, and the
/// spreadsheet run.
class TfrmGeraArquivoTXT2019 : public FormGerador
{
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT2019(TdmGeral_2019 *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXT2019() override;

    TdmGeral_2019 *dados() const { return m_dados; }

    QCheckBox *ChContrato = nullptr, *CkPartir01 = nullptr;
    QCheckBox *CkContab = nullptr, *CkFinan = nullptr, *CkObra = nullptr, *CkRAP = nullptr, *CkAtosJuri = nullptr,
              *CkAd = nullptr;
    QPushButton *BtnGeraXLS = nullptr;

    void MontaListaArquivos() override;
    void AplicaPermissoes();

    /// "Gerar Arquivos XLS": checks the choices the spreadsheets need, runs
    /// the tender and waiver spreadsheets and shows how they ended.
    void BtnGeraXLSClick();

protected:
    void aplicaPermissoes() override { AplicaPermissoes(); }
    QList<QPushButton *> botoesDeGeracao() const override { return {BtnGeraArq, BtnGeraXLS}; }

private:
    TdmGeral_2019 *m_dados = nullptr;
};

/// The open generator form of the 2019 layout, or nullptr.
extern TfrmGeraArquivoTXT2019 *frmGeraArquivoTXT2019;

} // namespace kvo::filegen
