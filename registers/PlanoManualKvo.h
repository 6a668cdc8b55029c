#pragma once

// The court chart file (PLANO_CONTAS_QZ.XML) edited by hand: read whole,
// checked before it is written, written whole, and never written over a
// copy another workstation saved meanwhile.

#include <QByteArray>
#include <QString>

namespace kvo {

namespace data {
class ClientDataSet;
}

class PlanoManualKvo
{
public:
    explicit PlanoManualKvo(QString caminho);

    const QString &caminho() const { return m_caminho; }
    bool existe() const;

    /// Loads every row of the file into `cds` and shows those of the
    /// exercise, ordered by CODIGO. A missing or unreadable file raises
    /// kvo::Erro naming it; `cds` then keeps what it had.
    void carrega(data::ClientDataSet &cds, const QString &exercicio);

    /// The first rule the rows of every year break, as a message for the
    /// user, or an empty text: ANO and CODIGO filled, each code once in its
    /// year, TIPO "0" (synthetic) or "1" (analytic), IMPOSTOS set. The view
    /// and the current row are kept.
    static QString valida(data::ClientDataSet &cds);

    /// Whether the file is no longer what was read (or last written) here.
    bool alteradoPorOutro() const;

    /// Writes every row of every year as an XML packet, whole (temporary
    /// file, then rename). False with the message in `erro` on failure; the
    /// file is then as it was.
    bool grava(data::ClientDataSet &cds, QString *erro);

private:
    QByteArray resumoAtual() const;

    QString m_caminho;
    QByteArray m_resumo; // hash of the bytes read or written here
};

} // namespace kvo
