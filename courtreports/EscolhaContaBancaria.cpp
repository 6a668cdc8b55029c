/*
 * Keeps the account edits and the entity label of an option form pointing at one account. Leaving
 * an edit queries DESCON, and either that row or the one picked in the modal lookup goes through
 * preenche, which checks the user's rights before touching the controls. While the lookup is open,
 * a flag silences the edits and a scoped object narrows the session's entity setting.
 */
#include "courtreports/EscolhaContaBancaria.h"

#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmpesqconta.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace kvo::anexos {

namespace {

// Puts the session's one-entity setting back when the lookup closes.
class EntidadeDaPesquisa
{
public:
    // Entity 0 is the consolidated choice, so the session setting is left alone and the lookup is
    // not narrowed.
    explicit EntidadeDaPesquisa(int entidade)
        : m_anterior(CodigoEntidadeUnica)
    {
        if (entidade != 0)
            CodigoEntidadeUnica = QString::number(entidade);
    }
    // Restoring in the destructor also covers an exception thrown while the lookup runs.
    ~EntidadeDaPesquisa() { CodigoEntidadeUnica = m_anterior; }

private:
    QString m_anterior;
};

// Administrators and users of every entity see them all.
bool entidadeVisivel(int empresa)
{
    TDmPermissao permissao;
    return !permissao.Verifica_Permissao_Entidade() || dm->entidadesPermitidas().contains(QString::number(empresa));
}

} // namespace

EscolhaContaBancaria::EscolhaContaBancaria(QLineEdit *conta, QLineEdit *contaCompleta, QLabel *entidade,
                                           QAbstractButton *pesquisa, int entidadeCatalogo, QWidget *form)
    : QObject(form)
    , m_conta(conta)
    , m_contaCompleta(contaCompleta)
    , m_rotulo(entidade)
    , m_form(form)
    , m_catalogo(entidadeCatalogo)
    , m_entidade(entidadeCatalogo)
{
    // Each control may be null, so a form can leave out the button or either edit.
    if (pesquisa)
        connect(pesquisa, &QAbstractButton::clicked, this, [this] { this->pesquisa(); });
    if (m_conta)
        connect(m_conta, &QLineEdit::editingFinished, this, [this] { saiDaConta(false); });
    if (m_contaCompleta)
        connect(m_contaCompleta, &QLineEdit::editingFinished, this, [this] { saiDaConta(true); });
}

bool EscolhaContaBancaria::temConta() const
{
    // The label counts as filled when it has digits: "Cód. Entidade: 3" gives "3", while a label
    // without a number gives an empty text.
    return m_conta && !TextoVazio(m_conta->text()) && m_rotulo && !SoDigitos(m_rotulo->text()).isEmpty();
}

void EscolhaContaBancaria::pesquisa()
{
    abreLookup();
}

void EscolhaContaBancaria::saiDaConta(bool completa)
{
    QLineEdit *edit = completa ? m_contaCompleta : m_conta;
    // Opening the lookup takes the focus from the edit, which can emit editingFinished again;
    // m_emLookup stops that from opening a second lookup.
    if (m_emLookup || !edit || TextoVazio(edit->text()))
        return;
    data::SqlQuery q(dm->Conexao, completa ? u"SELECT CONTA, CONTAC, EMPRESA FROM DESCON WHERE CONTAC = :CONTA"_s
                                           : u"SELECT CONTA, CONTAC, EMPRESA FROM DESCON WHERE CONTA = :CONTA"_s);
    q.setParam(u"CONTA"_s, edit->text().trimmed());
    q.open();
    QString conta, contaCompleta;
    int empresa = 0, linhas = 0;
    // Reading stops at the second row, since two are enough to know the number is ambiguous. No
    // row leaves linhas at 0 and two leave it at 2, and both go to the lookup.
    for (; !q.eof() && linhas < 2; q.next(), ++linhas) {
        conta = q.value(u"CONTA"_s).toString();
        contaCompleta = q.value(u"CONTAC"_s).toString();
        empresa = q.value(u"EMPRESA"_s).toInt();
    }
    if (linhas == 1)
        preenche(conta, contaCompleta, empresa);
    else
        abreLookup();
}

void EscolhaContaBancaria::abreLookup()
{
    m_emLookup = true;
    TFrmpesqconta lookup(m_form);
    if (m_conta)
        lookup.EDITCONTA->setText(m_conta->text().trimmed());
    if (m_contaCompleta)
        lookup.EDITCONTACOMPLETA->setText(m_contaCompleta->text().trimmed());
    int resultado = mrCancel;
    {
        // The inner block ends the override as soon as the dialog closes, before the chosen row is
        // processed.
        const EntidadeDaPesquisa entidade(m_catalogo);
        resultado = lookup.exec();
    }
    m_emLookup = false;
    if (resultado != mrOk || !lookup.cdsLocDescon->isActive() || lookup.cdsLocDescon->isEmpty())
        return;
    const data::ClientDataSet &c = *lookup.cdsLocDescon;
    preenche(c.fieldByName(u"CONTA"_s).asString(), c.fieldByName(u"CONTAC"_s).asString(),
             c.fieldByName(u"EMPRESA"_s).asInteger());
}

bool EscolhaContaBancaria::preenche(const QString &conta, const QString &contaCompleta, int empresa)
{
    // The check comes before any change, so a refused account leaves the previous choice whole. It
    // is needed even after the lookup, because a consolidated catalogue does not narrow the
    // search.
    if (!entidadeVisivel(empresa)) {
        showMessage(
            u"Atenção"_s,
            u"A conta %1 pertence à entidade %2, que o usuário não pode consultar."_s.arg(conta.trimmed()).arg(empresa),
            MessageIcon::Warning);
        return false;
    }
    if (m_conta)
        m_conta->setText(conta.trimmed());
    if (m_contaCompleta)
        m_contaCompleta->setText(contaCompleta.trimmed());
    if (m_rotulo)
        m_rotulo->setText(u"Cód. Entidade: "_s + QString::number(empresa));
    m_entidade = empresa;
    return true;
}

} // namespace kvo::anexos
