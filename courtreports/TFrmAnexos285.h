#pragma once

#include "courtreports/CatalogoBase.h"

namespace kvo {

/// The catalogue of deliberation 285/18 in the edition of the exercise
/// ("Port. 14/2019", "Port. 08/2020", "Port. 09/2021"): prints a model or
/// opens the court's template copied for the entity.
class TFrmAnexos285 : public CatalogoBase
{
    Q_OBJECT
public:
    explicit TFrmAnexos285(QWidget *parent = nullptr);
    ~TFrmAnexos285() override;

    QWidget *Ts285_2021 = nullptr, *Ts285_2020 = nullptr, *Ts285_2018 = nullptr;
    QTreeWidget *List285_2021 = nullptr, *List285_2020 = nullptr, *List285_2018 = nullptr;

    void List285_2018Click();
    void List285_2020Click();
    void List285_2021Click();

protected:
    void inicializa() override;

private:
    void despacha(QTreeWidget *lista, const std::vector<anexos::ItemCatalogo> &itens, const QString &ano);
};

} // namespace kvo
