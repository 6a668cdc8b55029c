#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// A picker of the waiver register: a table listed in full when shown and
/// again, with the rows where one of three columns contains the text (as a
/// plain text, any case), at each change of "Digite para Pesquisar".
/// "&Confirmar" or a double click chooses the row; "Fecha&r" or Escape
/// cancels.
class PesquisaCadastro : public QDialog
{
    Q_OBJECT
public:
    struct Forma
    {
        QString nome, titulo, tabela, ordem, retorno;
        QStringList colunas; ///< the three columns searched, shown in this order
        QStringList titulos; ///< their headings
    };
    PesquisaCadastro(const Forma &forma, QWidget *parent = nullptr);

    QLineEdit *EdPesquisa = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnConfirmar = nullptr, *BtnFechar = nullptr;
    data::ClientDataSet *CdsPesquisa = nullptr;

    /// Lists the table again with the search text.
    void pesquisa();
    /// The chosen row's return column; empty when none.
    QString escolhido() const;

private:
    Forma m_forma;
    data::DataSetModel *m_modelo = nullptr;
};

/// "Pesquisa de Fornecedores": a supplier's CODIF.
class TFrmPesFornec : public PesquisaCadastro
{
    Q_OBJECT
public:
    explicit TFrmPesFornec(QWidget *parent = nullptr);
    static QString escolhe(QWidget *parent);
};

/// "Consulta Produtos": a product's CADPRO.
class TFrmPesprod : public PesquisaCadastro
{
    Q_OBJECT
public:
    explicit TFrmPesprod(QWidget *parent = nullptr);
    static QString escolhe(QWidget *parent);
};

/// "Consulta Convênios": an agreement's CONVENIO.
class TFrmPesConv : public PesquisaCadastro
{
    Q_OBJECT
public:
    explicit TFrmPesConv(QWidget *parent = nullptr);
    static QString escolhe(QWidget *parent);
};

/// "Opções de Certidão": a certificate type.
class TFrmPesCert : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPesCert(QWidget *parent = nullptr);
    QListWidget *LstCertidoes = nullptr;
    QPushButton *BtnConfirmar = nullptr, *BtnFechar = nullptr;
    static QString escolhe(QWidget *parent);
};

} // namespace kvo
