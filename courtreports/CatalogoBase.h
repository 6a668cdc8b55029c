#pragma once

#include "courtreports/CatalogoAnexos.h"
#include "courtreports/FrameModelo.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvo {

class TDmPermissao;
class TEvDateEdit;

/// What the annex catalogues share: the period, the entity, the signatories
/// button, the lists of items and the print context they prepare before a
/// model starts. Rights are read when the window is shown.
class CatalogoBase : public QWidget
{
    Q_OBJECT
public:
    explicit CatalogoBase(QWidget *parent = nullptr);
    ~CatalogoBase() override;

    QFrame *PnTitulo = nullptr;
    TEvDateEdit *DtInicio = nullptr;
    TEvDateEdit *DtFim = nullptr;
    QComboBox *CbMesMun = nullptr;
    QComboBox *CboEnt = nullptr;
    QPushButton *btnAssinaturas = nullptr;
    QTabWidget *PcPrincipal = nullptr;

    TDmPermissao *_DmPermissao = nullptr;
    /// The print context of the last dispatch (CODEMP follows the combo).
    anexos::ContextoImpressao Contexto;

    void CboEntChange();
    void BtnAssinaturasClick();

    /// Data role of an item's state image (1 not used yet, 0 dispatched).
    static constexpr int PapelEstado = Qt::UserRole + 1;
    /// Whether the program prints this item's model in this version.
    static bool modeloDisponivel(const anexos::ItemCatalogo &item);

protected:
    void showEvent(QShowEvent *event) override;
    /// Loads rights, dates and entities (once per showing of the window).
    virtual void inicializa();
    QTreeWidget *criaLista(const QString &nome, const std::vector<anexos::ItemCatalogo> &itens,
                           const QString &tituloDescricao, bool comEstado);
    /// The period and the place-and-date line; false (the user told) when
    /// the period is refused.
    bool preparaPeriodo();
    /// The signature check of a printed item (templates need none): false
    /// when the user chose to define the signatories now (the form opened,
    /// nothing prints).
    bool verificaAssinaturas(const anexos::ItemCatalogo &item, int tipo);
    /// The item's module right; false after telling the user.
    bool verificaDireito(const QString &direito);
    /// A tab of the page control holding `lista` (under `topo`, when given).
    QWidget *criaAba(const QString &nome, const QString &titulo, QTreeWidget *lista, QWidget *topo = nullptr);
    /// Prints a model item through the model registry (the period, rights
    /// and signatories already checked); false when nothing printed.
    bool despachaModelo(const anexos::ItemCatalogo &item);
    /// Copy-and-open of a template item, in the folders `pastas` gives for
    /// the entity suffix of the combo. An entity line without a code of 0
    /// or more is refused (the user told).
    void abreModeloDoItem(const anexos::ItemCatalogo &item,
                          const std::function<anexos::PastasModelo(const QString &sufixo)> &pastas);

private:
    bool m_iniciado = false;
};

} // namespace kvo
