#pragma once

#include "coreui/DialogoGrade.h"

namespace kvo {

/// Lookup of an entity group ("Entidades Contábeis Grupo"): after OK,
/// cdsLocGrupo is on the chosen group (GRUPO, DESCRICAO).
class TFLocalizaEmpGrupo : public DialogoGrade
{
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(QWidget *parent = nullptr);
    ~TFLocalizaEmpGrupo() override;

    data::ClientDataSet *cdsLocGrupo = nullptr;
    QPushButton *BtnCancela = nullptr;
    /// Kept hidden: groups are kept in the accounting product.
    QPushButton *BtnNovo = nullptr;
};

} // namespace kvo
