#pragma once

#include "coreui/DialogoGrade.h"

namespace kvo {

struct ConsultaSql;

/// Lookup of entities ("Pesquisa de Entidades"): EMPRESA, NOME and the
/// court unit code of TABEMPRESA, ordered by name. A caller may replace the
/// query of cdsLocEmpresa (or open it itself) before showing the dialog;
/// after OK it reads the chosen row from cdsLocEmpresa. OK is the default
/// button: Enter anywhere presses it, as does a double click on the grid.
class TFrmPesquisaEmpresa : public DialogoGrade
{
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(QWidget *parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    /// Opens the list on `consulta` (the entities the user may see), ordered
    /// by name, on its first row.
    void restringe(const ConsultaSql &consulta);

    data::ClientDataSet *cdsLocEmpresa = nullptr;
    QPushButton *BtnVoltar = nullptr;
};

} // namespace kvo
