#pragma once

#include "reports/MoldeGerencial.h"
#include "reports/restos/RelatorioRestos.h"

#include <QStringList>

#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace kvo {

class TEvCheckBox;
class TEvDateEdit;

/// "ANÁLISE DE PGTOS./INSCR. DE RESTOS À PAGAR": the carried-over commitments
/// analysis by entity scope, period, position date, filters on the
/// commitment, its sheet and the paying account, printed grouped on up to
/// six levels. Nothing is kept between openings.
class TFRMEMPRESTOS : public gerencial::FormGerencial
{
    Q_OBJECT
public:
    explicit TFRMEMPRESTOS(QWidget *parent = nullptr);
    ~TFRMEMPRESTOS() override;

    TEvDateEdit *DATAINICIAL = nullptr, *DATAFINAL = nullptr, *evdata = nullptr;
    QListWidget *ENS = nullptr, *TPEM = nullptr, *ListGrupos = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *EdFonRO = nullptr;
    QLineEdit *EdIndusoCONTA = nullptr, *Edit5 = nullptr, *Edit6 = nullptr, *edfonroCONTA = nullptr;
    QFrame *PnFonro = nullptr, *pnfonroCONTA = nullptr;
    QLineEdit *edVingrupo = nullptr, *edVinCodigo = nullptr, *Edit7 = nullptr, *Edit8 = nullptr;
    TEvCheckBox *chanulacao = nullptr, *chpago = nullptr, *ORC = nullptr, *RESTOS = nullptr;
    QLineEdit *Editlocal = nullptr, *editfuncional = nullptr, *editcategoria = nullptr;
    QLineEdit *editfundo = nullptr, *edtConta = nullptr, *edtit = nullptr;
    QLabel *labelfundo = nullptr;
    QGroupBox *rgIntraOnc = nullptr;
    QFrame *PnAgrupa = nullptr;
    std::array<QComboBox *, 6> CboAgrupa{};
    QPushButton *btngrupo = nullptr;
    QToolButton *btnInduso = nullptr, *btnfongrupo = nullptr, *btnfoncodigo = nullptr, *BtnFonRO = nullptr;
    QToolButton *btnfonindusoCONTA = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr,
                *btnfonroCONTA = nullptr;
    QToolButton *btnconsultaPre = nullptr, *SpeedButton5 = nullptr, *btnpesquisafundo = nullptr, *btnConta = nullptr;

    int intraOrcamentario() const;
    void defineIntraOrcamentario(int item);

    /// The options as the user left them.
    restos::OpcoesRestos opcoes() const;

    /// Fills a grouping list when it drops down: an empty item and every
    /// caption no other list has chosen.
    void CarregaCombosAgrupamento(int nivel);
    /// Clears the lists from `nivel` down and hides those below it.
    void LimpaCombosAgrupamento(int nivel);
    QStringList niveis() const;

    void editfundoExit();
    void edtContaExit();
    void fonroExit(QLineEdit *edit);

    /// The print: rights, the data, the report, to the preview, or to
    /// `arquivoPdf` when it is given (tests).
    void Imprime(const QString &arquivoPdf = QString());

protected:
    void imprime() override;
    void abreLayout() override;
    void showEvent(QShowEvent *event) override;

private:
    void CarregaGrupos();
    void pesquisaTabela(const QString &tabela, const QString &campo, QLineEdit *destino);
    void pesquisaVinculo(QLineEdit *grupo, QLineEdit *codigo);
    void pesquisaFundo();
    void pesquisaConta();
    QButtonGroup *m_intra = nullptr;
};

} // namespace kvo
