#pragma once

#include "registers/PlanoManualKvo.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "Cadastro Manual de Códigos do KVO-QZ": the court chart file of the code
/// tables edited by hand, the rows of the exercise shown. The file is
/// checked before it is written, written whole, and never written over a
/// copy another workstation saved after it was opened. Opens as an MDI
/// child of the main window.
class TFrmCadastroManualKVO : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmCadastroManualKVO(QWidget *parent = nullptr);
    ~TFrmCadastroManualKVO() override;

    QLabel *LblTitulo = nullptr;
    QLabel *LblNota = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnInserir = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QLabel *StatusLinha = nullptr; ///< the third status panel: the current row
    /// Every row of PLANO_CONTAS_QZ.XML; the view shows the exercise's.
    data::ClientDataSet *CdsPlano = nullptr;

    void FormShow();
    void BtnInserirClick();
    bool BtnExcluirClick();
    bool BtnConfirmaClick();
    void DBGrid1TitleClick(int coluna);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool gravaArquivo(const QString &sucesso, const QString &falha);
    void mostraLinha();

    std::unique_ptr<PlanoManualKvo> m_arquivo;
    data::DataSetModel *m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace kvo
