#pragma once

#include "coreui/DialogoPesquisa.h"
#include "coreui/GradePesquisa.h"

class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Base of the lookup dialogs that list one query of the main connection
/// in a grid: the client dataset, the grid, OK and the button that goes
/// back (and, where a dialog keeps one, a hidden button for a new record).
/// The dataset opens when the dialog is shown; a double click on a record
/// chooses it, as does OK.
class DialogoGrade : public DialogoPesquisa
{
    Q_OBJECT
public:
    /// A push button: its object name and text.
    struct Botao
    {
        QString nome;
        QString texto;
    };

    /// What one dialog lists and how its parts are named.
    struct Forma
    {
        QString nome{};
        QString titulo{};
        int largura = 480;
        QString dados{};
        QString sql{};
        QList<GradePesquisa::Coluna> colunas{};
        Botao volta{};
        /// Kept hidden; no button when its name is empty.
        Botao extra{};
        /// OK is the default button: Enter anywhere presses it.
        bool okPadrao = false;
        /// The grid takes the focus once the dataset is open.
        bool focoNaGrade = false;
    };

    explicit DialogoGrade(const Forma &forma, QWidget *parent = nullptr);
    ~DialogoGrade() override;

    GradePesquisa *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;

protected:
    data::ClientDataSet *dados() const { return m_dados; }
    QPushButton *botaoVolta() const { return m_volta; }
    QPushButton *botaoExtra() const { return m_extra; }

    /// Opens the dataset when the dialog is shown; one a caller opened
    /// already stays as it is.
    virtual void abreDados();
    /// Runs once abreDados has opened the dataset.
    virtual void dadosAbertos() {}

    void showEvent(QShowEvent *event) override;

private:
    data::ClientDataSet *m_dados = nullptr;
    QPushButton *m_volta = nullptr;
    QPushButton *m_extra = nullptr;
    bool m_focoNaGrade = false;
};

} // namespace kvo
