/*
 * Edits the three signature blocks, left, centre and right, that go under one entity's reports,
 * and keeps them in that entity's row of CdsAssinatura, a dataset owned by the shared
 * dmAssinatura_KVOQZ. The first show normalises VarCodEMP, opens the dataset and fills the edits,
 * so the caller has to set the code before that. Choosing a role copies a name, post and CPF from
 * the database into the edits alone; the dataset changes only when BtnConfirmaClick has checked
 * the three blocks and writes them together. Work on a side goes through lado(), which turns the
 * key ESQ, CEN or DIR into that side's widgets and column suffix.
 */
#include "reports/comum/TFDefineAssina.h"

#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

// The position in this list is what the TIPO_ columns store, so reordering or inserting entries
// changes the meaning of saved rows. Entries 1 to 5 pair with ColunasEmpresa; from 6 on, the text
// itself is the TIPO_RESP value searched in RESPONSAVEIS, so its spelling and accents must match
// the table.
const QStringList TFDefineAssina::Papeis = {
    QString(),
    QStringLiteral("AUTORIDADE"),
    QStringLiteral("CONTADOR"),
    QStringLiteral("TESOUREIRO"),
    QStringLiteral("AUTORIZADOR DE DESPESA"),
    QStringLiteral("SECRETÁRIO DE FINANÇAS"),
    QStringLiteral("RESPONSÁVEL PELOS BENS"),
    QStringLiteral("RESP. PELOS BENS ALMOXARIFADO"),
    QStringLiteral("RESPONSÁVEL PELOS CHEQUES"),
    QStringLiteral("COORDENADOR GERAL PATRIMÔNIO"),
    QStringLiteral("COORD. GERAL ALMOXARIFADO"),
    QStringLiteral("PREFEITO MUNICIPAL"),
    QStringLiteral("SECRETÁRIO DE ADMINISTRAÇÃO"),
};

namespace {

// The entity register's columns (name, post, CPF) of its five roles, by combo index.
const struct
{
    // Row n serves role n + 1 of Papeis, because the blank role has no row: TESOUREIRO is role 3
    // and reads row 2, NOME_TESOU. The names are joined into the SQL text, so they must remain
    // constants of the code.
    const char16_t *nome, *cargo, *cpf;
} ColunasEmpresa[] = {
    {u"NOME_AUTORID", u"CARGO_AUTORID", u"CPF_AUTORID"}, {u"NOME_CONT", u"CARGO_CONTADOR", u"CPF_CONT"},
    {u"NOME_TESOU", u"CARGO_TESOU", u"CPF_TESOU"},       {u"NOME_ORDENA", u"CARGO_ORDENA", u"CPF_ORDENA"},
    {u"NOME_FINAN", u"CARGO_FINAN", u"CPF_FINAN"},
};

// The edit belongs to `pai`. Only typed text is turned to upper case: textEdited is not raised by
// setText, so values loaded from the dataset or the registers keep their case.
QLineEdit *edicao(QWidget *pai, const QString &nome, int tamanho)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    // Upper-case edits, as the court models print them.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        // setText moves the cursor to the end, so without restoring the position a letter typed in
        // the middle of a name would send the next one to the end. It does not raise textEdited,
        // so the handler does not call itself.
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

} // namespace

// One side's widgets together with the ending of its columns: "NOME_" plus "ESQUERDA" gives
// NOME_ESQUERDA. The pointers are borrowed from the form, so copies are cheap and own nothing.
struct TFDefineAssina::Lado
{
    QString campo; // ESQUERDA, CENTRO, DIREITA
    QCheckBox *faz;
    QComboBox *tipo;
    QLineEdit *nome, *cargo, *cpf, *matricula;
};

