#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// "DISPENSA / INEXIGIBILIDADE (MÓDULO COMPRAS)": the waivers the purchasing
/// module keeps (homologated CADLIC rows of modality DIS1 or INE9, up to the
/// exercise) receive the court's legal basis, INCISO_KVO, chosen from the
/// shared list; each choice is saved at once. Modal; freed when it closes.
class TFrmLicitacaoDispensa : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLicitacaoDispensa(QWidget *parent = nullptr);
    ~TFrmLicitacaoDispensa() override;

    QLineEdit *EdNumLicit = nullptr;      ///< "999999/99", a prefix of PROCLIC
    QComboBox *CbModalidade = nullptr;    ///< blank, "DISPENSA", "INEXIGIBILIDADE"
    QComboBox *CbMes = nullptr;           ///< blank, "01 - Janeiro" ... "12 - Dezembro"
    QLineEdit *EdNumModalidade = nullptr; ///< NUMPRO
    QPushButton *RzBitBtn1 = nullptr;     ///< "&Pesquisar"
    QTableView *DBGrid1 = nullptr;
    QComboBox *CbBaseLegal = nullptr;   ///< the legal-basis pick list of the current row
    QPlainTextEdit *DBMemo1 = nullptr;  ///< the object
    QPushButton *btncancelar = nullptr; ///< "Fechar"
    data::ClientDataSet *cdsLicitacaoDispensa = nullptr;

    void FormShow();
    void RzBitBtn1Click();
    /// Stores a legal-basis item in the current row's INCISO_KVO (without the
    /// list's trailing tabs) and saves it; false when the database refused
    /// (the change stays pending and the database's text is shown).
    bool defineBaseLegal(int item);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mostraLinha();
    data::DataSetModel *m_modelo = nullptr;
    bool m_mostrado = false;
};

} // namespace kvo
