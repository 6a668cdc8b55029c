/*
 * Carries values between a form's controls, the settings file and the run's choices by walking one
 * table of bindings. The kind of a control is found at run time by a chain of casts, repeated in
 * valorDe and le, so a new kind needs a branch in both or it would be saved as empty or not
 * restored. A binding whose control has been destroyed has a null pointer, and the three loops
 * pass over it.
 */
#include "filegen/ui/LigacoesGerador.h"

#include "core/platform/IniFile.h"
#include "filegen/ConfiguracaoGerador.h"
#include "widgets/TEvDateEdit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kvo::filegen {

namespace {

constexpr QStringView Secao = u"ZOLQA";

int inteiro(const QString &texto, int padrao)
{
    // toInt returns 0 on failure, so ok is what tells a stored "0" from text such as "abc", which
    // yields padrao.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : padrao;
}

} // namespace

QString LigacoesGerador::valorDe(const LigacaoControle &l)
{
    QObject *c = l.controle;
    if (auto *d = qobject_cast<TEvDateEdit *>(c))
        return d->text();
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text();
    if (auto *r = qobject_cast<QLabel *>(c))
        return r->text();
    if (auto *k = qobject_cast<QCheckBox *>(c)) {
        if (l.logicoNumerico)
            return k->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
        return k->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (auto *b = qobject_cast<QComboBox *>(c))
        return QString::number(b->currentIndex());
    // With no button checked the id is -1; le finds no button under that id and leaves the group
    // as it stands.
    if (auto *g = qobject_cast<QButtonGroup *>(c))
        return QString::number(g->checkedId());
    return {};
}

void LigacoesGerador::le(const QString &arquivo) const
{
    const IniFile ini(arquivo);
    for (const LigacaoControle &l : m_ligacoes) {
        QObject *c = l.controle;
        if (l.chave.isEmpty() || !c)
            continue;
        const QString valor = ini.value(Secao, l.chave, l.padrao);
        if (l.vazioMantem && valor.isEmpty())
            continue;
        const QSignalBlocker bloqueio(c);
        if (auto *d = qobject_cast<TEvDateEdit *>(c))
            d->setDateText(valor);
        else if (auto *e = qobject_cast<QLineEdit *>(c))
            e->setText(valor);
        else if (auto *r = qobject_cast<QLabel *>(c))
            r->setText(valor);
        else if (auto *k = qobject_cast<QCheckBox *>(c))
            k->setChecked(valorLogico(valor, valorLogico(l.padrao, false)));
        else if (auto *b = qobject_cast<QComboBox *>(c)) {
            // With three items "2" selects the last one, while "3", "-5" and "abc" all end as -1,
            // no selection.
            const int i = inteiro(valor, -1);
            b->setCurrentIndex(i >= -1 && i < b->count() ? i : -1);
        } else if (auto *g = qobject_cast<QButtonGroup *>(c)) {
            // Unreadable text falls back to padrao, then to 0.
            if (QAbstractButton *botao = g->button(inteiro(valor, inteiro(l.padrao, 0))))
                botao->setChecked(true);
        }
    }
}

bool LigacoesGerador::grava(const QString &arquivo) const
{
    IniFile ini(arquivo);
    for (const LigacaoControle &l : m_ligacoes)
        if (!l.chave.isEmpty() && l.controle)
            ini.setValue(Secao, l.chave, valorDe(l));
    return ini.save();
}

void LigacoesGerador::passa(TFiltroTela &filtro) const
{
    for (const LigacaoControle &l : m_ligacoes)
        if (l.passa && l.controle)
            l.passa(filtro);
}

} // namespace kvo::filegen
