#pragma once

#include "filegen/GeracaoMensal.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kvo::test {

/// The court code tables as the court keeps them (codes with their dots),
/// for exercise 2026 and a few rows of 2025, with the demo database's codes
/// and a few left out on purpose: the revenue deduction 9.1.7.1.1.51.1.00,
/// the expense element 4.4.90.52.00 and the chart account 9.9.9.9.9.99.99.
void criaTabelasTribunal(const QString &pastaMorvix, int exercicio = 2026);

/// One generation run of the demo database for the writers' tests: a whole
/// installation, the court's tables, a generator of the chosen layout with
/// every file of that layout checked.
class ExecucaoEscritores
{
public:
    /// `fixture`: SQL run on the database before the program connects;
    /// `exercicio`: the demo database of 2026, or an earlier exercise made
    /// from it (db/exercicio-<ano>.sql).
    explicit ExecucaoEscritores(filegen::Leiaute leiaute, const QString &fixture = QString(), int exercicio = 2026);
    ~ExecucaoEscritores();

    MessageRecorder caixas;
    TestInstalacao inst;
    std::unique_ptr<filegen::GeracaoMensal> g;
    QString saida;

    /// Sets the demo choices with the month ("03 - Março") and the entity;
    /// the test may change them before it runs g->GERAR_ARQUIVOS().
    void prepara(const QString &mes, const QString &entidade = QStringLiteral("1"));
    /// prepara() and the run.
    filegen::ResultadoGeracao gera(const QString &mes, const QString &entidade = QStringLiteral("1"));
    /// The lines of a file of the last run's month (empty when it is not there).
    QStringList linhas(const QString &arquivo) const;
    bool existe(const QString &arquivo) const;
    /// The list of files' row of a file, or nullptr.
    const filegen::LinhaArquivo *linhaLista(const QString &arquivo) const;
    /// The error rows of a file: "SEQ|ID|ERRO|SOLUCAO".
    QStringList erros(const QString &arquivo) const;

private:
    QString m_mes;
    int m_exercicio;
};

/// An error row as erros() gives it: "SEQ|ID|ERRO|SOLUCAO".
inline QString erro(int seq, const QString &id, const QString &texto, const QString &solucao)
{
    return QString::number(seq) + u'|' + id + u'|' + texto + u'|' + solucao;
}

/// A layout of the tests run in both layouts: the 2019 layout on the demo
/// database of 2026, the 2013 layout on the same body's exercise 2018, each
/// with its folder of reference files and its name for the case.
struct CasoLeiaute
{
    filegen::Leiaute leiaute;
    int exercicio;
    const char *referencias;
    const char *nome;
};
/// The two layouts as test parameters, and the name of each case.
inline auto leiautes()
{
    return ::testing::Values(CasoLeiaute{filegen::Leiaute::L2019, 2026, "janeiro-2019", "L2019"},
                             CasoLeiaute{filegen::Leiaute::L2013, 2018, "janeiro-2018", "L2013"});
}
inline std::string nomeDoCaso(const ::testing::TestParamInfo<CasoLeiaute> &i)
{
    return i.param.nome;
}

/// Compares the lines with the reference file tests/data/filegen/<caso>/<arquivo>
/// (one record per line), reporting the first differing line and position.
/// A missing reference fails.
void comparaComReferencia(const QString &caso, const QString &arquivo, const QStringList &linhas);

/// The lines of a file of the run, checked against the case's reference
/// file, each of its record's width, and counted in its row of the list of
/// files.
QStringList linhasConferidas(const ExecucaoEscritores &e, const CasoLeiaute &caso, const QString &arquivo);
/// Checks a file of the last run against its reference (see
/// comparaComReferencia), each line's width, the list of files' count of
/// lines, and that one statement wrote it. Returns its lines.
QStringList confereArquivo(const ExecucaoEscritores &e, const QString &caso, const QString &arquivo);

/// The characters of a line from position `posicao` (counted from 1), as the
/// court's layout tables count them.
QString campo(const QString &linha, int posicao, int largura);

/// One file of the last run against tests/data/filegen/<caso>/<arquivo>: its
/// lines, each of the record's width, its row in the list of files (count
/// and state) and its error rows ("SEQ|ID|ERRO|SOLUCAO").
void confereArquivo(const ExecucaoEscritores &execucao, const QString &caso, const QString &arquivo,
                    const QStringList &erros, int estado);

} // namespace kvo::test
