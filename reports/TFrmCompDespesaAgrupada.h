#pragma once

#include "reports/MoldeGerencial.h"

class QCheckBox;
class QListWidget;

namespace kvo {

class TDmCompDespesaAgrupada;
class TEvDateEdit;

/// Options of the grouped expense comparison: sheet types, sources,
/// application, period, up to four grouping fields, scope, title, local,
/// functional and economic codes and the kinds of sheet. Each print creates its own data module and frees
/// it, also when the print fails.
class TFrmCompDespesaAgrupada : public gerencial::FormGerencial
{
    Q_OBJECT
public:
    explicit TFrmCompDespesaAgrupada(QWidget *parent = nullptr);
    ~TFrmCompDespesaAgrupada() override;

    QListWidget *ENS = nullptr;
    QLineEdit *EdFRC = nullptr;
    QLineEdit *EdFRG = nullptr;
    QLineEdit *Ediduso = nullptr;
    QLineEdit *edVingrupo = nullptr;
    QLineEdit *EdVinCodigo = nullptr;
    TEvDateEdit *DATAINICIAL = nullptr;
    TEvDateEdit *DATAFINAL = nullptr;
    QListWidget *List_Origem = nullptr;
    QListWidget *List_Destino = nullptr;
    QPushButton *BtnIncluir = nullptr;
    QPushButton *BtnRemover = nullptr;
    QPushButton *BtnRemoverTodos = nullptr;
    QPushButton *BtnIncluirTodos = nullptr;
    QLineEdit *edtit = nullptr;
    QLineEdit *Editlocal = nullptr;
    QLineEdit *editfuncional = nullptr;
    QLineEdit *editcategoria = nullptr;
    QLineEdit *edtCategoriaStn = nullptr;
    QCheckBox *ORC = nullptr;
    QCheckBox *EXTRA = nullptr;
    QCheckBox *RESTOS = nullptr;

    void incluiCampo();
    void removeCampo();
    void removeTodos();

protected:
    void imprime() override;
    void abreLayout() override;
    void showEvent(QShowEvent *event) override;

private:
    /// The data module filled with the form's choices.
    void preenche(TDmCompDespesaAgrupada &dm) const;
    void pesquisaFonte(QLineEdit *edit, const QString &tabela, const QString &campo, const QString &coluna);
    void pesquisaVinculo();

    TDmCompDespesaAgrupada *_dmCompDespesaAgrupada = nullptr;
    bool m_tiposLidos = false;
};

} // namespace kvo
