#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvo {

namespace data {
class ClientDataSet;
}
namespace report {
class Report;
class ReportViewer;
} // namespace report

/// "GERENCIADOR DE RELATÓRIOS": the stored layouts of one report (one set of
/// RB_RELATORIOS): preview them, add, redesign, copy, rename, delete, save to
/// and load from files, and mark the defaults. Rows are addressed by their
/// key; a name already in the set is refused. Changing what every user prints
/// ("Alterar", "Excluir", "Renomear", "Padrão", "Original") needs the
/// administrator or the right of the report's module.
class TFRelatorio : public QDialog
{
    Q_OBJECT
public:
    explicit TFRelatorio(QWidget *parent = nullptr);
    ~TFRelatorio() override;

    QString Formulario;
    QString Arquivo;
    report::Report *Rel_Original = nullptr;
    report::Report *Relatorio = nullptr;
    /// The module whose right lets a user change the set.
    QString moduloDireito = QStringLiteral("CONTAS");

    /// The end-user designer, opened modally on the report; true when it
    /// closed with the layout saved. The engine's designer unless replaced (tests).
    using Designer = std::function<bool(QWidget *parent, report::Report &report)>;
    static Designer &designer();

    data::ClientDataSet *cdsItem = nullptr;
    QTreeWidget *lvRelatorios = nullptr;
    report::ReportViewer *ppVisualizar = nullptr;
    QStatusBar *barraStatus = nullptr;
    QPushButton *BtnIncluir = nullptr, *BtnAlterar = nullptr, *BtnExcluir = nullptr, *BtnOpcoes = nullptr;
    QPushButton *BtnPadrao = nullptr, *BtnOriginal = nullptr, *BtnCancelar = nullptr;
    QPushButton *BtnOk = nullptr, *BtnSair = nullptr, *BtnZoomMais = nullptr, *BtnZoomMenos = nullptr;
    QMenu *MenuOpcoes = nullptr;

    // The window's operations (the buttons and the menu call them).
    void Incluir();
    void Alterar();
    void Excluir();
    void Renomear();
    void Copiar();
    void SalvarEmArquivo();
    void CarregarDeArquivo();
    void Padrao();
    void Original();
    void Ok();
    /// Selects the item of that name and previews its layout.
    bool seleciona(const QString &nome);
    /// The file name suggested for a layout name: characters no file system
    /// allows removed, ".RTM" added.
    static QString nomeArquivoSugerido(const QString &nome);
    bool editando() const { return m_editando; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void preencheLista();
    void selecionou(QTreeWidgetItem *item);
    bool posicionaSelecionado();
    bool protegido() const;
    /// The selected row, when it may change: not protected (else the user is
    /// told `recusa`) and the user has the right.
    /// Positions on the selected row, or says that none is selected.
    bool exigeSelecao();
    bool selecionadoAlteravel(const QString &recusa);
    bool podeAlterar() const;
    /// Asks for a new layout name until it is not blank and not in the set;
    /// nothing when the user cancels. `repete` false: one try only.
    std::optional<QString> pedeNome(const QString &prompt, const QString &inicial, bool repete);
    bool nomeExiste(const QString &nome, int exceto) const;
    void novaLinha(const QString &nome, const QByteArray &layout);
    void defineEdicao(bool editando);
    void mostraPrevia();
    void soltaPrevia();
    void avisaCancelado();
    bool m_editando = false;
    bool m_aberto = false;
};

} // namespace kvo
