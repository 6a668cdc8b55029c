#pragma once

#include "core/FiltrosSql.h"
#include "core/data/FieldDefs.h"
#include "filegen/GeracaoMensal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvo::test {

/// Writes a court code-table file (an XML packet) of that layout and rows.
void gravaTabelaCodigo(const QString &caminho, const data::FieldDefs &campos, const QList<QVariantList> &linhas);

/// Writes small court code tables (the four files the generator needs) into
/// the MORVIX folder, with rows of `ano`. The chart holds the codes given
/// (analytic rows, SEQ from 1) and one synthetic heading "1.0.0.0.0.00.00".
void criaTabelasCodigo(const QString &pastaMorvix, const QString &ano,
                       const QStringList &codigosPlano = {QStringLiteral("1.1.1.1.1.01.00")});

/// The items of the 2019 file list with every group checked, all marked.
QList<ItemMarcado> todosArquivos2019();

/// The choices of a run of the demo entity 1.
filegen::TFiltroTela filtrosDemo(const QString &pastaSaida, const QString &mes = QStringLiteral("03 - Março"));

/// Reads a court file as Windows-1252 lines (without their CR LF); fails the
/// test when a line does not end with CR LF.
QStringList linhasDoArquivo(const QString &caminho);
/// Writes a file whole (creating its folder), failing the test when it cannot.
void gravaArquivo(const QString &caminho, const QByteArray &bytes);
/// A file's bytes; empty when it cannot be read.
QByteArray leArquivo(const QString &caminho);

/// Records what a run shows, as the form would.
class ObservadorGravador : public filegen::ObservadorGeracao
{
public:
    QStringList legendas;
    QStringList contadores;
    QStringList arquivosComErro;
    QString sql;
    int progressos = 0;
    int passes = 0;
    int gravacoesConfiguracao = 0;
    std::function<void()> aoProgresso;
    std::function<void(int linha)> aoAlterar;

    void limpaSql() override { sql.clear(); }
    void acrescentaSql(const QString &t) override { sql += t; }
    void legendaParar(const QString &l) override { legendas << l; }
    void inicioPasse() override { ++passes; }
    void contadorErros(const QString &t) override { contadores << t; }
    void arquivoComErro(const QString &n) override { arquivosComErro << n; }
    void arquivoAlterado(int linha) override
    {
        if (aoAlterar)
            aoAlterar(linha);
    }
    void progresso() override
    {
        ++progressos;
        if (aoProgresso)
            aoProgresso();
    }
    void gravaConfiguracao() override { ++gravacoesConfiguracao; }
};

} // namespace kvo::test
