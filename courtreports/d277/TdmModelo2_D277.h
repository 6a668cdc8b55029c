#pragma once

#include "courtreports/d277/ConciliacaoD277.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;

namespace kvo {

namespace report {
class TablePipeline;
}

/// The financial availability of deliberation 277 (model 2 in every
/// numbering): for each bank account the statement balance, the debits and
/// the credits of earlier exercises and of the exercise and the book
/// balance at the date, and the two Quadros of the pending and regularised
/// items. Stored layouts "dmModelo2_D277_Q0", "_Q1", "_Q2" in both numberings.
class TdmModelo2_D277 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo2_D277(QObject *parent = nullptr);

    static QString recursoGeral();
    /// The Quadros' design of the numbering.
    static QString recursoQuadro(bool numeracao2018);
    static QString chave(const QString &quadro);
    static QString nomeRelatorio(const QString &quadro, bool numeracao2018);

    /// The fields of the pipeline of its rows.
    static QStringList camposGeral();

    QString DELIB;
    /// Hides the accounts whose six amounts are all 0.
    bool CkContasZeradas = false;

    /// The general statement's rows (BANCO, CONTA, CONTAC, EXTR, CONTAB,
    /// DEBIT_ANT, CREDI_ANT, DEBIT, CREDI).
    static void dadosGeral(const anexos::FiltroConciliacao &f, bool ocultaZeradas, report::TablePipeline &linhas);

    void Imprimir(const anexos::ContextoImpressao &c, int RgParidade, const anexos::FiltroConciliacao &f,
                  QWidget *parent);
    void IMPRIMIR_QUADROI(const anexos::ContextoImpressao &c, int RgParidade, const anexos::FiltroConciliacao &f,
                          QWidget *parent);
    void IMPRIMIR_QUADROII(const anexos::ContextoImpressao &c, int RgParidade, const anexos::FiltroConciliacao &f,
                           QWidget *parent);

private:
    void imprimeQuadro(const anexos::ContextoImpressao &c, int paridade, const anexos::FiltroConciliacao &f,
                       bool quadroI, QWidget *parent);
};

/// The option form of the financial availability.
class TFrmModelo2_D277 : public anexos::FormConciliacao
{
    Q_OBJECT
public:
    explicit TFrmModelo2_D277(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    QCheckBox *CkContasZeradas = nullptr;
    /// The check box shows only for the general statement.
    void defineQuadro(const QString &quadro);

protected:
    bool imprime() override;
};

} // namespace kvo
