/*
 * Edits the court unit code and the authority data that TABEMPRESA keeps for the entities the user
 * may see. The constructor wires dataset, provider, log handlers and grid without opening the
 * query; FormShow then builds it from the user's entity filter and opens it. A typed CPF passes
 * through confereCpf, and edits wait in CdsEntidade until BtnOKClick hands grid and dataset to
 * salvaGrade. For each row written, the provider's handler runs dspEntidadeAfterUpdateRecord first
 * and then the handler it found already in place.
 */
#include "registers/ui/TFSIGFISEntidade.h"

#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "registers/EdicaoCodigos.h"
#include "registers/ui/PinturaCadastro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

TFSIGFISEntidade::TFSIGFISEntidade(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FSIGFISEntidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Entidades Contábeis (QIRA - SIGFIS)"));
    // The relationship forms start on a fresh connection.
    dm->Conexao->close();
    CdsEntidade = criaDados(QStringLiteral("CdsEntidade"), this);
    CdsEntidade->setConnection(dm->Conexao);
    CdsEntidade->provider()->setObjectName(QStringLiteral("dspEntidade"));
    CdsEntidade->provider()->setUpdateTableName(QStringLiteral("TABEMPRESA"));
    CdsEntidade->provider()->setKeyFields(QStringLiteral("EMPRESA"));
    // A value another workstation changed meanwhile is reported, not
    // overwritten.
    CdsEntidade->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // Throwing here stops the insert: this form changes entities that TABEMPRESA already has and
    // adds none.
    CdsEntidade->beforeInsert = [](data::ClientDataSet &) { throw data::DataSetError(QString()); };
    preparaGravacao(*CdsEntidade, QStringLiteral("TABEMPRESA"));
    // Read after preparaGravacao so that the handler in place by then is kept; assigning the new
    // one without this copy would drop it. The lambda captures it by value because it runs long
    // after the constructor has returned.
    auto auditoria = CdsEntidade->provider()->afterUpdateRecord;
    CdsEntidade->provider()->afterUpdateRecord = [auditoria](const data::DeltaRecord &d) {
        dspEntidadeAfterUpdateRecord(d);
        auditoria(d);
    };

    LblTitulo =
        criaRotulo(QStringLiteral("LblTitulo"),
                   QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos SIGFIS"), this, true, 2);
    m_modelo = new data::DataSetModel(CdsEntidade, this);
    DBGrid1 = new GradeEdicao(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->liga(m_modelo, true);
    auto *pintura = new PinturaCadastro(m_modelo, PinturaCadastro::coresClaras(), DBGrid1);
    // Marks the name of an entity whose court code is still null. The code is read by row number,
    // since the row being painted need not be the current one.
    pintura->marcado = [this](int linha, const QString &campo) {
        return campo == u"NOME" &&
               CdsEntidade->valueAt(linha, CdsEntidade->fieldIndex(QStringLiteral("CODAUDESP"))).isNull();
    };
    // Columns other than the CPF are accepted as typed. confereCpf may rewrite texto, which comes
    // by reference, so the delegate gets the masked form back.
    pintura->confere = [](const QString &campo, QString &texto) {
        return campo != u"CPF_AUTORID" || confereCpf(texto);
    };
    DBGrid1->setItemDelegate(pintura);

    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&OK"), this);
    BtnVoltar = criaBotao(QStringLiteral("BtnVoltar"), QStringLiteral("&Voltar"), this);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnVoltar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(980, 520);
}

TFSIGFISEntidade::~TFSIGFISEntidade() = default;

void TFSIGFISEntidade::FormShow()
{
    try {
        const FiltroSql filtro = filtroEntidadesDoUsuario(QStringLiteral("EMPRESA"));
        // With an empty filter the WHERE is left out and the entities are listed without
        // restriction. The parameters are bound after this text is set, because the condition is
        // what names them.
        CdsEntidade->setCommandText(
            QStringLiteral("SELECT CODAUDESP, EMPRESA, NOME, NOME_AUTORID, CPF_AUTORID, CARGO_AUTORID, "
                           "INIMANDATO_AUTORIDADE, FIMMANDATO_AUTORIDADE FROM TABEMPRESA") +
            (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
            QStringLiteral(" ORDER BY EMPRESA"));
        filtro.vincula(CdsEntidade->params());
        CdsEntidade->open();
        defineTitulos(*CdsEntidade, {{"CODAUDESP", "Código SIGIFS"},
                                     {"EMPRESA", "Empresa"},
                                     {"NOME", "Descrição da Unidade"},
                                     {"NOME_AUTORID", "Nome Autoridade Maior"},
                                     {"CPF_AUTORID", "CPF Autoridade"},
                                     {"CARGO_AUTORID", "Cargo Autoridade"},
                                     {"INIMANDATO_AUTORIDADE", "Início Mandato Autoridade"},
                                     {"FIMMANDATO_AUTORIDADE", "Fim Mandato Autoridade"}});
        // EMPRESA is the key the provider updates by and the value the log records, so it stays
        // fixed. The end of the mandate is hidden but remains a field of the dataset.
        CdsEntidade->fieldByName(QStringLiteral("EMPRESA")).setReadOnly(true);
        CdsEntidade->fieldByName(QStringLiteral("NOME")).setReadOnly(true);
        CdsEntidade->fieldByName(QStringLiteral("FIMMANDATO_AUTORIDADE")).setVisible(false);
        m_modelo->setDataSet(CdsEntidade);
        CdsEntidade->first();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

bool TFSIGFISEntidade::confereCpf(QString &texto)
{
    const QString digitos = SoDigitos(texto);
    // The blank test looks at the typed text, not at the digits: spaces alone become an empty CPF,
    // while "abc" has no digits either but must be refused below.
    if (texto.trimmed().isEmpty()) {
        texto.clear();
        return true;
    }
    if (digitos.size() != 11 || !ValidaCPF(digitos)) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O CPF \"") + texto.trimmed() +
                        QStringLiteral("\" não é válido: confira os dígitos.\rO CPF não foi alterado."),
                    MessageIcon::Warning);
        return false;
    }
    // For the digits 12345678909 the parts are 123, 456, 789 and 09, which gives 123.456.789-09,
    // whether or not the user typed the mask.
    texto = digitos.left(3) + u'.' + digitos.mid(3, 3) + u'.' + digitos.mid(6, 3) + u'-' + digitos.mid(9, 2);
    return true;
}

void TFSIGFISEntidade::dspEntidadeAfterUpdateRecord(const data::DeltaRecord &registro)
{
    // "I" stands for an insert and "E" for a delete; what is left is a change, "A".
    const QString acao = registro.kind() == data::UpdateKind::Insert   ? QStringLiteral("I")
                         : registro.kind() == data::UpdateKind::Delete ? QStringLiteral("E")
                                                                       : QStringLiteral("A");
    const int i = registro.indexOf(QStringLiteral("EMPRESA"));
    // An inserted row has no old value, so its key is the new one. A changed or deleted row is
    // logged under the key it had before the save.
    const QVariant empresa = registro.kind() == data::UpdateKind::Insert ? registro.newValue(i) : registro.oldValue(i);
    GravaLog(dm->QRLOG, acao, QStringLiteral("EMPRESA"), empresa.toString());
}

bool TFSIGFISEntidade::BtnOKClick()
{
    return salvaGrade(DBGrid1, *CdsEntidade);
}

} // namespace kvo
