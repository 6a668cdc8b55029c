#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QVBoxLayout;
class QWidget;

namespace kvo {

class GrupoRadio;

namespace data {
class ClientDataSet;
}

/// Model 11 of deliberation 200: the patrimonial assets held at a date with
/// their value, by sector and unit, optionally split into movable and
/// immovable assets; two layouts (`Relatorio`, `Relatorio2` with separated
/// columns).
class TdmD200_modelo11 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo11(QObject *parent = nullptr);
    ~TdmD200_modelo11() override;

    static QString recursoLayout(bool separado);
    /// The ordering of `ComboOrdem`'s item, after the groups' columns.
    static QString ordem(int item);
    /// The listings' "Ordenar por:" line: `ComboOrdem` with the items
    /// ordem() knows, the first chosen, added to `layout`.
    static QComboBox *adicionaOrdem(QWidget *pai, QVBoxLayout *layout);
    /// The inventory date: 31/12 of the previous year (item 0) or the period's end.
    static QDate dataInventario(const anexos::ContextoImpressao &c, int item);

    data::ClientDataSet *cdsCADPAT = nullptr;

    void abreDados(const anexos::ContextoImpressao &c, int RadioGroup1, int ComboOrdem, bool CheckSeparaBens,
                   bool CkTipo);
    void Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, int RadioGroup1, int ComboOrdem, bool ChPag,
                  bool CkRel2, bool CheckSeparaBens, bool CkTipo);
};

/// The option form of model 11.
class TFRelD200_Modelo11 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo11(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    GrupoRadio *RadioGroup1 = nullptr;
    QComboBox *ComboOrdem = nullptr;
    QCheckBox *chPag = nullptr;
    QCheckBox *CheckSeparaBens = nullptr;
    QCheckBox *CkRel2 = nullptr;
    QCheckBox *CkTipo = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
