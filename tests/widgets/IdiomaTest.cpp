// The program's language: Qt's own dialogs in Portuguese, dates and numbers
// in the pt-BR form, whatever the workstation is set to.

#include "widgets/Idioma.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

using namespace kvo;

TEST(Idioma, QtDialogsSpeakPortugueseAndDatesFollowPtBr)
{
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(instalaIdiomaPortugues(*qApp)) << "Qt's pt-BR translations (qt6-translations-l10n) not found";
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 26), QLocale::ShortFormat), QStringLiteral("26/12/2026"));
    EXPECT_EQ(QLocale().toString(8.23, 'f', 2), QStringLiteral("8,23"));

    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    auto *rotulo = d.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_TRUE(rotulo);
    EXPECT_FALSE(rotulo->text().isEmpty());
    EXPECT_NE(rotulo->text(), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
}
