#pragma once

#include "courtreports/FrameModelo.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QTabWidget;
class QTreeWidget;

namespace kvo::anexos {
struct ItemCatalogo;
}

namespace kvo::test {

/// What the court model tests share: an installation on the database of
/// the tests, the signatories module, signed in as the administrator, the
/// templates' opener recorded, and every print written to a PDF of its own
/// (`pdf`, `impressos`) instead of the preview.
class TesteModelos : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static std::string s(const QString &t) { return t.toStdString(); }
    static void entra(const QString &login, const QString &codigo);
    static void exercicio(int ano);
    /// The context the catalogue prepares for the period and the entity: the
    /// dates in their texts, the month of the end date, the demo client's
    /// date line, the exercise of the end date; no signature block.
    static anexos::ContextoImpressao periodo(const QDate &inicio, const QDate &fim, int empresa);
    template <class F> std::unique_ptr<F> abre()
    {
        auto f = std::make_unique<F>();
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->show();
        return f;
    }
    static void clica(QTreeWidget *lista, int indice);
    /// The position of the item of `classe` in `itens`; -1, and a failure,
    /// when no item carries it.
    static int posicao(const std::vector<anexos::ItemCatalogo> &itens, const QString &classe);
    /// Clicks item `indice` of `lista`; with `modal` the option form it shows
    /// is answered with the declaration `paridade`, printed and closed.
    /// Expects one print and returns its text (empty when nothing printed);
    /// `formulario` gets the objectName of the form shown ("" for none).
    QString imprimeItem(QTreeWidget *lista, int indice, int paridade = 0, QString *formulario = nullptr,
                        bool modal = true);
    static QStringList abas(const QTabWidget *pc);
    /// A template of the court in the code-table folder.
    QString modelo(const QString &pasta, const QString &arquivo, const QByteArray &conteudo = "modelo");
    /// A signatories row for the entity: the left and right blocks.
    void assinaturasDe(const QString &codigo);
    /// The text of the last print (pdftotext).
    QString textoImpresso() const;

    TestInstalacao inst;
    MessageRecorder mensagens;
    std::unique_ptr<TdmAssinatura_KVOQZ> assinaturas;
    QStringList abertos;
    bool abreComSucesso = true;
    QTemporaryDir pasta;
    QString pdf;
    int impressos = 0;
};

} // namespace kvo::test
