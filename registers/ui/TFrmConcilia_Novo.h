#pragma once

#include "registers/ConciliacaoBancaria.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "Conciliações Bancárias e Regularizações": the month's conciliation and
/// regularisation items kept for the court, generated from the accounting
/// product's conciliation, renumbered and annotated by the accountant. An
/// MDI child that frees itself when closed.
class TFrmConcilia_Novo : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmConcilia_Novo(QWidget *parent = nullptr);
    ~TFrmConcilia_Novo() override;

    QComboBox *ComboMES = nullptr;
    QComboBox *ComboENT = nullptr;
    QComboBox *CBCampo = nullptr;
    QLineEdit *EdConta = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabConciliacao = nullptr;
    QWidget *TabRegularizacao = nullptr;
    QTableView *DbgFichas = nullptr;
    QPushButton *BtnAlterar = nullptr;
    QPushButton *BtnGerar = nullptr;
    QCheckBox *ChRelaciona = nullptr;
    QTableView *GridReg = nullptr;
    QPushButton *BtnGerarReg = nullptr;
    QPushButton *BtnAlterarReg = nullptr;
    QCheckBox *ChRelacionaReg = nullptr;
    QTableView *GridVinculada = nullptr;
    QPushButton *Limpar = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QPushButton *BtnFechar = nullptr;

    /// The month's conciliation items (with SEQ_ANT, the loaded number).
    data::ClientDataSet *CdsConciliacao = nullptr;
    /// Conciliation items other than type 3, shown for the current regularisation item.
    data::ClientDataSet *CdsVinculada = nullptr;
    /// The month's regularisation items with their linked item's data.
    data::ClientDataSet *CdsRegularizacao = nullptr;

    void FormShow();
    /// Works out the period from the lists and reloads the three grids.
    void CarregaDados();
    void BtnGerarClick();
    void BtnGerarRegClick();
    void BtnAlterarClick();
    void BtnAlterarRegClick();
    void BtnConfirmaClick();
    void BtnFecharClick();
    void LimparClick();
    void EdContaChange();
    void GeraConciliacao();
    void GeraRegularizacao();

    const PeriodoConciliacao &periodo() const { return m_periodo; }
    /// Whether a page is in edit mode.
    bool emEdicao() const { return m_edicao != 0; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void montaTela();
    bool filhaMdi() const;
    void preparaConciliacao(data::ClientDataSet &cds, bool vinculada);
    void preparaRegularizacao();
    void mostraVinculada();
    void entraEdicao(int pagina);
    void saiEdicao();
    bool carregaPlano(PlanoContasTribunal &plano);
    /// Runs a generation with the court chart loaded; false, the user told,
    /// when the month is closed or the generation failed.
    bool executaGeracao(const std::function<void()> &gera);
    bool mesTravado();
    void ordenaConciliacao(int coluna);
    void ordenaRegularizacao(int coluna);

    ConciliacaoBancaria m_conciliacao;
    PeriodoConciliacao m_periodo;
    data::DataSetModel *m_modeloConciliacao = nullptr;
    data::DataSetModel *m_modeloVinculada = nullptr;
    data::DataSetModel *m_modeloRegularizacao = nullptr;
    QList<int> m_entidades;
    int m_edicao = 0; // 0 browse, 1 conciliation page, 2 regularisation page
    bool m_mostrado = false;
    bool m_carregando = false;
};

} // namespace kvo
