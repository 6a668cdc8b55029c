/*
 * Keeps one process-wide factory for wait windows in a function-local static, built on first use;
 * while it is empty, abreAguarde hands out a silent window, so callers need no widgets.
 */
#include "core/Aguarde.h"

namespace kvo {

namespace {

class SemJanela final : public JanelaAguarde
{
public:
    void mensagem(const QString &) override {}
    void inicioProgresso(int) override {}
    void avanca() override {}
};

FabricaAguarde &fabrica()
{
    static FabricaAguarde f;
    return f;
}

} // namespace

std::unique_ptr<JanelaAguarde> abreAguarde(const QString &mensagem)
{
    std::unique_ptr<JanelaAguarde> j = fabrica() ? fabrica()() : std::make_unique<SemJanela>();
    if (!mensagem.isEmpty())
        j->mensagem(mensagem);
    return j;
}

void defineFabricaAguarde(FabricaAguarde f)
{
    fabrica() = std::move(f);
}

} // namespace kvo
