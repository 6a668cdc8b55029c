#pragma once

#include "widgets/DataSourceLink.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QStyleOptionFrame;
class QToolButton;

namespace kvo {

/// What a data-aware edit knows of the field it is bound to: the data source
/// (not owned; one that goes away unbinds the edit), the field's name and the
/// link's read-only flag, with the questions the edits ask of them.
class CampoVinculado
{
public:
    /// Binds `controle` to a data source: `aoMudarDados` on every data change,
    /// `aoMudarEstado` when the record enters or leaves editing (both also
    /// when the source goes away), and `grava` as the control's writer before
    /// every post.
    void vincula(QObject *controle, DataSourceLink *fonte, std::function<void()> aoMudarDados,
                 std::function<void()> aoMudarEstado, std::function<bool()> grava);
    void desvincula(QObject *controle);

    DataSourceLink *fonte() const { return m_fonte; }
    QString campo;
    bool somenteLeitura = false;

    /// A field is linked and its dataset is open.
    bool temCampo() const;
    /// The record is being edited and the field may change.
    bool editando() const;
    /// The record is being edited, or can be put into edit mode, and the field may change.
    bool podeEditar() const;
    /// Puts the record into edit mode; true when the field can be changed.
    bool garanteEdicao();
    QVariant valor() const { return temCampo() ? m_fonte->fieldValue(campo) : QVariant(); }

private:
    QPointer<DataSourceLink> m_fonte;
};

/// Places an edit's button inside its right edge, the text never running
/// under it; without the button the edit has no margin. `opcao` is the
/// edit's own style option (initStyleOption).
void posicionaBotaoNaEdicao(QLineEdit *edicao, QToolButton *botao, bool mostra, const QStyleOptionFrame &opcao);

} // namespace kvo
