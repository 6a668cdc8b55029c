#pragma once

#include "core/FiltrosSql.h"

#include <QList>
#include <QString>

namespace kvo::filegen {

/// The choices of one generation run, filled by the generator form just
/// before the run and read by every court-file writer.
struct TFiltroTela
{
    QString _Empresa;                                ///< entity code
    QString _CboMes;                                 ///< the month item's text, "03 - Março"
    QString _EdCaminho;                              ///< output folder, as typed
    QString _EdNome;                                 ///< responsible person's name
    QString _EdCPF;                                  ///< responsible person's CPF
    QString _EdUnidade;                              ///< management unit (the entity's court unit code)
    QString _EdDestino;                              ///< destination unit
    QString _LblNome;                                ///< entity name
    QString _EvDtInicio;                             ///< mandate start date as typed (dd/mm/yyyy)
    bool _ChRelaciona = false;                       ///< export only accounts related to court codes
    bool _ChLicitacao = false;                       ///< leave the tender number out of the commitments
    bool _ChContrato = false;                        ///< leave the contract number out of the commitments
    bool _ChCheio = false;                           ///< list only files that received rows
    bool _CheckFazFiltroDataDiario = false;          ///< chart file: only accounts moved in the month
    bool _ChCNPJ = false;                            ///< hidden switch, always false
    QString _CampoLicit = QStringLiteral("PROCLIC"); ///< "PROCLIC" or "PROCESSO"
    QString _CampoContrato = QStringLiteral("C");    ///< "C" or "N"
    /// The form's file list as it stood when the run started: upper-case
    /// names and whether each is checked.
    QList<ItemMarcado> _CheckTXT;
    bool _CkPartir01 = false; ///< legal-act files from 1 January to the end of the month
    QString _Mexer;           ///< exercise year
};

} // namespace kvo::filegen