// Builds the widgets without touching the database or the dataset; that waits for FormShow, when
// VarCodEMP is known.
TFDefineAssina::TFDefineAssina(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(QStringLiteral("Definições de Assinaturas para os Relatórios"));
    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Definições de Assinaturas para os Relatórios"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    LabEMP = new QLabel(QStringLiteral("Empresa: 0 - Consolidado"), this);
    LabEMP->setObjectName(QStringLiteral("LabEMP"));
    raiz->addWidget(LabEMP);

    QString dica = QStringLiteral("Os Seguintes cadastros abaixo são definidos no cadastro de Entidades no Contas:\n");
    // The tip splits the roles after 5, the same boundary PreencheAssinatura uses to choose the
    // source table; the two must move together.
    for (int i = 1; i <= 5; ++i)
        dica += QStringLiteral(" - ") + Papeis[i] + u'\n';
    dica += QStringLiteral("\nOs demais são definidos no cadastro de Responsáveis neste mesmo Sistema:");
    for (int i = 6; i < Papeis.size(); ++i)
        dica += QStringLiteral("\n - ") + Papeis[i];

    auto *paineis = new QHBoxLayout;
    // Holds the addresses of the member pointers, so one loop can create the widgets of each side
    // and assign them to the public members. The registration edit has its own suffix because its
    // object name ends in "Esq", not "ESQ".
    const struct
    {
        const char16_t *titulo, *sufixo, *sufixoMatricula;
        QCheckBox **faz;
        QComboBox **tipo;
        QLineEdit **nome, **cargo, **cpf, **matricula;
    } lados[] = {
        {u"Assinatura da Esquerda", u"ESQ", u"Esq", &ChkFazESQ, &ComboTipoESQ, &EdtNomeESQ, &EdtCargoESQ, &EdtCpfESQ,
         &EdMatriculaEsq},
        {u"Assinatura do Centro", u"CEN", u"Cen", &ChkFazCEN, &ComboTipoCEN, &EdtNomeCEN, &EdtCargoCEN, &EdtCpfCEN,
         &EdMatriculaCen},
        {u"Assinatura da Direita", u"DIR", u"Dir", &ChkFazDIR, &ComboTipoDIR, &EdtNomeDIR, &EdtCargoDIR, &EdtCpfDIR,
         &EdMatriculaDir},
    };
    for (const auto &l : lados) {
        const QString s = QString::fromUtf16(l.sufixo);
        auto *grupo = new QGroupBox(QString::fromUtf16(l.titulo), this);
        grupo->setObjectName(QStringLiteral("Panel") + s);
        auto *form = new QFormLayout(grupo);
        *l.faz = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), grupo);
        (*l.faz)->setObjectName(QStringLiteral("ChkFaz") + s);
        (*l.faz)->setChecked(true);
        form->addRow(*l.faz);
        *l.tipo = new QComboBox(grupo);
        (*l.tipo)->setObjectName(QStringLiteral("ComboTipo") + s);
        (*l.tipo)->addItems(Papeis);
        (*l.tipo)->setMaxVisibleItems(15);
        (*l.tipo)->setToolTip(dica);
        form->addRow(QStringLiteral("Redefinir para:"), *l.tipo);
        *l.nome = edicao(grupo, QStringLiteral("EdtNome") + s, 200);
        *l.cargo = edicao(grupo, QStringLiteral("EdtCargo") + s, 200);
        *l.cpf = edicao(grupo, QStringLiteral("EdtCpf") + s, 20);
        *l.matricula = edicao(grupo, QStringLiteral("EdMatricula") + QString::fromUtf16(l.sufixoMatricula), 20);
        form->addRow(QStringLiteral("Nome:"), *l.nome);
        form->addRow(QStringLiteral("Cargo:"), *l.cargo);
        form->addRow(QStringLiteral("CPF:"), *l.cpf);
        form->addRow(QStringLiteral("Matrícula:"), *l.matricula);
        paineis->addWidget(grupo);
        QComboBox *combo = *l.tipo;
        // `activated` is raised by a user's choice and not by setCurrentIndex. CarregaAssinatura
        // can therefore restore the stored role without the register data replacing the stored
        // text. The suffix and combo are captured by value because the loop variables are gone
        // when the signal arrives.
        connect(combo, &QComboBox::activated, this,
                [this, s, combo](int) { PreencheAssinatura(s, combo->currentText()); });
    }
    raiz->addLayout(paineis);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    BtnConfirma = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    botoes->addWidget(BtnFechar);
    botoes->addWidget(BtnConfirma);
    raiz->addLayout(botoes);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
}

TFDefineAssina::~TFDefineAssina() = default;

// A key other than CEN or DIR, the empty one included, yields the left side, so callers must
// expand "all sides" themselves, as CarregaAssinatura does.
TFDefineAssina::Lado TFDefineAssina::lado(const QString &painel) const
{
    if (painel == u"CEN")
        return {QStringLiteral("CENTRO"), ChkFazCEN, ComboTipoCEN, EdtNomeCEN, EdtCargoCEN, EdtCpfCEN, EdMatriculaCen};
    if (painel == u"DIR")
        return {QStringLiteral("DIREITA"), ChkFazDIR, ComboTipoDIR, EdtNomeDIR, EdtCargoDIR, EdtCpfDIR, EdMatriculaDir};
    return {QStringLiteral("ESQUERDA"), ChkFazESQ, ComboTipoESQ, EdtNomeESQ, EdtCargoESQ, EdtCpfESQ, EdMatriculaEsq};
}

