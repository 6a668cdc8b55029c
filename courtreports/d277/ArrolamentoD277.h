#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QWidget;

namespace kvo {

class GrupoRadio;

namespace data {
class ClientDataSet;
}

/// The asset listings of deliberation 277 (models 23 and 24 in the 2018
/// numbering, 26 and 27 in the 2017 one): the entity's movable or immovable
/// assets acquired up to a cut-off date, each once with its accumulated
/// value, one page group per entity.
class TdmArrolamento_D277 : public QObject
{
    Q_OBJECT
public:
    ~TdmArrolamento_D277() override;

    static QString recursoLayout();
    /// The cut-off date: 31/12 of the previous exercise (item 0) or the period's end.
    static QDate corte(const anexos::ContextoImpressao &c, int RadioGroup1);
    /// The signature mode: the catalogue radio of the "2021" tab, else the table.
    static int modoAssinatura(const anexos::ContextoImpressao &c);

    bool imoveis() const { return m_imoveis; }
    /// "dmModelo23_D277" / "dmModelo24_D277".
    static QString chaveLayout(bool imoveis);
    /// The title by exercise and cut-off option.
    QString titulo(const anexos::ContextoImpressao &c, int RadioGroup1) const;

    QString DELIB;
    /// 0 "Movimento" (movement dates), 1 "Contábil" (accounting dates).
    int cbOpcao = 0;
    data::ClientDataSet *cdsCADPAT = nullptr;

    void abreDados(const anexos::ContextoImpressao &c, int RadioGroup1, int ComboOrdem, bool CkTipo);
    void Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, int RgParidade, int RadioGroup1, int ComboOrdem,
                  bool CkTipo);

protected:
    TdmArrolamento_D277(bool imoveis, QObject *parent);

private:
    bool m_imoveis;
};

/// Model 23 (ex 26): the movable assets (account 1231).
class TdmModelo26_D277 : public TdmArrolamento_D277
{
    Q_OBJECT
public:
    explicit TdmModelo26_D277(QObject *parent = nullptr);
};

/// Model 24 (ex 27): the immovable assets (account 1232).
class TdmModelo27_D277 : public TdmArrolamento_D277
{
    Q_OBJECT
public:
    explicit TdmModelo27_D277(QObject *parent = nullptr);
};

/// The option form of both listings.
class TFrmArrolamento_D277 : public anexos::FormModelo
{
    Q_OBJECT
public:
    GrupoRadio *RadioGroup1 = nullptr;
    QComboBox *ComboOrdem = nullptr;
    QCheckBox *CkTipo = nullptr;
    GrupoRadio *cbOpcao = nullptr;
    QString DELIB;

protected:
    TFrmArrolamento_D277(bool imoveis, const anexos::ContextoImpressao &contexto, QWidget *parent);
    virtual std::unique_ptr<TdmArrolamento_D277> criaModulo() const = 0;
    bool imprime() override;
};

class TFrmModelo26_D277 : public TFrmArrolamento_D277
{
    Q_OBJECT
public:
    explicit TFrmModelo26_D277(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

protected:
    std::unique_ptr<TdmArrolamento_D277> criaModulo() const override;
};

class TFrmModelo27_D277 : public TFrmArrolamento_D277
{
    Q_OBJECT
public:
    explicit TFrmModelo27_D277(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

protected:
    std::unique_ptr<TdmArrolamento_D277> criaModulo() const override;
};

} // namespace kvo
