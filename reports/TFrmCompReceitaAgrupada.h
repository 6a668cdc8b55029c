#pragma once

#include "reports/MoldeGerencial.h"

class QCheckBox;
class QListWidget;

namespace kvo {

class TDmCompReceitaAgrupada;
class TEvDateEdit;

/// Options of the grouped revenue comparison: sheet types, sources,
/// application, period, up to three grouping fields, scope, title, budget
/// kind and revenue code. Each print creates its own data module and frees
/// it, also when the print fails.
class TFrmCompReceitaAgrupada : public gerencial::FormGerencial
{
    Q_OBJECT
public:
    explicit TFrmCompReceitaAgrupada(QWidget *parent = nullptr);
    ~TFrmCompReceitaAgrupada() override;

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
    QCheckBox *ORC = nullptr;
    QCheckBox *EXTRA = nullptr;
    QLineEdit *CODRE = nullptr;

    void incluiCampo();
    void removeCampo();
    void removeTodos();

protected:
    void imprime() override;
    void abreLayout() override;
    void showEvent(QShowEvent *event) override;

private:
    /// The data module filled with the form's choices.
    void preenche(TDmCompReceitaAgrupada &dm) const;
    void pesquisaFonte(QLineEdit *edit, const QString &tabela, const QString &campo, const QString &coluna);
    void pesquisaVinculo();

    TDmCompReceitaAgrupada *_dmCompReceitaAgrupada = nullptr;
    bool m_tiposLidos = false;
};

} // namespace kvo
