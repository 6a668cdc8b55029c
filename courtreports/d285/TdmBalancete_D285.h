#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// The financial trial balance of one group of resource sources (models 11
/// quadro C.4, 13 and 17 of deliberation 285): the financial assets of the
/// group's bank accounts and extra-budget sheets against its liabilities at
/// the end of the period, and the deficit or the surplus. Every entity the
/// user may see counts; the chosen one sets the header.
class TdmBalancete_D285 : public QObject
{
    Q_OBJECT
public:
    /// What tells the three members apart.
    struct Membro
    {
        QString nome;                           ///< the data module's name
        std::function<QString(int, int)> fonte; ///< the source condition F(x, y), by `Apelido`
        QString tituloQuadro;                   ///< up to exercise 2020
        QString tituloModelo;                   ///< from exercise 2021
        QString subtitulo;
        bool saude = false; ///< model 17's liability rows, no account list
    };

    TdmBalancete_D285(const Membro &membro, QObject *parent = nullptr);
    ~TdmBalancete_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    double FtotalAtivo = 0;
    double FtotalPassivo = 0;

    /// BALCO_KVO, PLANONOME, ATIVO: one row per court account.
    data::ClientDataSet *CdsAtivo = nullptr;
    /// GRUPO, GRUPONOME, VALOR: the member's liability rows.
    data::ClientDataSet *CdsPassivo = nullptr;
    /// One row, CONTAS: the linked bank accounts, every one of them.
    data::ClientDataSet *CdsRel = nullptr;

    /// Opens the three datasets and sets the totals.
    void abreDados();
    void Imprimir(QWidget *parent = nullptr);

    /// Deficit, surplus and the two totals lines for assets `a` and
    /// liabilities `p`.
    struct Resultado
    {
        double deficit = 0, superavit = 0, ativo = 0, passivo = 0;
    };
    static Resultado resultado(double a, double p);

private:
    void CriaPassivo(const QList<double> &valores);
    Membro m_membro;
};

/// Model 11 quadro C.4: education, the tax class.
class TdmModelo11C4_D285 : public TdmBalancete_D285
{
    Q_OBJECT
public:
    explicit TdmModelo11C4_D285(QObject *parent = nullptr);
};

/// Model 13: FUNDEB.
class TdmModelo13_D285 : public TdmBalancete_D285
{
    Q_OBJECT
public:
    explicit TdmModelo13_D285(QObject *parent = nullptr);
};

/// Model 17: health, the tax class.
class TdmModelo17_D285 : public TdmBalancete_D285
{
    Q_OBJECT
public:
    explicit TdmModelo17_D285(QObject *parent = nullptr);
};

/// The option form of a trial balance: the declaration choice.
template <class Modulo> class FrmBalancete_D285 : public anexos::FormModelo
{
public:
    FrmBalancete_D285(const QString &titulo, const QString &nome, const anexos::ContextoImpressao &contexto,
                      QWidget *parent)
        : FormModelo(titulo, contexto, parent)
    {
        setObjectName(nome);
        adicionaParidade();
    }

protected:
    bool imprime() override
    {
        Modulo modulo;
        modulo.Contexto = Contexto;
        modulo.rgParidade = paridade();
        modulo.Imprimir(this);
        return true;
    }
};

class TFrmModelo11C4_D285 : public FrmBalancete_D285<TdmModelo11C4_D285>
{
    Q_OBJECT
public:
    explicit TFrmModelo11C4_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
};

class TFrmModelo13_D285 : public FrmBalancete_D285<TdmModelo13_D285>
{
    Q_OBJECT
public:
    explicit TFrmModelo13_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
};

class TFrmModelo17_D285 : public FrmBalancete_D285<TdmModelo17_D285>
{
    Q_OBJECT
public:
    explicit TFrmModelo17_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
};

} // namespace kvo
