/*
 * Ties an edit to a named field of a data source and answers whether it can be shown or changed.
 * vincula() routes the source's signals to the edit's callbacks and registers its writer;
 * desvincula() undoes both. The state questions all start from temCampo(), which is false without
 * a source, so none of them needs its own null check.
 */
#include "widgets/CampoVinculado.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace kvo {

void CampoVinculado::vincula(QObject *controle, DataSourceLink *fonte, std::function<void()> aoMudarDados,
                             std::function<void()> aoMudarEstado, std::function<bool()> grava)
{
    if (fonte == m_fonte)
        return;
    desvincula(controle);
    m_fonte = fonte;
    if (fonte) {
        QObject::connect(fonte, &DataSourceLink::dataChanged, controle, aoMudarDados);
        // campo is read when the signal arrives, so a new field name needs no new binding, but
        // this object must live as long as the connection.
        QObject::connect(fonte, &DataSourceLink::fieldChanged, controle, [this, aoMudarDados](const QString &mudou) {
            if (mudou.compare(campo, Qt::CaseInsensitive) == 0)
                aoMudarDados();
        });
        QObject::connect(fonte, &DataSourceLink::stateChanged, controle, aoMudarEstado);
        // m_fonte is already null when destroyed is emitted, so the callbacks find no field.
        QObject::connect(fonte, &QObject::destroyed, controle, [aoMudarDados, aoMudarEstado] {
            aoMudarDados();
            aoMudarEstado();
        });
        fonte->addUpdater(controle, std::move(grava));
    }
}

void CampoVinculado::desvincula(QObject *controle)
{
    if (!m_fonte)
        return;
    m_fonte->removeUpdater(controle);
    QObject::disconnect(m_fonte, nullptr, controle, nullptr);
    m_fonte = nullptr;
}

bool CampoVinculado::temCampo() const
{
    return m_fonte && m_fonte->isActive() && !campo.isEmpty() && m_fonte->hasField(campo);
}

bool CampoVinculado::editando() const
{
    return temCampo() && m_fonte->isEditing() && !somenteLeitura && !m_fonte->fieldReadOnly(campo);
}

bool CampoVinculado::podeEditar() const
{
    return temCampo() && !somenteLeitura && !m_fonte->fieldReadOnly(campo) &&
           (m_fonte->isEditing() || m_fonte->autoEdit());
}

bool CampoVinculado::garanteEdicao()
{
    if (!podeEditar())
        return false;
    if (!m_fonte->isEditing())
        m_fonte->edit();
    // edit() can fail, so the state is asked again instead of assumed.
    return editando();
}

void posicionaBotaoNaEdicao(QLineEdit *edicao, QToolButton *botao, bool mostra, const QStyleOptionFrame &opcao)
{
    if (!mostra) {
        edicao->setTextMargins(0, 0, 0, 0);
        return;
    }
    const QRect client = edicao->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, edicao);
    const int h = client.height();
    // The button is a square: contents at x 2, 100 wide and 20 high put it at x 82, with a text
    // margin of 22.
    botao->setGeometry(client.x() + client.width() - h, client.y(), h, h);
    edicao->setTextMargins(0, 0, h + 2, 0);
}

} // namespace kvo
