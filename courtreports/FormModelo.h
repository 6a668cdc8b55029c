#pragma once

#include "courtreports/FrameModelo.h"

#include <QDialog>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kvo {
class GrupoRadio;
}

namespace kvo::anexos {

/// The option form of a court model, for the three families: the title
/// panel `PnTitulo`, the model's own controls in `corpo()`, the print button
/// and "&Voltar" (the cancel button, modal result 2). The print runs under
/// the wait window, closed before the preview opens and also when the print
/// fails; a failure (a query error, a component the layout lacks) is told
/// with its text, nothing prints and the form stays open for another try.
class FormModelo : public QDialog
{
    Q_OBJECT
public:
    struct Botoes
    {
        QString imprimir = QStringLiteral("BtnImprimir");
        QString textoImprimir = QStringLiteral("Imprimir");
        QString voltar = QStringLiteral("btncancelar");
        /// Prints behind the wait window.
        bool aguarde = true;
    };

    FormModelo(const QString &titulo, const ContextoImpressao &contexto, QWidget *parent = nullptr);
    FormModelo(const QString &titulo, const ContextoImpressao &contexto, const Botoes &botoes,
               QWidget *parent = nullptr);
    ~FormModelo() override;

    /// What the catalogue prepared; the form's choices are read at print.
    ContextoImpressao Contexto;

    QFrame *PnTitulo = nullptr;
    QLabel *LblTitulo = nullptr;
    QPushButton *BtnImprimir = nullptr;
    QPushButton *btncancelar = nullptr;
    /// The declaration choice, when the model adds one (`adicionaParidade`).
    GrupoRadio *RgParidade = nullptr;

    /// Adds the declaration radio "Declaração" (item 0 chosen).
    GrupoRadio *adicionaParidade(const QString &titulo = QStringLiteral("Declaração"));
    /// Item index of the declaration (0 without one).
    int paridade() const;

    /// Presses the print button without showing the form (the models the
    /// catalogue prints at once); false when the print failed.
    bool imprimeAgora();
    /// Whether the last print ran to the end.
    bool impresso() const { return m_impresso; }

protected:
    QWidget *corpo() const { return m_corpo; }
    QVBoxLayout *layoutCorpo() const { return m_layoutCorpo; }
    /// The model's print: check the choices (false after telling the user
    /// leaves the form as it is), create the data module, print, free it.
    virtual bool imprime() = 0;
    /// Tells the user why the choices are refused (caption "Atenção").
    static void recusa(const QString &mensagem);

private:
    void BtnImprimirClick();
    QWidget *m_corpo = nullptr;
    QVBoxLayout *m_layoutCorpo = nullptr;
    bool m_aguarde = true;
    bool m_impresso = false;
};

} // namespace kvo::anexos
