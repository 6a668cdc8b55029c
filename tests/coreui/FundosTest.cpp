/*
 * Checks the backdrop that is placed behind modal dialogs, one for each nesting level, and the
 * wait window with its progress bar. AbreFormComFundo blocks until its dialog closes, so the tests
 * use a dialog that closes itself from the event loop and can do something first. The levels and
 * the wait window's factory are shared by the whole program, so the tests also check that levels
 * are freed and clear the factory at the end.
 */
#include "core/Aguarde.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmFundo.h"
#include "coreui/Tfrmaguarde.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

// A dialog that, once shown, does `acao` and closes with `resultado`.
class Dialogo : public QDialog
{
public:
    Dialogo(int resultado, std::function<void()> acao = {})
        : m_resultado(resultado)
        , m_acao(std::move(acao))
    {}

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Deferred to the event loop, so that the action runs after the show event has finished
        // and the dialog is really open. With this as context, the timer is dropped if the dialog
        // is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Calling an empty std::function would throw, and the action is optional.
            if (m_acao)
                m_acao();
            done(m_resultado);
        });
    }

private:
    int m_resultado;
    std::function<void()> m_acao;
};

} // namespace

TEST(AbreFormComFundo, ReturnsTheDialogsResultAndFreesTheLevel)
{
    Dialogo ok(mrOk, [] {
        ASSERT_NE(fundoDoNivel(1), nullptr);
        EXPECT_TRUE(fundoDoNivel(1)->isVisible());
        // 200/255 is about 0.784; the tolerance allows for rounding of the stored opacity.
        EXPECT_NEAR(fundoDoNivel(1)->windowOpacity(), 200.0 / 255.0, 0.01);
    });
    EXPECT_EQ(AbreFormComFundo(&ok), mrOk);
    EXPECT_EQ(fundoDoNivel(1), nullptr);
    Dialogo fechado(0);
    EXPECT_EQ(AbreFormComFundo(&fechado), mrCancel) << "a dialog closed without result gives cancel";
    Dialogo sim(mrYes);
    EXPECT_EQ(AbreFormComFundo(&sim), mrYes) << "the level is used again";
}

TEST(AbreFormComFundo, SixthNestedBackdropReturnsZero)
{
    // Starts at a value the call is not expected to return, so the 0 checked below must come from
    // the sixth level.
    int sexto = -1;
    std::vector<std::unique_ptr<Dialogo>> dialogos;
    // Calls itself through the dialogs: the action of level n opens level n + 1 while n is still
    // open. At level 6 the call returns at once without showing its dialog, and the five open ones
    // then close from the inside out.
    std::function<void(int)> abre = [&](int nivel) {
        if (nivel == 6) {
            Dialogo nunca(mrOk);
            sexto = AbreFormComFundo(&nunca);
            EXPECT_FALSE(nunca.isVisible());
            return;
        }
        // nivel is captured by value because the action runs later, from the event loop. The
        // vector may grow while outer dialogs are open, which moves the pointers but not the
        // dialogs.
        dialogos.push_back(std::make_unique<Dialogo>(mrOk, [&abre, nivel] { abre(nivel + 1); }));
        EXPECT_EQ(AbreFormComFundo(dialogos.back().get()), mrOk) << "level " << nivel;
    };
    abre(1);
    EXPECT_EQ(sexto, 0);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(fundoDoNivel(n), nullptr);
}

TEST(Tfrmaguarde, ShowsMessageAndProgressAndClosesWithItsOwner)
{
    Tfrmaguarde::instala();
    {
        auto a = abreAguarde(QStringLiteral("Gerando arquivos..."));
        Tfrmaguarde *w = nullptr;
        // The returned object does not expose its window, so the visible one is looked for among
        // the top-level widgets.
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *c = qobject_cast<Tfrmaguarde *>(t); c && c->isVisible())
                w = c;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->size(), QSize(507, 104));
        EXPECT_EQ(w->lblCaption->text(), QStringLiteral("Gerando arquivos..."));
        a->inicioProgresso(3);
        a->avanca();
        a->avanca();
        EXPECT_EQ(w->PROGRESS->maximum(), 3);
        // Two steps out of three were made. Leaving this block destroys the owner, which must take
        // the window with it.
        EXPECT_EQ(w->PROGRESS->value(), 2);
    }
    for (QWidget *t : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<Tfrmaguarde *>(t), nullptr) << "the window is freed with its owner";
    defineFabricaAguarde(nullptr);
}
