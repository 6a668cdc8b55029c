#pragma once

#include "courtreports/FormModelo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kvo {
class TEvDateEdit;
namespace report {
class TablePipeline;
}
} // namespace kvo

namespace kvo::anexos {

class EscolhaContaBancaria;

/// What a conciliation statement prints: the entity (0 every entity), the
/// account (none with `todas`), the date of the balances and the period of
/// the regularisations.
struct FiltroConciliacao
{
    int entidade = 0;
    QString conta;
    bool todas = false;
    QDate data;   ///< the balances and the pending items at the end of this day
    QDate inicio; ///< the regularisations from this day
    int exercicio = 0;
};

/// The option form of the bank conciliation statements (models 2 and 21):
/// the account typed or found ("Conta:", "Conta Compl.:"), its entity, the
/// date "Conciliação até a data", "Imprimir Todas as Contas Bancárias" and
/// the declaration. The print uses the chosen account's entity (the
/// catalogue's with every account) and refuses an account that is no
/// longer the chosen one or belongs to an entity the user may not see.
class FormConciliacao : public FormModelo
{
    Q_OBJECT
public:
    FormConciliacao(const QString &painel, const QString &rotuloEntidade, const ContextoImpressao &contexto,
                    QWidget *parent = nullptr);

    QString DELIB;
    QString TIPO_QUADRO; ///< "Q0", "Q1", "Q2"

    QLineEdit *EdConta = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QLineEdit *edContaC = nullptr;
    QLabel *LblEntidade = nullptr;
    QLabel *Label2 = nullptr;
    TEvDateEdit *DataFIM = nullptr;
    QCheckBox *CheckTodas = nullptr;
    EscolhaContaBancaria *Escolha = nullptr;

    /// Shows or hides the date and its caption (the catalogue's item says).
    void mostraData(bool mostra);

protected:
    /// Adds a check box of the model below "Imprimir Todas as Contas Bancárias".
    QCheckBox *adicionaOpcao(const QString &nome, const QString &texto);
    /// The form's choices checked; false after telling the user why not.
    bool filtro(FiltroConciliacao &f);
};

/// The items of a Quadro: the conciliation items of the `tipos` pending at
/// the date (no regularisation up to the date, in any exercise; an item
/// listed in several months once, as of its latest month) and the items
/// regularised in the period (without value). Fields GRUPO ("ANT" launched
/// before the exercise, "ATU"), DATACONCILIA, CONTA, CHEQN, DESCRICAO, VALOR,
/// DATAREGULARIZA, BANCO, CONTAC, NOTA_EXPLICATIVA, ordered by BANCO,
/// CONTAC, GRUPO, DATACONCILIA, CONTA, CHEQN.
std::vector<QVariantList> itensQuadro(const FiltroConciliacao &f, const QStringList &tipos);
/// Puts the Quadro's rows into the pipeline ordered by the fields of
/// `ordem` (indexes of `camposQuadro`; BANCO, CONTAC, GRUPO, DATACONCILIA,
/// CONTA, CHEQN when empty).
void ordenaQuadro(std::vector<QVariantList> &linhas, report::TablePipeline &pipeline,
                  const std::vector<int> &ordem = {});
/// The fields of the Quadros' pipeline.
QStringList camposQuadro();

/// "Anteriores ao Exercício de Referência" for GRUPO "ANT", else "Relativos
/// ao Exercício de Referência".
QString tituloGrupo(const QVariant &grupo);

} // namespace kvo::anexos
