#pragma once

#include "core/ui/PesquisaGrade.h"

namespace kvo {

/// Lookup of entities ("Pesquisa de Entidades"): EMPRESA, NOME and the
/// court unit code of TABEMPRESA, ordered by name. A caller may replace the
/// query of cdsLocEmpresa (or open it itself) before showing the dialog;
/// after OK it reads the chosen row from cdsLocEmpresa.
class TFrmPesquisaEmpresa : public TFrmPesquisaGrade
{
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(QWidget *parent = nullptr);

    data::ClientDataSet *cdsLocEmpresa = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace kvo
