#pragma once

#include "core/FiltrosSql.h"
#include "courtreports/FormModelo.h"
#include "courtreports/RegistroModelos.h"

#include <QScopeGuard>
#include <QString>

#include <memory>

namespace kvo::data {
class ClientDataSet;
class Params;
} // namespace kvo::data

namespace kvo::anexos {

/// The registration of a deliberation-285 model by its option form: the
/// form gets the catalogue's context and is shown modally, or its print
/// button is pressed at once when the item says so (`variante`). The models
/// of this deliberation always print their designed layouts.
template <class Formulario> ModeloRegistrado formulario285(const QString &classe)
{
    return {classe,
            Familia::D285,
            [](const Despacho &d) {
                Formulario form(d.contexto, d.parent);
                if (d.item.variante) {
                    form.imprimeAgora();
                } else {
                    AguardeModelo::fecha(); // the form waits for the user, not the dispatch
                    form.exec();
                }
            },
            {},
            false};
}

/// One print from an option form: the model's data module created with the
/// form as owner (`atual` points at it while it lives), the form's context
/// and the choices `prepara` copies handed over, `Imprimir`, freed.
template <class Modulo, class Prepara> bool imprimeModulo(FormModelo *form, Modulo *&atual, Prepara prepara)
{
    auto modulo = std::make_unique<Modulo>(form);
    atual = modulo.get();
    const auto solta = qScopeGuard([&atual] { atual = nullptr; });
    modulo->Contexto = form->Contexto;
    prepara(*modulo);
    modulo->Imprimir(form);
    return true;
}
template <class Modulo> bool imprimeModulo(FormModelo *form, Modulo *&atual)
{
    return imprimeModulo(form, atual, [](Modulo &) {});
}
/// imprimeModulo() of a form with the declaration choice: the choice goes to
/// the module's `rgParidade`.
template <class Modulo> bool imprimeComDeclaracao(FormModelo *form, Modulo *&atual)
{
    return imprimeModulo(form, atual, [form](Modulo &m) { m.rgParidade = form->paridade(); });
}

/// The financial movements of the journal in the period (:INICIO, :FIM) as
/// a derived table: UG, FONTE (the local source, "-1" without one),
/// FONCODIGO, BALCO, CONTA, IE, ATIVO (debits minus credits of the accounts
/// of class 1) and PASSIVO (credits minus debits of class 2). A movement is
/// financial by its own ISF, or its account's mark when it has none. With
/// `com6311` every movement of the accounts beginning with "6311" counts as
/// a liability too, whatever its mark.
QString movimentoFinanceiroSql(bool com6311 = false);

/// The condition that keeps the entities the user may see in `coluna`
/// (an alias' column, never input): empty for users of every entity, no row
/// for a user without any.
/// `parametro` names its placeholders (two filters of one statement need
/// two names).
FiltroSql entidadesVisiveis(const QString &coluna, const QString &parametro = QStringLiteral("visivel"));

/// The five amounts of a decree's alterations (models 03 and 04) over DESALD
/// Z and its sheet X, each 0 without rows: ANULACAO, EXCESSO_OUTROS (excess
/// revenue of the sheets of the sources :OUTROS1 and :OUTROS2),
/// EXCESSO_CONV (of the sheets of any other source), SUPERAVIT, OPERACAO,
/// and EXCESSO_SEM_FONTE, the excess revenue of sheets without FONTE_STN,
/// which neither excess column takes.
QString somasDoDecretoSql();
/// The excess revenue of the sheets without FONTE_STN in the period, one row
/// per `linha` (the expression that links it to its decree line) and sheet:
/// LINHA, FICHA, VALOR.
QString excessoSemFonteSql(const QString &linha);
/// Opens excessoSemFonteSql(linha) in `cds` for the context's period.
void abreExcessoSemFonte(data::ClientDataSet &cds, const QString &linha, const ContextoImpressao &contexto);
/// Binds :OUTROS1 and :OUTROS2, the sources of "Outros".
void parametrosExcesso(data::Params &p);

/// The "TOTAL" amounts and the like, as the layouts print them.
QString valor285(const QVariant &valor);

} // namespace kvo::anexos
