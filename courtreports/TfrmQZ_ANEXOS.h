#pragma once

#include "courtreports/CatalogoBase.h"

class QGroupBox;
class QRadioButton;

namespace kvo {

/// The catalogue of the court models and annexes of deliberations 200/96
/// and 277/17 (its editions of 2017, 2018 and "2021"), with "Outros
/// Relatórios": tabs by the exercise, the period and the entity; prints a
/// model, opens the court's template copied for the entity, or opens the
/// layout manager of a model.
class TfrmQZ_ANEXOS : public CatalogoBase
{
    Q_OBJECT
public:
    explicit TfrmQZ_ANEXOS(QWidget *parent = nullptr);
    ~TfrmQZ_ANEXOS() override;

    QWidget *ts277_2019 = nullptr, *Ts277 = nullptr, *Ts277_2018 = nullptr, *TsOutros = nullptr, *Ts200 = nullptr;
    QTreeWidget *List277_2019 = nullptr, *List277 = nullptr, *List277_2018 = nullptr, *ListOutros = nullptr;
    QTreeWidget *lstMunicipal = nullptr;
    QPushButton *BtnLayout = nullptr;
    QPushButton *BtnImprimir277_2019 = nullptr;
    QGroupBox *RgAssinaturas = nullptr;
    QRadioButton *RgPadraoModelo = nullptr, *RgDinamica = nullptr;

    /// Item index of "Imprimir com Assinaturas:" (0 the deliberation's table).
    int indiceAssinaturas() const;

    void BtnImprimir277_2019Click();
    void List277Click();
    void List277_2018Click();
    void ListOutrosClick();
    void LstMunicipalClick();
    void BtnLayoutClick();

protected:
    void inicializa() override;

private:
    void despacha277(QTreeWidget *lista, const std::vector<anexos::ItemCatalogo> &itens, const QString &edicao,
                     const QString &delib, int tipoAssinatura, anexos::Aba aba);
    void despachaOutros(QTreeWidget *lista, const std::vector<anexos::ItemCatalogo> &itens, anexos::Aba aba);
    /// Period, rights, availability and signatures, then the model; false
    /// when it stopped before printing.
    bool imprime(const anexos::ItemCatalogo &item, int tipoAssinatura, const QString &delib, anexos::Aba aba);
};

} // namespace kvo
