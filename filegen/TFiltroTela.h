#pragma once

#include "core/FiltrosSql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

namespace kvo::filegen {

/// Which column of a tender is its number in the court files.
enum class CampoLicitacao {
    Proclic,  ///< the tender's own number (PROCLIC)
    Processo, ///< the administrative process (PROCESSO)
};

/// Which number of a contract the commitment files carry.
enum class CampoContrato {
    Contrato, ///< the contract's code ("C")
    Numero,   ///< the contract's number ("N")
};

/// The month item "13 - Até o mês finalizado": every month up to the last one
/// the entity's journal lock closes.
constexpr int MesesAteATrava = 13;

/// Entity 1 takes every destination unit; any other entity only the one
/// chosen on the form.
constexpr bool todosOsDestinos(int empresa)
{
    return empresa == 1;
}

/// The choices of one generation run as the generator form gives them, typed:
/// the entity as its code, the month as its number, the mandate start as a date.
/// Filled by the form (or a test) and turned into the run's context.
struct TFiltroTela
{
    int _Empresa = 0;                       ///< entity code
    int _CboMes = 0;                        ///< reference month 1-12, or MesesAteATrava
    QString _EdCaminho;                     ///< output folder, as typed
    QString _EdNome;                        ///< responsible person's name
    QString _EdCPF;                         ///< responsible person's CPF, as typed
    QString _EdUnidade;                     ///< management unit (the entity's court unit code)
    QString _EdDestino;                     ///< destination unit
    QString _LblNome;                       ///< entity name
    QDate _EvDtInicio;                      ///< start of the responsible person's mandate (invalid: none)
    bool _ChRelaciona = false;              ///< export only accounts related to court codes
    bool _ChLicitacao = false;              ///< leave the tender number out of the commitments
    bool _ChContrato = false;               ///< leave the contract number out of the commitments
    bool _ChCheio = false;                  ///< list only files that received rows
    bool _CheckFazFiltroDataDiario = false; ///< chart file: only accounts moved in the month
    bool _ChCNPJ = false;                   ///< hidden switch: export only rows with a valid CPF/CNPJ
    CampoLicitacao _CampoLicit = CampoLicitacao::Proclic;
    CampoContrato _CampoContrato = CampoContrato::Contrato;
    /// The form's file list as it stood when the run started: upper-case names
    /// and whether each is checked.
    QList<ItemMarcado> _CheckTXT;
    bool _CkPartir01 = false; ///< legal-act files from 1 January to the end of the month

    /// Whether the file (any case) is a checked item of the file list.
    bool marcado(QStringView arquivo) const;
};

} // namespace kvo::filegen
