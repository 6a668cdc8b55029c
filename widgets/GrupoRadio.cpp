/*
 * Builds a box of radio buttons whose ids in the button group are the item indexes, so reading,
 * setting and signalling all go through the group and no separate index is kept.
 */
#include "widgets/GrupoRadio.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace kvo {

GrupoRadio::GrupoRadio(const QString &titulo, const QStringList &itens, QWidget *parent, int colunas)
    : QGroupBox(titulo, parent)
    , m_grupo(new QButtonGroup(this))
{
    auto *grade = new QGridLayout(this);
    // Rounds up, and items run down each column first: 7 items in 3 columns give (7 + 2) / 3 = 3
    // per column, so item 4 lands in row 1, column 1.
    const int porColuna = colunas > 0 ? (int(itens.size()) + colunas - 1) / colunas : int(itens.size());
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), this);
        b->setObjectName(objectName() + QString::number(i));
        m_grupo->addButton(b, i);
        grade->addWidget(b, porColuna > 0 ? i % porColuna : i, porColuna > 0 ? i / porColuna : 0);
    }
    // A change of choice toggles two buttons; only the newly checked one is reported. Clearing the
    // choice therefore emits nothing.
    connect(m_grupo, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            emit itemIndexChanged(id);
    });
}

int GrupoRadio::itemIndex() const
{
    return m_grupo->checkedId();
}

void GrupoRadio::setItemIndex(int indice)
{
    if (QAbstractButton *b = m_grupo->button(indice)) {
        b->setChecked(true);
        return;
    }
    // An index without a button clears the choice. An exclusive group refuses to uncheck its
    // checked button, so exclusivity is lifted for that one step.
    if (QAbstractButton *marcado = m_grupo->checkedButton()) {
        m_grupo->setExclusive(false);
        marcado->setChecked(false);
        m_grupo->setExclusive(true);
    }
}

int GrupoRadio::count() const
{
    return int(m_grupo->buttons().size());
}

QString GrupoRadio::itemText(int indice) const
{
    QAbstractButton *b = m_grupo->button(indice);
    return b ? b->text() : QString();
}

} // namespace kvo