// A null DmPermissao counts as permission granted; otherwise the right of moduloDireito decides.
bool TFDefineAssina::podeAlterar() const
{
    return !DmPermissao || DmPermissao->Verifica_permissao(moduloDireito);
}

// Loads once per form object. Hiding and showing it again keeps what was typed, and a VarCodEMP
// set after the first show is not read into the label or the edits.
void TFDefineAssina::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// The dataset is shared, so it is closed with the form; CarregaAssinatura and BtnConfirmaClick
// open it again when they find it inactive.
void TFDefineAssina::closeEvent(QCloseEvent *event)
{
    dmAssinatura_KVOQZ->CdsAssinatura->close();
    QDialog::closeEvent(event);
}

void TFDefineAssina::FormShow()
{
    // Comes first because the test against "0", the label and the row lookups all compare the
    // normalised code.
    VarCodEMP = TdmAssinatura_KVOQZ::normalizaCodigo(VarCodEMP);
    QString nome;
    if (VarCodEMP != u"0") {
        data::SqlQuery q(dm->Conexao, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), VarCodEMP.toInt());
        q.open();
        if (!q.eof())
            nome = q.fieldByName(QStringLiteral("NOME")).asString().trimmed();
    }
    // Code 0 shows "0 - Consolidado". Another code, say 7, shows "7 - " and its name, or "7 -
    // Consolidado" when TABEMPRESA gives no name.
    LabEMP->setText(nome.isEmpty() && VarCodEMP == u"0" ? QStringLiteral(" Empresa: 0 - Consolidado. ")
                    : nome.isEmpty() ? QStringLiteral(" Empresa: ") + VarCodEMP + QStringLiteral(" - Consolidado. ")
                                     : QStringLiteral(" Empresa: ") + VarCodEMP + QStringLiteral(" - ") + nome);
    dmAssinatura_KVOQZ->abreArquivo();
    CarregaAssinatura(QString());
    // This disables only the button; BtnConfirmaClick repeats the test because it is public and
    // can be called without it.
    if (!podeAlterar()) {
        BtnConfirma->setEnabled(false);
        BtnConfirma->setToolTip(QStringLiteral("Somente o administrador ou quem tem o direito do módulo pode alterar "
                                               "as assinaturas."));
    }
}

