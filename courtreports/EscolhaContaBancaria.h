#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace kvo::anexos {

/// The bank account of a statement, chosen on an option form: the account
/// `conta` and the complete account `contaCompleta` typed or found with the
/// lookup ("Pesquisa de contas"), and the label `entidade` ("Cód. Entidade:
/// N") of the account's entity. Leaving an edit with a text reads the
/// accounts of that number: exactly one fills the three controls, any other
/// count opens the lookup preset to the typed texts. The lookup lists the
/// catalogue's entity only (every entity for a consolidated choice), and the
/// one-entity setting of the session is put back after it. An account of an
/// entity the user may not see is refused.
class EscolhaContaBancaria : public QObject
{
    Q_OBJECT
public:
    EscolhaContaBancaria(QLineEdit *conta, QLineEdit *contaCompleta, QLabel *entidade, QAbstractButton *pesquisa,
                         int entidadeCatalogo, QWidget *form);

    /// The chosen account's entity; the catalogue's until an account is chosen.
    int entidade() const { return m_entidade; }
    /// An account is chosen (the account edit and the entity label hold one).
    bool temConta() const;

    /// The search button: the lookup, the chosen row taken.
    void pesquisa();
    /// Leaving an edit: `completa` for the complete account.
    void saiDaConta(bool completa);

private:
    bool preenche(const QString &conta, const QString &contaCompleta, int empresa);
    void abreLookup();

    QLineEdit *m_conta;
    QLineEdit *m_contaCompleta;
    QLabel *m_rotulo;
    QWidget *m_form;
    int m_catalogo;
    int m_entidade;
    bool m_emLookup = false;
};

} // namespace kvo::anexos
