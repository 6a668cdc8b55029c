#pragma once

#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// The partnership (models 30 of the 2018 numbering, 33 of 2017) and
/// agreement (33, and 35 of 2017) statements, each a main statement and its
/// Quadros I and IV: the six data modules below are twins of this one and
/// differ only in their family and statement. The main statement sums the
/// commitments of elements 41 to 43 per partner, Quadro I lists the planned
/// and paid instalments, Quadro IV the terms and their addenda.
class TdmParceria277 : public QObject
{
    Q_OBJECT
public:
    enum class Familia { Parceria, Convenio };
    enum class Quadro { Geral, QI, QIV };

    ~TdmParceria277() override;

    QString Delib;
    /// 0 the deliberation's signatory table, 1 the dynamic blocks.
    int AssPadraoModeloDelib277 = 0;
    data::ClientDataSet *cdsConv = nullptr;
    /// The agreements left out because their kind is not a number, one
    /// warning line each, printed under the statement.
    QStringList Avisos;

    Familia familia() const { return m_familia; }
    Quadro quadro() const { return m_quadro; }
    /// The stored-layout key of the 2018 numbering.
    QString chaveLayout() const;
    QString recursoLayout() const;

    /// Opens cdsConv for the period and the entity (0: every entity) and
    /// collects the warnings.
    void abreDados(const anexos::ContextoImpressao &contexto);
    /// Prints the statement for the catalogue's context into the preview.
    void Imprimir(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

protected:
    TdmParceria277(Familia familia, Quadro quadro, QObject *parent);

private:
    void abreAvisos(const anexos::ContextoImpressao &contexto);
    Familia m_familia;
    Quadro m_quadro;
};

/// Model 30 (33 in 2017): partnerships, main statement.
class TdmModelo33_D277 : public TdmParceria277
{
    Q_OBJECT
public:
    explicit TdmModelo33_D277(QObject *parent = nullptr);
};

/// Model 30 (33 in 2017), Quadro I: partnerships' instalments.
class TdmModelo33_QI_D277 : public TdmParceria277
{
    Q_OBJECT
public:
    explicit TdmModelo33_QI_D277(QObject *parent = nullptr);
};

/// Model 30 (33 in 2017), Quadro IV: partnership terms and addenda.
class TdmModelo33_QIV_D277 : public TdmParceria277
{
    Q_OBJECT
public:
    explicit TdmModelo33_QIV_D277(QObject *parent = nullptr);
};

/// Model 33 (35 in 2017): agreements, main statement.
class TdmModelo35_D277 : public TdmParceria277
{
    Q_OBJECT
public:
    explicit TdmModelo35_D277(QObject *parent = nullptr);
};

/// Model 33 (35 in 2017), Quadro I: agreements' instalments.
class TdmModelo35_QI_D277 : public TdmParceria277
{
    Q_OBJECT
public:
    explicit TdmModelo35_QI_D277(QObject *parent = nullptr);
};

/// Model 33 (35 in 2017), Quadro IV: agreement terms and addenda.
class TdmModelo35_QIV_D277 : public TdmParceria277
{
    Q_OBJECT
public:
    explicit TdmModelo35_QIV_D277(QObject *parent = nullptr);
};

} // namespace kvo
