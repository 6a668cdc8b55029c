#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
} // namespace data

class TdmdXmlForFiles;

/// "SIGFIS - Elenco de Contas KVO - QZ": the court chart of the exercise,
/// one row per code, from which the chart editor's current row takes its
/// court code (F2 in the editor). Shown without modality over the editor;
/// stays open after each pick and frees itself when closed.
class TFLKVO : public QWidget
{
    Q_OBJECT
public:
    /// `lista` is the chart editor's relationship list, whose current row
    /// takes the code picked; `erroCodigo` tells whether a court code is
    /// wrong for the list's ERRO. The lookup is a window of `pai`.
    TFLKVO(QWidget *pai, data::ClientDataSet *lista, std::function<bool(const QString &)> erroCodigo);
    ~TFLKVO() override;

    QLabel *LblConta = nullptr; ///< BALCO - TITCO of the editor's row
    QCheckBox *CkAnaliticas = nullptr;
    QLineEdit *EdPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *LblContagem = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btncancelar = nullptr;

    /// The lookup copy: ANO, CODIGO, DESCRICAO, TIPO.
    data::ClientDataSet *CdsKVO = nullptr;
    TdmdXmlForFiles *dmdXmlForFiles = nullptr;

    void FormShow();
    void Filtra();
    void Seleciona();
    void btnOKClick();
    void btncancelarClick();

    /// The lookup copy's file in the Morvix folder: "TEMP" and the chart's name.
    static QString arquivoCopia();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostraConta();

    QPointer<data::ClientDataSet> m_lista;
    std::function<bool(const QString &)> m_erroCodigo;
    QString m_exercicio;
    bool m_mostrado = false;
};

} // namespace kvo
