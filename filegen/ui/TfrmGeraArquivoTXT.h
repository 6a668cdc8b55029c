#pragma once

#include "filegen/ui/FormGerador.h"

namespace kvo::filegen {

class TdmGeral;

/// The generator form of exercises before 2019 ("Layout Arquivos Versão
/// SIGFIS 2013 v3"): the shared generator form with the fixed list of the
/// 2013 files, each offered as the user's module rights allow, and the
/// settings this layout keeps.
class TfrmGeraArquivoTXT : public FormGerador
{
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT(TdmGeral *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmGeraArquivoTXT() override;

    TdmGeral *dados() const { return m_dados; }

    QLabel *LblLeiaute = nullptr; ///< the layout's note on the title panel
    QLabel *LblNota = nullptr;    ///< the note under the file list

    void MontaListaArquivos() override;

    /// The rights that let a user produce a file of this layout (any one of them).
    static QStringList direitosDoArquivo(QStringView arquivo);

protected:
    void aplicaPermissoes() override { MontaListaArquivos(); }

private:
    TdmGeral *m_dados = nullptr;
};

/// The open generator form of the 2013 layout, or nullptr.
extern TfrmGeraArquivoTXT *frmGeraArquivoTXT;

} // namespace kvo::filegen
