#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace kvo::data {
class ClientDataSet;
}
namespace kvo::report {
class Report;
}

namespace kvo {

/// The stored layouts of the reports (table RB_RELATORIOS): before a report
/// prints, its default stored layout replaces the design (the user picks when
/// there are several), and the footers get the program's stamp when the
/// client record asks for it. A layout set is the rows of folder 0 with the
/// report's key (FORMULARIO) and name (COMPONENTE), both upper case.
/// Created at start-up; reachable through `dmRelatorios`.
class TdmRelatorios : public QObject
{
    Q_OBJECT
public:
    explicit TdmRelatorios(QObject *parent = nullptr);
    ~TdmRelatorios() override;

    data::ClientDataSet *cdsFR_RELATORIO = nullptr;

    enum class Carga {
        Original, ///< no default stored: the designed layout prints
        Gravado,  ///< a stored default was loaded
        Cancelada ///< the user dismissed the picker: the print does not start
    };
    /// Loads the report's default stored layout (or its design when there is
    /// none) and stamps its footers. A stored layout the engine cannot read
    /// raises kvo::Erro naming the key; the print does not start. The report's
    /// name in the set is its designed layout's name.
    Carga CarregarLayoutPadrao(const QString &FormName, report::Report &report);
    /// Opens the layout manager of the report's set, modally.
    void AbrirGerenciadorLayout(const QString &FormName, const QString &LayoutName, report::Report &ReportDesign,
                                report::Report &ReportPrint);

    /// The program version text of the stamp (major.minor.release.build).
    static QString VersaoExecutavel();
    /// NROSCRIPT of the database's definitions (read once).
    QString nroScript();
    /// The three stamp labels on the report's page footer (made at least
    /// 10 mm high); a stamp already there is replaced, never piled up.
    void carimbaRodape(report::Report &report);

    /// Opens `cds` on a set: every column of its rows, in NOME order; only the
    /// defaults when asked. Keys are upper-cased here.
    static void abreConjunto(data::ClientDataSet &cds, const QString &formulario, const QString &componente,
                             bool soPadrao);
    /// Applies the pending changes of `cds` as one whole on the main
    /// connection (a transaction begun when none is active): false, with the
    /// database's message shown and the changes pending, when it failed.
    static bool aplica(data::ClientDataSet &cds);
    /// MODIFICADO is a day number counted from 30/12/1899, the day's time as its fraction.
    static QDateTime dataHora(double dia);
    static double diaDe(const QDateTime &momento);

private:
    QString m_nroScript;
    bool m_versaoLida = false;
};

extern TdmRelatorios *dmRelatorios;

} // namespace kvo
