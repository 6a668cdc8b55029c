/*
 * Holds one workbook in memory and hands out its cells by sheet, row and column. abre() has a
 * separate process read the whole file into livro; selecionaPlanilha() then points atual at one
 * sheet, and linhasUsadas() and celula() read through that pointer. Until a sheet is selected they
 * give 0 and empty cells.
 */
#include "registers/PastaTrabalho.h"

#include "core/Erro.h"
#include "registers/ProcessoLeitor.h"
#include "registers/planilha/LivroPlanilha.h"

#include <QFileInfo>

namespace kvo {

struct PastaTrabalho::Dados
{
    bool aberta = false;
    planilha::Livro livro;
    // Points into livro.folhas, so it must be cleared whenever livro is replaced, as fecha() does.
    const planilha::Folha *atual = nullptr;
    QString erro;
};

PastaTrabalho::PastaTrabalho()
    : d(std::make_unique<Dados>())
{}

PastaTrabalho::~PastaTrabalho() = default;

bool PastaTrabalho::abre(const QString &caminho)
{
    fecha();
    QString motivo;
    if (!QFileInfo(caminho).isFile())
        motivo = QStringLiteral("o arquivo não existe");
    else if (!planilha::leEmProcessoSeparado(caminho, d->livro, motivo))
        d->livro = planilha::Livro();
    else
        d->aberta = true;
    if (!d->aberta)
        d->erro = QStringLiteral("Não foi possível ler a pasta de trabalho \"%1\": %2.")
                      .arg(QFileInfo(caminho).fileName(), motivo);
    return d->aberta;
}

void PastaTrabalho::fecha()
{
    d->aberta = false;
    d->atual = nullptr;
    d->livro = planilha::Livro();
    d->erro.clear();
}

bool PastaTrabalho::aberta() const
{
    return d->aberta;
}

QString PastaTrabalho::erro() const
{
    return d->erro;
}

int PastaTrabalho::quantidadePlanilhas() const
{
    return static_cast<int>(d->livro.folhas.size());
}

void PastaTrabalho::selecionaPlanilha(int numero)
{
    // Cleared before the checks, so that a failed selection leaves no current sheet rather than
    // the previous one.
    d->atual = nullptr;
    if (!d->aberta || numero < 1 || numero > quantidadePlanilhas())
        throw Erro(QStringLiteral("A pasta de trabalho não tem a planilha %1.").arg(numero));
    const planilha::Folha &f = d->livro.folhas[size_t(numero - 1)];
    if (!f.erro.isEmpty())
        throw Erro(
            QStringLiteral("Não foi possível ler a planilha %1 da pasta de trabalho: %2.").arg(numero).arg(f.erro));
    d->atual = &f;
}

int PastaTrabalho::linhasUsadas() const
{
    return d->atual ? d->atual->linhas() : 0;
}

ValorCelula PastaTrabalho::celula(int linha, int coluna) const
{
    if (!d->atual || linha < 1 || coluna < 1)
        return {};
    // Callers count from 1 and Folha from 0: celula(1, 1) reads its celula(0, 0).
    return d->atual->celula(linha - 1, coluna - 1);
}

} // namespace kvo
