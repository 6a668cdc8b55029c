#pragma once

// What the management report tests share: the demo installation with a
// fixture of their own, the main data module and the report layouts, the
// signed-in user, the recorded message boxes and the PDF read back.

#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/Pipeline.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace kvo::test {

class TesteGerencial : public ::testing::Test
{
protected:
    /// `fixture`: the SQL script run on the fresh installation.
    explicit TesteGerencial(QString fixture);

    void SetUp() override;
    void TearDown() override;

    /// Signs `nome` in, as the main window does.
    static void entra(const QString &nome, const QString &codigo = QString());
    /// The output of a program run to its end.
    static QString saida(const QString &programa, const QStringList &argumentos);
    /// The text of a PDF laid out (`pagina` 0: every page).
    static QString pdfTexto(const QString &pdf, int pagina = 0);
    /// The rows of `p` as "a|b|...": the `textos` columns as text, then the
    /// `valores` columns as decimals.
    static QStringList linhas(report::TablePipeline &p, std::initializer_list<const char *> textos,
                              std::initializer_list<const char *> valores);

    TestInstalacao inst;
    MessageRecorder caixas;
    std::unique_ptr<TdmRelatorios> relatorios;

private:
    QString m_fixture;
};

} // namespace kvo::test