void TFDefineAssina::CarregaAssinatura(const QString &Painel)
{
    data::ClientDataSet &cds = *dmAssinatura_KVOQZ->CdsAssinatura;
    if (!cds.isActive())
        dmAssinatura_KVOQZ->abreArquivo();
    // A filter left on the shared dataset could hide the entity's row, and the search would then
    // report it as absent.
    cds.setFiltered(false);
    const bool achou = cds.locate(QStringLiteral("COD_EMPRESA"), VarCodEMP);
    const QStringList paineis = Painel.isEmpty()
                                    ? QStringList{QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")}
                                    : QStringList{Painel};
    for (const QString &p : paineis) {
        const Lado l = lado(p);
        const auto texto = [&](const QString &prefixo) {
            return achou ? cds.fieldByName(prefixo + l.campo).asString() : QString();
        };
        // An entity without a row starts with the block shown and its texts blank.
        l.faz->setChecked(achou ? cds.fieldByName(QStringLiteral("FAZ_") + l.campo).asBoolean() : true);
        l.nome->setText(texto(QStringLiteral("NOME_")));
        l.cargo->setText(texto(QStringLiteral("CARGO_")));
        l.cpf->setText(texto(QStringLiteral("CPF_")));
        l.matricula->setText(texto(QStringLiteral("MATRICULA_")));
        // The role combo is restored only on a full load. A load of one side comes from the user's
        // choice in that combo, and resetting it would undo the choice.
        if (Painel.isEmpty()) {
            const int tipo = achou ? cds.fieldByName(QStringLiteral("TIPO_") + l.campo).asInteger() : 0;
            // A stored index outside the list falls back to blank: with 13 entries, 12 is accepted
            // and 13 becomes 0.
            l.tipo->setCurrentIndex(tipo >= 0 && tipo < Papeis.size() ? tipo : 0);
        }
    }
}

void TFDefineAssina::PreencheAssinatura(const QString &Painel, const QString &Papel)
{
    const Lado l = lado(Painel);
    const int indice = Papeis.indexOf(Papel);
    // indexOf gives 0 for the blank role and -1 for an unknown one; both bring back the stored
    // values.
    if (indice <= 0) {
        CarregaAssinatura(Painel);
        return;
    }
    data::SqlQuery q(dm->Conexao);
    QString colNome, colCargo, colCpf;
    if (indice >= 6) {
        q.setSql(QStringLiteral("SELECT FIRST 1 NOME, CARGO, CPF FROM RESPONSAVEIS WHERE EMPRESA = :EMPRESA AND "
                                "TIPO_RESP = :TIPO_RESP"));
        q.setParam(QStringLiteral("TIPO_RESP"), Papel);
        colNome = QStringLiteral("NOME");
        colCargo = QStringLiteral("CARGO");
        colCpf = QStringLiteral("CPF");
    } else {
        // Role 2, CONTADOR, takes row 1 and so reads NOME_CONT, CARGO_CONTADOR and CPF_CONT.
        const auto &c = ColunasEmpresa[indice - 1];
        colNome = QString::fromUtf16(c.nome);
        colCargo = QString::fromUtf16(c.cargo);
        colCpf = QString::fromUtf16(c.cpf);
        q.setSql(QStringLiteral("SELECT ") + colNome + u',' + colCargo + u',' + colCpf +
                 QStringLiteral(" FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    }
    q.setParam(QStringLiteral("EMPRESA"), VarCodEMP.toInt());
    q.open();
    // Without a source row the stored texts return, while the combo keeps the role chosen.
    if (q.eof()) {
        CarregaAssinatura(Painel);
        return;
    }
    l.nome->setText(q.fieldByName(colNome).asString().trimmed());
    l.cargo->setText(q.fieldByName(colCargo).asString().trimmed());
    l.cpf->setText(q.fieldByName(colCpf).asString().trimmed());
}

bool TFDefineAssina::BtnConfirmaClick()
{
    if (!podeAlterar()) {
        showMessage(QStringLiteral("Assinaturas"),
                    QStringLiteral("Somente o administrador ou quem tem o direito do módulo pode alterar as "
                                   "assinaturas dos relatórios."),
                    MessageIcon::Warning);
        return false;
    }
    // The three sides are checked before the dataset is touched, so a wrong CPF on the right
    // cannot leave the left already written.
    const QString paineis[] = {QStringLiteral("ESQ"), QStringLiteral("CEN"), QStringLiteral("DIR")};
    for (const QString &p : paineis) {
        const Lado l = lado(p);
        QString digitos;
        // Punctuation is dropped for the check only: 111.222.333-44 is tested as 11122233344 but
        // stored as typed. A blank CPF is accepted without a check.
        for (QChar c : l.cpf->text())
            if (c.isDigit())
                digitos += c;
        if (!l.cpf->text().trimmed().isEmpty() && !ValidaCPF(digitos)) {
            // The check box's parent is the group box, whose title completes the sentence, as in
            // "O CPF da Assinatura da Esquerda".
            showMessage(QStringLiteral("Validação"),
                        QStringLiteral("O CPF da ") + l.faz->parentWidget()->property("title").toString() +
                            QStringLiteral(" (") + l.cpf->text() +
                            QStringLiteral(") não é válido: confira os dígitos.\rNada foi salvo."),
                        MessageIcon::Warning);
            l.cpf->setFocus();
            return false;
        }
    }
    data::ClientDataSet &cds = *dmAssinatura_KVOQZ->CdsAssinatura;
    if (!cds.isActive())
        dmAssinatura_KVOQZ->abreArquivo();
    cds.setFiltered(false);
    // Editing the row when it exists and appending otherwise keeps a single row per entity. The
    // filter is cleared first so that a hidden row is not added twice.
    if (cds.locate(QStringLiteral("COD_EMPRESA"), VarCodEMP))
        cds.edit();
    else
        cds.append();
    cds.fieldByName(QStringLiteral("COD_EMPRESA")).setAsString(VarCodEMP);
    for (const QString &p : paineis) {
        const Lado l = lado(p);
        cds.fieldByName(QStringLiteral("FAZ_") + l.campo).setAsBoolean(l.faz->isChecked());
        cds.fieldByName(QStringLiteral("NOME_") + l.campo).setAsString(l.nome->text());
        cds.fieldByName(QStringLiteral("CARGO_") + l.campo).setAsString(l.cargo->text());
        cds.fieldByName(QStringLiteral("CPF_") + l.campo).setAsString(l.cpf->text());
        cds.fieldByName(QStringLiteral("MATRICULA_") + l.campo).setAsString(l.matricula->text());
        cds.fieldByName(QStringLiteral("TIPO_") + l.campo).setAsInteger(l.tipo->currentIndex());
    }
    // The row has to be posted and its change log merged before gravaArquivo, so that the file
    // receives the new values.
    cds.post();
    cds.mergeChangeLog();
    dmAssinatura_KVOQZ->gravaArquivo();
    showMessage(QStringLiteral("Assinaturas"), QStringLiteral("Salvo com Sucesso!"));
    return true;
}

} // namespace kvo
