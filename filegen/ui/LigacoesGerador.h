#pragma once

#include "filegen/TFiltroTela.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace kvo::filegen {

/// One control of a generator form: the key that keeps it in the settings
/// file between sessions, its value when the key is absent, and what the
/// run's choices take from it.
struct LigacaoControle
{
    /// A line edit, a label, a date edit, a check box, a combo box (its index)
    /// or a button group (the checked button's id).
    QPointer<QObject> controle;
    /// Key of section ZOLQA; empty: the control starts as built in every session.
    QString chave;
    /// Value of an absent key (check boxes: "TRUE"/"FALSE").
    QString padrao;
    /// A check box saved as "-1"/"0" instead of "True"/"False".
    bool logicoNumerico = false;
    /// An empty saved value leaves the control as it is.
    bool vazioMantem = false;
    /// Copies the control's value into the run's choices; none: not a choice of the run.
    std::function<void(TFiltroTela &)> passa;
};

/// The table of a generator form's controls: one loop reads the settings into
/// the controls, one saves them in the table's order, one passes them to the
/// run's choices.
class LigacoesGerador
{
public:
    void adiciona(LigacaoControle ligacao) { m_ligacoes.push_back(std::move(ligacao)); }
    const std::vector<LigacaoControle> &ligacoes() const { return m_ligacoes; }

    /// Sets every control that has a key from the settings file (signals of
    /// the controls blocked).
    void le(const QString &arquivo) const;
    /// Writes every key in the table's order; false when the file could not
    /// be written.
    bool grava(const QString &arquivo) const;
    /// The run's choices of the controls.
    void passa(TFiltroTela &filtro) const;

    /// The control's value as the settings file keeps it.
    static QString valorDe(const LigacaoControle &ligacao);

private:
    std::vector<LigacaoControle> m_ligacoes;
};

} // namespace kvo::filegen
