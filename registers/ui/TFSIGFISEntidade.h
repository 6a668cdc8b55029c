#pragma once

#include "registers/ui/GradeEdicao.h"

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
class DeltaRecord;
} // namespace data

/// "Relacionamento das Entidades Contábeis (QIRA - SIGFIS)": each entity's
/// unit code in the court's system (CODAUDESP) and its highest authority
/// (name, CPF, post, mandate). Only the user's entities are listed; every
/// stored change goes to the activity log (LOG) and the audit log. Modal;
/// freed when it closes.
class TFSIGFISEntidade : public DialogoRelacionamento
{
    Q_OBJECT
public:
    explicit TFSIGFISEntidade(QWidget *parent = nullptr);
    ~TFSIGFISEntidade() override;

    QLabel *LblTitulo = nullptr;
    GradeEdicao *DBGrid1 = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnVoltar = nullptr;
    /// TABEMPRESA: CODAUDESP, EMPRESA, NOME and the authority's columns.
    data::ClientDataSet *CdsEntidade = nullptr;

    void FormShow() override;
    bool BtnOKClick();
    /// The activity-log row of each entity row a save writes.
    static void dspEntidadeAfterUpdateRecord(const data::DeltaRecord &registro);

    /// A CPF as the column keeps it ("999.999.999-99"), or false (the user
    /// told) when it has not 11 digits with right check digits. Empty is
    /// accepted.
    static bool confereCpf(QString &texto);

private:
    data::DataSetModel *m_modelo = nullptr;
};

} // namespace kvo
