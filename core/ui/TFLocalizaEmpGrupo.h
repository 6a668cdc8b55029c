#pragma once

#include "core/ui/DialogoPesquisa.h"

class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// Lookup of an entity group ("Entidades Contábeis Grupo"): after OK,
/// cdsLocGrupo is on the chosen group (GRUPO, DESCRICAO).
class TFLocalizaEmpGrupo : public DialogoPesquisa
{
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(QWidget *parent = nullptr);
    ~TFLocalizaEmpGrupo() override;

    data::ClientDataSet *cdsLocGrupo = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;
    /// Kept hidden: groups are kept in the accounting product.
    QPushButton *BtnNovo = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace kvo
