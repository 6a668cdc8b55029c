#pragma once

#include "core/Decimal.h"
#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "courtreports/d285/Modelo285.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// The education expense statements of deliberation 285 (model 11, tables
/// C.1 to C.3): the expenses of function 12 at one stage, one row per
/// education subfunction (the sheet's subfunction listed in TABSUBFUNCAO),
/// split by the class of the resource source, with the total. Each expense
/// counts in one column: the royalties column takes class 140 and the rows
/// of local source "04" that no other class takes. The rows of no class are
/// added up on a line of their own. Consolidated: the entities the user may
/// see.
class TdmModelo11_D285 : public QObject
{
    Q_OBJECT
public:
    /// What tells the three tables apart.
    struct Quadro
    {
        const char16_t *objeto;    ///< the data module's name
        anexos::Estagio estagio;   ///< the stage added up
        const char16_t *comQuadro; ///< title up to exercise 2020
        const char16_t *semQuadro; ///< title from exercise 2021
        const char16_t *subtitulo;
        bool observacoes; ///< the notes Obs. 1 and Obs. 2 under the totals
    };

    /// The class columns, in their order.
    enum Coluna { TRANSF, FUNDEB, ROYALTIES, FNDE, DEMAIS };
    static constexpr int Colunas = 5;
    static constexpr int Linhas = 10;

    ~TdmModelo11_D285() override;

    static QString recursoLayout();
    /// The condition of a column on DESPES A and DESDIS B.
    static QString condicaoColuna(Coluna coluna);
    /// The condition of a row (1 to 10) on DESDIS B.
    static QString condicaoLinha(int grupo);
    /// The caption of a row (1 to 10).
    static QString descricaoLinha(int grupo);

    const Quadro &quadro() const { return m_quadro; }

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// The ten rows: GRUPO, DESCRICAO, TRANSF, FUNDEB, ROYALTIES, FNDE,
    /// DEMAIS, TOTAL.
    data::ClientDataSet *CdsRelatorio = nullptr;
    /// The working query of the sums.
    data::ClientDataSet *CdsRel = nullptr;
    /// The expenses of no class of source, every row.
    Decimal SemClasse;

    /// Creates the ten rows, amounts empty.
    void CriaLinhas();
    /// Fills the amounts of the current row of `linhas`, row `grupo`.
    void CalculaLinha(data::ClientDataSet &linhas, int grupo);
    /// The rows and the no-class amount of the context.
    void calcula();
    void Imprimir(QWidget *parent = nullptr);

protected:
    TdmModelo11_D285(const Quadro &quadro, QObject *parent);

private:
    Decimal soma(const QString &condicao) const;

    const Quadro &m_quadro;
    std::unique_ptr<anexos::SomasEstagio> m_somas;
};

/// Table C.1 (model 11.A): the committed expenses.
class TdmModelo11C1_D285 : public TdmModelo11_D285
{
    Q_OBJECT
public:
    explicit TdmModelo11C1_D285(QObject *parent = nullptr);
};

/// Table C.2 (model 11.B): the liquidated expenses, by the liquidation's date.
class TdmModelo11C2_D285 : public TdmModelo11_D285
{
    Q_OBJECT
public:
    explicit TdmModelo11C2_D285(QObject *parent = nullptr);
};

/// Table C.3 (model 11.C): the paid expenses, by the payment's date.
class TdmModelo11C3_D285 : public TdmModelo11_D285
{
    Q_OBJECT
public:
    explicit TdmModelo11C3_D285(QObject *parent = nullptr);
};

/// The option form of the three tables: the declaration choice.
class TFrmModelo11_D285 : public anexos::FormModelo
{
    Q_OBJECT
protected:
    TFrmModelo11_D285(const QString &nome, const anexos::ContextoImpressao &contexto, QWidget *parent);

    /// One print of the table's data module with the declaration chosen.
    template <class Modulo> bool imprimeTabela(Modulo *&atual) { return anexos::imprimeComDeclaracao(this, atual); }
};

class TFrmModelo11C1_D285 : public TFrmModelo11_D285
{
    Q_OBJECT
public:
    explicit TFrmModelo11C1_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    TdmModelo11C1_D285 *_dmModelo11C1_D285 = nullptr;

protected:
    bool imprime() override;
};

class TFrmModelo11C2_D285 : public TFrmModelo11_D285
{
    Q_OBJECT
public:
    explicit TFrmModelo11C2_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    TdmModelo11C2_D285 *_dmModelo11C2_D285 = nullptr;

protected:
    bool imprime() override;
};

class TFrmModelo11C3_D285 : public TFrmModelo11_D285
{
    Q_OBJECT
public:
    explicit TFrmModelo11C3_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    TdmModelo11C3_D285 *_dmModelo11C3_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
