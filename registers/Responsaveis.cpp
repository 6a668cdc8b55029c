/*
 * Fills the register RESPONSAVEIS from two sources, the officer columns of TABEMPRESA and the
 * signer keys of an ini file, and supplies the fixed lists of types. Both imports work alike:
 * preparaInclusao() opens an empty dataset, proximoCodigo() gives the first code, poe() fills the
 * fields of each appended row, and salvaRegistro() applies all the rows together. Nothing is
 * written to the register before that last call. The global dm and its connection must be ready
 * beforehand.
 */
#include "registers/Responsaveis.h"

#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/Provider.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"
#include "registers/EdicaoCodigos.h"

#include <QDate>
#include <QSet>

namespace kvo::responsaveis {

QStringList tiposResponsabilidade()
{
    // The imports below write some of these texts into TIPO_RESP from their own tables, so a
    // changed spelling has to be changed there too.
    return {QStringLiteral("AUTORIDADE MAIOR"),
            QStringLiteral("CONTADOR"),
            QStringLiteral("TESOUREIRO"),
            QStringLiteral("ORDENADOR DA DESPESA"),
            QStringLiteral("SECRETÁRIO DE FINANÇAS"),
            QStringLiteral("COORD. GERAL ALMOXARIFADO"),
            QStringLiteral("COORDENADOR GERAL PATRIMÔNIO"),
            QStringLiteral("PREFEITO MUNICIPAL"),
            QStringLiteral("RESPONSÁVEL PELA CONTABILIDADE"),
            QStringLiteral("RESPONSÁVEL PELOS CHEQUES"),
            QStringLiteral("RESPONSÁVEL PELOS BENS"),
            QStringLiteral("RESP. PELOS BENS ALMOXARIFADO"),
            QStringLiteral("SECRETÁRIO DE ADMINISTRAÇÃO")};
}

QStringList tiposAssinatura()
{
    return {QStringLiteral("ELABORADO"), QStringLiteral("CONFERIDO"), QStringLiteral("VISTO")};
}

QString numeroDoEndereco(QStringView endereco)
{
    // Joins all digits of the address and keeps the last four: "Rua das Flores, 120" gives "120".
    // Without digits the result is empty, which poe() stores as null.
    return SoDigitos(endereco).right(4);
}

void separaTelefone(QStringView fone, QString *ddd, QString *numero)
{
    // "(98) 3221-1234" becomes "9832211234", split into "98" and "32211234". The first two digits
    // are taken as the area code, so the text has to include it.
    const QString d = SoDigitos(fone);
    *ddd = d.left(2);
    *numero = d.mid(2, 10).left(8);
}

int proximoCodigo()
{
    // One past the highest code of all entities, or 1 for an empty table. Nothing is reserved; the
    // imports ask once and count on by themselves, as their appended rows are not yet in the
    // table.
    return dm->Conexao->selectValue(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM RESPONSAVEIS"), {})
        .toInt();
}

namespace {

// A dataset that only appends rows to RESPONSAVEIS, with the audit log of
// every register.
void preparaInclusao(data::ClientDataSet &c)
{
    c.setObjectName(QStringLiteral("CdsImportaResponsavel"));
    c.setConnection(dm->Conexao);
    // The false condition brings the fields and no rows, so the pending changes are just the rows
    // appended.
    c.setCommandText(QStringLiteral("SELECT * FROM RESPONSAVEIS WHERE 1 = 0"));
    c.provider()->setUpdateTableName(QStringLiteral("RESPONSAVEIS"));
    c.provider()->setKeyFields(QStringLiteral("EMPRESA;CODIGO"));
    c.provider()->setUpdateMode(data::UpdateMode::WhereKeyOnly);
    preparaGravacao(c, QStringLiteral("RESPONSAVEIS"));
    c.open();
}

// Null, invalid or empty values clear the field, so a blank text is stored as null; other text is
// cut to the column's size.
void poe(data::ClientDataSet &c, const char *campo, const QVariant &valor)
{
    data::Field &f = c.fieldByName(QString::fromLatin1(campo));
    if (!valor.isValid() || valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isEmpty())) {
        f.clear();
        return;
    }
    if (valor.typeId() == QMetaType::QString && f.size() > 0)
        f.setAsString(valor.toString().left(f.size()));
    else
        f.setValue(valor);
}

// One officer's columns in TABEMPRESA. sufixo completes the regular names, such as "NOME_" +
// "CONT"; the post and mandate columns are given whole because some differ, as INIMANDATO_CONTADOR
// does.
struct Bloco
{
    const char *sufixo;
    const char *cargo;
    const char *tipo;
    const char *inicio;
    const char *fim;
};

} // namespace

// Runs only while RESPONSAVEIS has no row for any entity. A register already filled and a failed
// save both give 0.
int importaDasEntidades()
{
    if (dm->Conexao->selectValue(QStringLiteral("SELECT COUNT(*) FROM RESPONSAVEIS"), {}).toInt() > 0)
        return 0;
    // AUTORID and GESTOR share one type, so an entity can get two rows as AUTORIDADE MAIOR.
    static const Bloco blocos[] = {
        {"CONT", "CARGO_CONTADOR", "CONTADOR", "INIMANDATO_CONTADOR", "FIMMANDATO_CONTADOR"},
        {"TESOU", "CARGO_TESOU", "TESOUREIRO", "INIMANDATO_TESOUREIRO", "FIMMANDATO_TESOUREIRO"},
        {"ORDENA", "CARGO_ORDENA", "ORDENADOR DA DESPESA", "INIMANDATO_ORDENADOR", "FIMMANDATO_ORDENADOR"},
        {"FINAN", "CARGO_FINAN", "SECRETÁRIO DE FINANÇAS", "INIMANDATO_FINANCAS", "FIMMANDATO_FINANCAS"},
        {"AUTORID", "CARGO_AUTORID", "AUTORIDADE MAIOR", "INIMANDATO_AUTORIDADE", "FIMMANDATO_AUTORIDADE"},
        {"GESTOR", "CARGO_GESTOR", "AUTORIDADE MAIOR", "INIMANDATO_GESTOR", "FIMMANDATO_GESTOR"},
    };
    data::ClientDataSet novos;
    preparaInclusao(novos);
    int codigo = proximoCodigo();
    data::SqlQuery q(dm->Conexao, QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA"));
    for (q.open(); !q.eof(); q.next()) {
        auto col = [&q](const QString &nome) { return q.fieldByName(nome).value(); };
        for (const Bloco &b : blocos) {
            const QString x = QString::fromLatin1(b.sufixo);
            const QString nome = q.fieldByName(QStringLiteral("NOME_") + x).asString().trimmed();
            if (nome.isEmpty())
                continue;
            const bool contador = x == u"CONT";
            QString ddd, fone;
            separaTelefone(q.fieldByName(QStringLiteral("FONE_") + x).asString(), &ddd, &fone);
            novos.append();
            poe(novos, "EMPRESA", col(QStringLiteral("EMPRESA")));
            // The count runs on across entities: starting at 1, an entity with two names gets 1
            // and 2, and the next begins at 3.
            poe(novos, "CODIGO", codigo++);
            poe(novos, "NOME", nome);
            poe(novos, "CARGO", col(QString::fromLatin1(b.cargo)));
            poe(novos, "TIPO_RESP", QString::fromUtf8(b.tipo));
            poe(novos, "RG", col(QStringLiteral("RG_") + x));
            poe(novos, "ORGAO_EXP", col(QStringLiteral("RG_EMISSOR_") + x));
            poe(novos, "CPF", col(QStringLiteral("CPF_") + x));
            poe(novos, "ENDERECO", col(QStringLiteral("END_") + x));
            poe(novos, "NUMERO", numeroDoEndereco(q.fieldByName(QStringLiteral("END_") + x).asString()));
            poe(novos, "BAIRRO", col(QStringLiteral("BAIRRO_") + x));
            poe(novos, "MUNICIPIO", col(QStringLiteral("CIDADE_") + x));
            poe(novos, "ESTADO", col(QStringLiteral("UF_") + x));
            // The entity keeps the postcode as typed ("65400-000"); the
            // register keeps its eight digits.
            poe(novos, "CEP", SoDigitos(q.fieldByName(QStringLiteral("CEP_") + x).asString()));
            poe(novos, "DDDFONE", ddd);
            poe(novos, "FONE", fone);
            poe(novos, "FILIACAO", col(QStringLiteral("FILIACAO_") + x));
            poe(novos, "DATA_INICIO", col(QString::fromLatin1(b.inicio)));
            poe(novos, "DATA_FIM", col(QString::fromLatin1(b.fim)));
            poe(novos, "EMAIL", col(QStringLiteral("EMAIL_") + x));
            if (contador) {
                poe(novos, "CRC", col(QStringLiteral("CRC_CONT")));
                poe(novos, "UF_CRC", col(QStringLiteral("UF_CRC_CONT")));
            }
            novos.post();
        }
    }
    q.close();
    // Counted before saving, because applied changes are no longer pending.
    const int criados = novos.changeCount();
    return salvaRegistro(novos) ? criados : 0;
}

// Moves the signers of the KVOQZ section into the register. Returns the rows created, 0 when the
// section is missing or brings nothing new, and -1 when saving fails.
int importaDoIni(const QString &arquivoIni)
{
    // Each pair of signature and responsibility occurs once here and has to stay so: the check for
    // an existing row asks the database, which cannot show rows appended in the same run.
    static const struct
    {
        const char *nome, *cargo, *matricula, *assinatura, *responsabilidade;
    } assinantes[] = {
        {"CONT_RESP", "CONT_CARGO", "CONT_MATRI", "ELABORADO", "CONTADOR"},
        {"TESO_NOMECONF", "TESO_CARGOCONF", "TESO_MATRICONF", "CONFERIDO", "TESOUREIRO"},
        {"ALMOX_RESP", "ALMOX_CARGO", "ALMOX_MATRI", "ELABORADO", "RESP. PELOS BENS ALMOXARIFADO"},
        {"ALMOX_NOMECONF", "ALMOX_CARGOCONF", "ALMOX_MATRICONF", "CONFERIDO", "COORD. GERAL ALMOXARIFADO"},
        {"ALMOX_NOMEVISTO", "ALMOX_CARGOVISTO", "ALMOX_MATRIVISTO", "VISTO", "SECRETÁRIO DE ADMINISTRAÇÃO"},
        // The product keeps the post of these two under the registration's
        // key names, and no registration.
        {"ELABORADOR", "ELE_MAT", nullptr, "ELABORADO", "RESPONSÁVEL PELOS BENS"},
        {"CONFERIDOR", "CON_MAT", nullptr, "CONFERIDO", "COORDENADOR GERAL PATRIMÔNIO"},
    };
    const QString secao = QStringLiteral("KVOQZ");
    IniFile ini(arquivoIni);
    if (!ini.hasSection(secao))
        return 0;
    // No entity is read from the ini file, so every signer goes to the first one CADCLI returns.
    const QVariant empresa = dm->Conexao->selectValue(QStringLiteral("SELECT FIRST 1 EMPRESA FROM CADCLI"), {});
    data::ClientDataSet novos;
    preparaInclusao(novos);
    int codigo = proximoCodigo();
    QStringList lidas;
    for (const auto &s : assinantes) {
        // Keys are noted before the name is checked, so those of blank or already registered
        // signers are removed at the end as well.
        for (const char *chave : {s.nome, s.cargo, s.matricula})
            if (chave && ini.contains(secao, QString::fromLatin1(chave)))
                lidas << QString::fromLatin1(chave);
        const QString nome = ini.value(secao, QString::fromLatin1(s.nome)).trimmed();
        if (nome.isEmpty())
            continue;
        const QString assinatura = QString::fromUtf8(s.assinatura);
        const QString responsabilidade = QString::fromUtf8(s.responsabilidade);
        // The name is compared cut to 60 characters because poe() stores it cut to the column's
        // size; the two lengths have to agree.
        const bool existe =
            dm->Conexao
                ->selectValue(QStringLiteral("SELECT COUNT(*) FROM RESPONSAVEIS WHERE EMPRESA = :EMPRESA AND NOME = "
                                             ":NOME AND TIPO_RELAT = :RELAT AND TIPO_RESP = :RESP"),
                              {{QStringLiteral("EMPRESA"), empresa},
                               {QStringLiteral("NOME"), nome.left(60)},
                               {QStringLiteral("RELAT"), assinatura},
                               {QStringLiteral("RESP"), responsabilidade}})
                .toInt() > 0;
        if (existe)
            continue;
        novos.append();
        poe(novos, "EMPRESA", empresa);
        poe(novos, "CODIGO", codigo++);
        poe(novos, "NOME", nome);
        poe(novos, "CARGO", ini.value(secao, QString::fromLatin1(s.cargo)).trimmed());
        poe(novos, "MATRICULA", s.matricula ? ini.value(secao, QString::fromLatin1(s.matricula)).trimmed() : QString());
        poe(novos, "TIPO_RELAT", assinatura);
        poe(novos, "TIPO_RESP", responsabilidade);
        novos.post();
    }
    const int criados = novos.changeCount();
    if (!salvaRegistro(novos))
        return -1;
    // The keys go only after the rows are saved, so a failed save can be repeated from the same
    // file. With no new rows the save still succeeds and the keys are removed.
    if (!lidas.isEmpty()) {
        for (const QString &chave : std::as_const(lidas))
            ini.remove(secao, chave);
        ini.save();
    }
    return criados;
}

} // namespace kvo::responsaveis
