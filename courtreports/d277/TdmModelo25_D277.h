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

/// The bank conciliation of deliberation 277 (model 21; model 25 in the
/// 2017 numbering): the summary of each account (the statement balance A,
/// the debits B of Quadro I, the credits C of Quadro II and A + B - C, the
/// book balance, from CONCILIA at the date) and the two Quadros of the
/// pending and regularised items. Stored layouts "dmModelo21_D277_Q0",
/// "_Q1", "_Q2" in the 2018 numbering.
class TdmModelo25_D277 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo25_D277(QObject *parent = nullptr);

    static QString recursoResumo();
    static QString recursoQuadro();
    /// The key and report name of a printout ("Q0", "Q1", "Q2").
    static QString chave(const QString &quadro);
    static QString nomeRelatorio(const QString &quadro);

    /// The fields of the pipeline of its rows.
    static QStringList camposResumo();

    QString DELIB;
    /// Only the accounts whose balance is not 0 (overdrawn ones stay).
    bool FiltrarContasComSaldo = false;

    /// The summary's rows (one per account), for the filter.
    static void dadosResumo(const anexos::FiltroConciliacao &f, bool comSaldo, report::TablePipeline &linhas);
    /// A Quadro's rows, every account of the filter completed with blank
    /// lines under a group it lacks.
    static void dadosQuadro(const anexos::FiltroConciliacao &f, bool quadroI, bool comSaldo,
                            report::TablePipeline &linhas);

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

/// The option form of the bank conciliation.
class TFrmModelo25_D277 : public anexos::FormConciliacao
{
    Q_OBJECT
public:
    explicit TFrmModelo25_D277(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    QCheckBox *ckContasComSaldo = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
