/*
 * Checks a copy of the template database through Qt's own SQL classes, without the program's data
 * layer: readable columns, accepted writes, procedure results, exact amounts and character
 * encoding. The fixture opens one named connection in SetUp, and the static helpers find it again
 * by that name. Statements go through query(), which asks for exact numbers, or through run(),
 * which also binds values and stands on the first row. Tests that write do so in a transaction and
 * roll it back at the end.
 */
#include "core/Decimal.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

using kvo::test::TestDatabase;

namespace {

// GoogleTest can stream a std::string into a failure message, and toStdString gives the text as
// UTF-8.
std::string text(const QString &s)
{
    return s.toStdString();
}

// A fresh copy of the template opened as the program opens the accounting
// database: the program's user, WIN1252 texts, amounts as exact text.
class TemplateDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection is registered under name(), which lets the static helpers reach it
        // without holding a handle of their own.
        auto c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name());
        c.setDatabaseName(m_db.path());
        c.setUserName(TestDatabase::user());
        c.setPassword(TestDatabase::password());
        // Sets the character set of the connection, so texts are converted between QString and
        // WIN1252 on their way in and out. The encoding test at the end depends on it.
        c.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
        // A fatal failure in SetUp keeps the test body from running, while TearDown still runs.
        // That is why TearDown asks whether the connection is open.
        ASSERT_TRUE(c.open()) << text(c.lastError().text());
    }

    void TearDown() override
    {
        {
            // The inner block destroys this handle before removeDatabase is called; Qt warns about
            // a connection that is still in use when it is removed. The false argument keeps the
            // lookup from opening the connection again.
            auto c = QSqlDatabase::database(name(), false);
            if (c.isOpen())
                c.close();
        }
        QSqlDatabase::removeDatabase(name());
    }

    // One fixed name is enough, because TearDown removes the connection before the next test adds
    // it.
    static QString name() { return QStringLiteral("template"); }
    static QSqlDatabase db() { return QSqlDatabase::database(name(), false); }

    static QSqlQuery query()
    {
        QSqlQuery q(db());
        // High precision makes the driver hand over numeric columns as text instead of converting
        // them to double, which the comparison of amounts depends on. It is set before execution
        // so that it covers the fetched values.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        return q;
    }

    // Runs a statement that must succeed and returns it on its first row
    // (when it has rows).
    static QSqlQuery run(const QString &sql, const QVariantList &values = {})
    {
        // Values are bound by position, so the list must follow the order of the question marks.
        // Failures are reported with EXPECT, so the query is returned even after an error and its
        // first value is then empty.
        QSqlQuery q = query();
        EXPECT_TRUE(q.prepare(sql)) << text(sql) << ": " << text(q.lastError().text());
        for (const QVariant &v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << text(sql) << ": " << text(q.lastError().text());
        // Moving to the first row here lets callers read value(0) straight away. When the result
        // is empty, isValid() on the returned query is false, and several tests use that as their
        // check.
        if (q.isSelect())
            q.next();
        return q;
    }

    // As a member, the database copy exists before SetUp and outlives TearDown, so the connection
    // is closed before the copy goes away.
    TestDatabase m_db;
};

// Tables and views with the columns the program reads from them.
const char *const kColumns[][2] = {
    {"VERSAO", "NROSCRIPT"},
    {"CADCLI", "EMPRESA, CLNT1, MEXER, EST, CGC, CID, ENDERE, SEMXML, CICLO_PPA, CONTROLE_RESERVA, PCASP, CIDADE_IBGE, "
               "TRAVA, TRAVADIARIO, BLOQBANCO, BLOQNOME, BLOQMSG, MASCARA_RECEITA, DATAHORAREL, ESTOQUE_SETOR"},
    {"TABEMPRESA", "EMPRESA, NOME, ENDERECO, BAIRRO, CGC, MNOME, TRAVADIARIO, CODAUDESP, NOME_AUTORID, CPF_AUTORID, "
                   "CARGO_AUTORID, INIMANDATO_AUTORIDADE, FIMMANDATO_AUTORIDADE, NOME_CONT, CARGO_CONTADOR, "
                   "INIMANDATO_CONTADOR, FIMMANDATO_CONTADOR, NOME_TESOU, CARGO_TESOU, INIMANDATO_TESOUREIRO, "
                   "NOME_ORDENA, CARGO_ORDENA, INIMANDATO_ORDENADOR, NOME_FINAN, CARGO_FINAN, FIMMANDATO_FINANCAS, "
                   "NOME_GESTOR, CARGO_GESTOR, INIMANDATO_GESTOR, RG_CONT, RG_EMISSOR_TESOU, CPF_ORDENA, END_FINAN, "
                   "BAIRRO_GESTOR, CIDADE_AUTORID, UF_CONT, CEP_TESOU, FONE_ORDENA, FILIACAO_FINAN, EMAIL_GESTOR, "
                   "CRC_CONT, UF_CRC_CONT"},
    {"TABEMPGRUPO", "GRUPO, DESCRICAO"},
    {"TABEMPREL", "GRUPO, EMPRESA"},
    {"CONFIG_QIRA", "MODULO, PARAMETRO, DESCRICAO, VALOR, TIPO, VALORESVALIDOS, DETALHAMENTO"},
    {"LOGO", "LOGO, MOSTRA"},
    {"RESPONSAVEIS", "EMPRESA, CODIGO, NOME, CARGO, MATRICULA, TIPO_RESP, TIPO_RELAT, RG, ORGAO_EXP, CPF, ENDERECO, "
                     "NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP, DDDFONE, FONE, FILIACAO, DATA_INICIO, "
                     "DATA_FIM, EMAIL, ATIVO, CRC, UF_CRC"},
    {"DESTINO", "COD, DESTI, EMPRESA"},
    {"CADFUNDO", "FUNDO, NOMEABREVIADO"},
    {"SENHA", "CODIGO, PERMISSAO, NOME, CPF"},
    {"PERMISSAO", "CODIGO, MODULO, OPCAO"},
    {"SENHA_EMPRESA", "CODIGO, EMPRESA"},
    {"LOG", "USUARIO, DATA, HORA, ACAO, TIPO, CODIGO"},
    {"LOG_DB", "USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ"},
    {"XMLFORFILES", "NOMEARQUIVO, ARQUIVO"},
    {"TABORGAO", "PODER, ORGAO, NOME"},
    {"TABUNIDADE", "PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP"},
    {"TABPROGRAMA", "PROGRAMA, NOME, OBJETIVO"},
    {"TABPROJATIV", "PROJATIV, NOME, TIPO"},
    {"TABCATEC", "CATEC, NOME"},
    {"FONCODIGO", "FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOKVO"},
    {"FONINDUSO", "FONINDUSO, DESCRICAO"},
    {"VINGRUPO", "VINGRUPO"},
    {"VINCODIGO", "VINGRUPO, VINCODIGO, VINCODIGONOME, FILTROPADRAO"},
    {"EVENTOGRUPO", "EVGRUPO, EVGRUPONOME"},
    {"EVCODIGO", "EVGRUPO, EVCODIGO, EVNOME, CATEC"},
    {"RECTAB", "CODRE, NOMRE"},
    {"DESORC", "EMPRESA, PODER, ORGAO, CODLO, PROGRAMA, PROJATIV, FUNCAO, SUBFUNCAO, DOTAC"},
    {"DESDIS", "FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, "
               "FONCODIGO, VINGRUPO, VINCODIGO, DOTAC, CREDITO, ESPECIAL, DT_INSERIR, COD_KVO, BALCO_KVO"},
    {"RECDIS", "FICHA, EMPRESA, EXTRA, CODRE, TOTOR, COD_KVO, BALCO_KVO, BALCO, EXP_KVO, VINGRUPO, VINCODIGO"},
    {"CADDECRETO", "DECRETO, DECRETONUM, DTLAN, HISTORICO, LEI, DTLEI, DATAPUB"},
    {"DESALD", "FICHA, DECRETO, IE, DTLAN, VALOR"},
    {"RECALP", "FICHA, DTLAN, VALOR"},
    {"CONPLA_KVO", "BALCO, TITCO, TIPO, D_C, CODIGO_KVO"},
    {"CONDIA_KVO", "BALCO, UG, DATAE, DEBIT, CREDI, IE, CONTA, CONTAD, DISCRI"},
    {"DESCON", "CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, DEBIT, CREDI, SALDO, BALCO, BALCO_KVO, TIPO, VINGRUPO, "
               "VINCODIGO, FONCODIGO, SALDOINICIAL, TRAVA_CONCILIA"},
    {"DESCON_DETALHE", "CONTA, CONTAD, BALCO_KVO, FONCODIGO, VINGRUPO, VINCODIGO, SALDOINICIAL"},
    {"PPA_CADASTRO", "CODLEI, ANOINI, ANOFIM"},
    {"PPA_PROGRAMA", "CODPROG, CODLEI, PROGRAMA"},
    {"PPA_ACOES", "CODPROG, CODLEI, ANO1, ANO2, ANO3, ANO4"},
    {"PPA_METAS", "CODPROG, CODMETA, DESCRICAO, INDICER, INDICEF"},
    {"DESFOR", "CODIF, NOME, INSMF, ENDER, CODTIP"},
    {"DESFOR_ADMIN", "CODIF, CODIF_ADMIN"},
    {"CADCONV",
     "CONVENIO, NUMCONV, NOME, ESPECIF, DATA, DTVENC, LEGISLACAONUM, VALOR, DTPUB, CODIF, EMPRESA, VINGRUPO, "
     "VINCODIGO, FONCODIGO"},
    {"CADCONVADITAMENTO", "CONVENIO, TERMO, DTLAN, DATAENCERRAMENTO, VALOR, DESCRICAO"},
    {"CADLICITACAO", "NLICITACAO, PROCLIC, PROCESSO"},
    {"CADLIC", "NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, COMP, DATAE, EMPRESA, DISCR, INCISO_KVO"},
    {"CONTRATOS", "CODIGO, CONTRATONUM, ANO, EMPRESA, CODIF, NUMLIC, PROCLIC, DTASSI, VIGENF, VALCON, DTPUBL, OBJETO, "
                  "OBJETO_COMPLETO, ENVIOU_KVO"},
    {"CONTRATOS", "NPROLI, EXAME_PREVIO_ASSESSORIA, VIGENI, TIPOCO, FUNDLEGAL, MODALI, FLEGAL, TIPOANU, DTANULA, "
                  "DTPUBANU, NUMANU, MOTIANU, VALMULTA, VALINDEN, VEICANU, ARTIGO"},
    {"CONTRATOS_PUBLICACOES", "CODIGO, CONTRATO, TIPO, DTLAN, TERMO, DTPUB, VEICPUB"},
    {"CONTRATOS_DOTACAO", "CONTRATO, FICHA"},
    {"CONTRATOS_CONSORCIADOS", "CONTRATO, CODIF"},
    {"CADFISCAL", "CODIGO, NOME, CREA, CPF"},
    {"NOTA", "PKEMP, NOTA, SERIE, DTLAN, VALOR, OBJETO_NOTA"},
    {"DESPES", "CATEC"},
    {"DESPESAD", "CODIGO, PKEMP, TIPO, NUMBILH, CNPJEMI, NOMEEMI, DATABILH, MOTIVO, DESTINO, DATASAI, HORASAI, "
                 "DATACHE, HORACHE, MATRICULA, NOMESERV, VALORBILH"},
    {"CADOBRA",
     "SEQUENCIAL, NUMERO, EMPRESA, DATA, DESCRICAO, PRAZO, DTSITU, DATAREC, DATAINI, SITUACAO, VALOR, NUMLIC, "
     "JUSTIFICATIVA, CONTRATO, LOCALIZACAO, CEP, BAIRRO, FUNCAO, TIPO, UNIDADE, QUANT"},
    {"CADOBRAFISCAL", "NUMOBRA, NUMFISCAL, DTINI, DTFIM"},
    {"CADOBRAMEDICAO", "NUMOBRA, MEDICAO, DTINI, DTFIM, DTMED, VALOR, NOTA, DTNOTA, NUMFISCAL1, NUMFISCAL2, CPF, NOME"},
    {"CONTRATOS_OBRA", "CODOBRA, CONTRATO"},
    {"CONTRATOSADITAMENTO", "CONTRATO, TERMO, DTLAN, DATAINSC, DATAABERTURA, DATAENCERRAMENTO, VALOR, TIPOALT, "
                            "TIPOHIST, JUSTIF, DESCRICAO, ENVIOU_KVO"},
    {"CONTRATOSAPOSTILAMENTO", "CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, VALOR, TIPOHIST, DESCRICAO, ENVIOU_KVO"},
    {"DESPES", "PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM, PROC, FUNDLEGAL, NUMLIC, CONTRATO, "
               "CONVENIO, VINGRUPO, VINCODIGO, DTLIQ, CODLO_ANT, KVOQZ_LICITACAO, KVOQZ_DESC_LICITACAO, "
               "KVOQZ_CONTRATO, KVOQZ_DESC_CONTRATO"},
    {"DESSUB", "PKEMP, NUMSUB, NUMLIQ, VADEM, DESCO, ANULA, VENCI"},
    {"VIEWLIQ", "PKEMP, NUMSUB, DATAE, VADEM"},
    {"ORDPAG", "ORDPG, DTPAG, COMP, ORDPGSEQ"},
    {"SUBORD", "PKEMP, NUMSUB, ORDPG"},
    {"CHEQORD", "ORDPG, VALOR, CHEQN"},
    {"RATEIO_PAGAMENTO", "PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN"},
    {"RECEIT", "PKEMP, CONTA, CONTAD, DTLAN, VAREC"},
    {"CADUNIMEDIDA", "SIGLA, DESCRICAO, SIGLA_KVO"},
    {"CADEST", "CADPRO, UNID1, DISC1"},
    {"DISPINEX",
     "CODIGO, NUMDISP, MODALIDADE, TIPO_FUNDAM, NUM_FUNDAM, NUM_COMISSAO, DT_INICIO, OBJETO, BALSE_LEGAL, "
     "VALOR, DT_PUBL, VEIC_PUBL, NUMCONV, CPF_RESP, NOME_RESP, CARGO_RESP, DESCR_RESP, CANCELADO, MOT_CANC, "
     "DT_PUBL_CANC, DT_RETIF, EMPRESA"},
    {"PARTDISP", "CODIGO, ITEM, CODIF, CADPRO, QUANT, VALOR_TOTAL"},
    {"CERTDISP", "CODIGO, CODIF, NCERT, TIPO, DT_CERT, DT_VALI, ESPECIF"},
    {"CONCILIACAO_QZ", "SEQUENCIAL, EMPRESA, DATALANC, DATACONC, CONTA, CHEQN, UNIDADE, CONTA_CONTABIL, TIPO, "
                       "CONTA_CORRENTE, DESCRICAO, VALOR, ORIGEM, REG_ORIGEM, DATAREF"},
    {"REGULARIZACAO_QZ", "ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, CONTA_CONTABIL, TIPO, CONTA_CORRENTE, "
                         "CONTA, COMPETREG, DATAREG, DESCRICAO, CHEQN, NOTA_EXPLICATIVA, VALOR, DATAREF"},
    // The carried-over commitments of Restosap.txt.
    {"VIEWVAPAG", "PKEMP, NEMPG, NUMSUB, FICHA, CONTA, CHEQN, DTPAG, VAPAG, DESCO"},
    {"DESPES", "ANO_RESTO"},
    {"DESDIS", "RPROC"},
    {"NOTA_EXPLICATIVA", "ORIGEM, CHAVE, DESCR_NOTA, NUMERO, TIPO"},
    // The court models' patrimony, cash book and court source codes.
    {"PT_CADPATD", "CODIGO_DES, NAUNI_DES, EMPRESA_DES"},
    {"PT_CADPATS", "CODIGO_SET, NOSET_SET, CODIGO_DES_SET, EMPRESA_SET"},
    {"PT_TIPOMOV", "CODIGO_TMV, DESCRICAO_TMV"},
    {"PT_CADBAI", "CODIGO_BAI, DESCRICAO_BAI"},
    {"PT_CADPAT", "CODIGO_PAT, EMPRESA_PAT, CODIGO_GRU_PAT, CHAPA_PAT, DISCR_PAT, QUAN_PAT, OBS_PAT, CODIGO_CPL_PAT, "
                  "DATAE_PAT, DT_CONTABIL, CODIGO_SET_ATU_PAT, DTPAG_PAT, CODIGO_BAI_PAT"},
    {"PT_MOVBEM", "CODIGO_MOV, CODIGO_PAT_MOV, EMPRESA_MOV, CODIGO_SET_MOV, TIPO_MOV, VALOR_MOV, CODIGO_CPL_MOV, "
                  "DATA_MOV, DT_CONTABIL, DEPRECIACAO_MOV, DOCUMENTO_MOV, HISTORICO_MOV, CODIGO_BAI_MOV"},
    {"ORDCAI", "NLANC, CONTA, CONTAD, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTCONCILIA"},
    {"DESPES", "FONTE_STN, FRC"},
    {"RECDIS", "FONTE_STN"},
    {"RECEIT", "FICHA, VAREC, DTREC"},
    {"DESDIS", "FONTE_STN, TIPO_MSC, FUNCAO, FONCODIGO"},
    {"DESCON_DETALHE", "FONTE_STN, TIPO_MSC"},
    // The advances, subsidies and payment lists of the older court models.
    {"DESPESAD", "DTPRESTACAO, OBS"},
    {"DESPESPRESTACAO", "CODIGO, PKEMP, NUMSUB, DTPRESTACAO, TOTALPRESTACAO"},
    {"CHEQORD", "CONTA"},
    {"ORDPAG", "PRODU"},
    {"DESPES", "EVGRUPO, EVCODIGO"},
    {"BANCOS", "BANCO, NOME"},
    {"DESCON_DETALHE", "BALCO_QIRA"},
};

} // namespace

// Every table the program reads exists with the columns it names, and the
// program's user may read it.
TEST_F(TemplateDatabase, ProgramUserReadsEveryTableItUses)
{
    // A table may appear in several entries, such as DESPES and CONTRATOS; each entry is queried
    // by itself, so columns can be added in a new entry without touching an earlier one. A failure
    // does not end the loop, and a single run lists the entries with problems.
    for (const auto &entry : kColumns) {
        const QString table = QString::fromLatin1(entry[0]);
        SCOPED_TRACE(text(table));
        QSqlQuery q = query();
        // The entry for LOGO becomes SELECT FIRST 1 LOGO, MOSTRA FROM LOGO. Only the success of
        // the statement counts, so an empty table passes, while an unknown column or a missing
        // read right is refused by the server. Both texts are inserted by one arg call, so a
        // percent sign in the first could not be taken for a place marker.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT FIRST 1 %1 FROM %2").arg(QString::fromLatin1(entry[1]), table)))
            << text(q.lastError().text());
    }
}

// The tables the program writes accept its changes; the audit log fills its
// identifier, date and time by itself.
TEST_F(TemplateDatabase, ProgramUserWritesTheTablesItChanges)
{
    // The log entry and all the statements below share this transaction, which is rolled back at
    // the end, so none of them is kept.
    ASSERT_TRUE(db().transaction());
    QSqlQuery log = run(QStringLiteral("INSERT INTO LOG_DB (USUARIO, ACAO, TABELA, LOG) VALUES (?, ?, ?, ?) "
                                       "RETURNING ID, DATA, HORA"),
                        {QStringLiteral("MASTER"), QStringLiteral("ALTEROU"), QStringLiteral("TABEMPRESA"),
                         QStringLiteral("Old PK: EMPRESA=3")});
    // The three columns were not given in the insertion, so a value in each shows that the
    // database filled ID, DATA and HORA. run() already stands on the returned row.
    EXPECT_FALSE(log.value(0).isNull());
    EXPECT_FALSE(log.value(1).isNull());
    EXPECT_FALSE(log.value(2).isNull());
    // Order matters when adding to this list: the PARTDISP and CERTDISP rows carry CODIGO 2 of the
    // DISPINEX row inserted before them, and the REGULARIZACAO_QZ row names sequence 1 of the
    // CONCILIACAO_QZ row. An UPDATE whose condition matches no row also succeeds, so those lines
    // check the right to write and the column names, not the presence of data. Setting TRAVA to
    // itself exercises the write without changing the value.
    const QStringList statements = {
        QStringLiteral("INSERT INTO LOG (USUARIO, DATA, HORA, ACAO, TIPO, CODIGO) "
                       "VALUES ('ADMIN', CURRENT_DATE, CURRENT_TIME, 'INCLUIU ', 'EMPRESA', '3')"),
        QStringLiteral(
            "INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES ('CONFIG_PLANO_CONTAS_QZ_2013.XML', 'x')"),
        QStringLiteral("UPDATE CADCLI SET TRAVA = TRAVA"),
        QStringLiteral("UPDATE CONPLA_KVO SET CODIGO_KVO = '1.1.1.1.1.06.01' WHERE BALCO = '11111060200'"),
        QStringLiteral("UPDATE DESDIS SET COD_KVO = BALCO_KVO, BALCO_KVO = NULL"),
        QStringLiteral("UPDATE DESDIS SET DT_INSERIR = '2026-03-01' WHERE FICHA = 12"),
        QStringLiteral("UPDATE RECDIS SET COD_KVO = '1721500100', EXP_KVO = 'S' WHERE FICHA = 5"),
        QStringLiteral("UPDATE FONCODIGO SET FONCODIGOKVO = '15000000' WHERE FONCODIGO = '0190'"),
        QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 4109 WHERE EMPRESA = 3"),
        QStringLiteral("UPDATE TABUNIDADE SET CODAUDESP = 402 WHERE CODLO = '0402'"),
        QStringLiteral("UPDATE CADUNIMEDIDA SET SIGLA_KVO = 'pct' WHERE SIGLA = 'PCT'"),
        QStringLiteral("UPDATE CADLIC SET INCISO_KVO = '28 - INEXIGIVEL' WHERE NUMLIC = 102"),
        QStringLiteral("UPDATE CONTRATOS SET ENVIOU_KVO = 'S'"),
        QStringLiteral("UPDATE CONTRATOSADITAMENTO SET ENVIOU_KVO = 'S'"),
        QStringLiteral("UPDATE CONTRATOSAPOSTILAMENTO SET ENVIOU_KVO = 'S'"),
        QStringLiteral("UPDATE DESCON SET TRAVA_CONCILIA = '2026-01-31'"),
        QStringLiteral("INSERT INTO RESPONSAVEIS (EMPRESA, CODIGO, NOME, TIPO_RELAT) VALUES (1, 4, 'ANA', 'VISTO')"),
        QStringLiteral("INSERT INTO DISPINEX (CODIGO, NUMDISP, EMPRESA) VALUES (2, '0003/26', 1)"),
        QStringLiteral("INSERT INTO PARTDISP (CODIGO, ITEM, CODIF, CADPRO) VALUES (2, 1, 1, '001.001.001')"),
        QStringLiteral("INSERT INTO CERTDISP (CODIGO, CODIF, NCERT, TIPO) VALUES (2, 1, '1', '05 - FGTS')"),
        QStringLiteral("INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, CONTA, VALOR, ORIGEM, REG_ORIGEM, DATAREF) "
                       "VALUES (1, 1, '12345', 189.90, 'B', 2, '2026-01-31')"),
        QStringLiteral("INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, VALOR, DATAREF) "
                       "VALUES ('B', 99, 1, 1, 189.90, '2026-02-28')"),
        QStringLiteral("INSERT INTO NOTA_EXPLICATIVA (ORIGEM, CHAVE, DESCR_NOTA) VALUES ('B', '2', 'Tarifa lançada.')"),
    };
    for (const QString &sql : statements) {
        SCOPED_TRACE(text(sql));
        QSqlQuery q = query();
        // An expectation instead of an assertion lets the remaining statements run; Firebird
        // undoes only the failed statement and keeps the transaction usable.
        EXPECT_TRUE(q.exec(sql)) << text(q.lastError().text());
    }
    EXPECT_TRUE(db().rollback());
}

// The stored procedures take the arguments and give the columns the program
// reads, and answer with the demo's movement.
TEST_F(TemplateDatabase, ProceduresGiveTheColumnsTheProgramReads)
{
    // Pairs a call with the column names expected in its result, written as one text with single
    // spaces between them; a double space would produce an empty name and a false failure.
    struct Case
    {
        const char *sql;
        const char *columns;
    };
    // The dates are part of the check: each call must return at least one row for its period, so
    // changing them or the demo data can make a case fail with "no row".
    const Case cases[] = {
        {"SELECT * FROM GETNOVOADIANTAMENTO", "VALOR"},
        {"SELECT * FROM RECEITA_NIVEL('2026-01-01', '2026-01-31')", "FICHA MES"},
        {"SELECT * FROM CALCULA_APAGAR('2026-01-01')", "FICHA PKEMP VADEM"},
        {"SELECT * FROM CONCILIA_KVO('2026-03-31')",
         "GRUPO NOMEGRUPO ORIGEM_LANCAMENTO REG CONTA DTLAN CHEQN NOME DEBIT CREDI SALDO"},
        {"SELECT * FROM REGULARIZA_KVO('2026-02-01', '2026-02-28')",
         "ORIGEM REG CONTA DATA CHEQN NOME DTREGULARIZA DEBIT CREDI"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        QSqlQuery q = run(QString::fromLatin1(c.sql));
        EXPECT_TRUE(q.isValid()) << "no row";
        const QSqlRecord r = q.record();
        // "FICHA MES" gives two lookups, and indexOf returns -1 for a name that is not in the
        // result. Columns beyond the listed ones are not checked, so a procedure may return more.
        for (const QString &column : QString::fromLatin1(c.columns).split(u' '))
            EXPECT_NE(r.indexOf(column), -1) << text(column);
    }
    EXPECT_EQ(run(QStringLiteral("SELECT VALOR FROM GETNOVOADIANTAMENTO")).value(0).toString(), QStringLiteral("S"));

    // The value is stored by one statement and read back by the next. It survives between them
    // because USER_SESSION variables belong to the connection and not to a transaction. They are
    // kept as text, so -1 is passed and compared as a string.
    run(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(?, ?)"), {QStringLiteral("_DB"), QStringLiteral("-1")});
    EXPECT_EQ(
        run(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE")).value(0).toString(),
        QStringLiteral("-1"));
}

// Amounts are exact decimals: no column is a binary floating number (but the
// day numbers of the stored layouts), and sums and procedure results keep
// every cent.
TEST_F(TemplateDatabase, AmountsAreExact)
{
    // Firebird keeps a column's type in RDB$FIELDS, reached through the column's field source,
    // hence the join. The names are trimmed because system names can come padded with blanks, and
    // COALESCE treats a missing system flag as 0 so that user tables are not left out.
    QSqlQuery floats = run(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN (10, 27) "
        // The stored layouts' moments are day numbers of the report designer's table, not amounts.
        "AND RF.RDB$RELATION_NAME <> 'RB_RELATORIOS'"));
    // No row is the good result. Since run() stands on the first row, the message names one
    // offending column, written as table.column, and further ones show up only after that one is
    // changed.
    EXPECT_FALSE(floats.isValid()) << "floating column " << text(floats.value(0).toString());

    // Expected amounts are written as text and parsed into Decimal, because a C++ floating literal
    // such as 1016235.79 has no exact binary form. That amount appears twice on purpose: the plain
    // sum over RECEIT and the result of RECEITA_NIVEL for the same record and month must agree to
    // the cent. The last case asks that total debits and credits cancel out exactly.
    const struct
    {
        const char *sql;
        const char *expected;
    } cases[] = {
        {"SELECT SUM(VAREC) FROM RECEIT WHERE FICHA = 4 AND DTLAN BETWEEN '2026-01-01' AND '2026-01-31'", "1016235.79"},
        {"SELECT MES FROM RECEITA_NIVEL('2026-01-01', '2026-01-31') WHERE FICHA = 4", "1016235.79"},
        {"SELECT MES FROM RECEITA_NIVEL('2026-01-01', '2026-03-31') WHERE FICHA = 8", "-530755.29"},
        {"SELECT SUM(DOTAC) FROM DESDIS WHERE EMPRESA = 1 AND EXTRA = 'N'", "13811000.00"},
        {"SELECT SUM(TOTOR) FROM RECDIS WHERE EMPRESA = 1 AND EXTRA = 'N'", "17456000.00"},
        {"SELECT VADEM FROM CALCULA_APAGAR('2026-04-01') WHERE PKEMP = 3", "1337500.00"},
        {"SELECT SUM(DEBIT) - SUM(CREDI) FROM CONDIA_KVO", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        QSqlQuery q = run(QString::fromLatin1(c.sql));
        // These checks are assertions because the following lines read the row and dereference the
        // parsed value. A failure here therefore ends the whole test and the later cases are not
        // run.
        ASSERT_TRUE(q.isValid());
        // The text is exact only because run() takes its query from query() with high precision;
        // with a conversion to double, cents could be lost before the comparison.
        const QString got = q.value(0).toString();
        const auto value = kvo::Decimal::parse(got);
        ASSERT_TRUE(value.has_value()) << text(got);
        // Both sides are compared as Decimal values rather than as texts, and the original text is
        // shown when they differ.
        EXPECT_EQ(*value, *kvo::Decimal::parse(QString::fromLatin1(c.expected))) << text(got);
    }
}

// Texts are stored one byte per character in WIN1252, also the characters
// that only WIN1252 (not Latin-1) has, and come back unchanged.
TEST_F(TemplateDatabase, AccentedTextRoundTripsAsWin1252)
{
    QSqlQuery seeded = run(QStringLiteral("SELECT NOME, OCTET_LENGTH(NOME) FROM TABEMPRESA WHERE EMPRESA = 2"));
    EXPECT_EQ(seeded.value(0).toString(), QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"));
    // The name has 36 characters, three of them accented. One byte each gives 36; stored as UTF-8
    // the accented letters would take two bytes each and the length would be 39.
    EXPECT_EQ(seeded.value(1).toInt(), 36);

    // Mixes accented letters with a dash and a euro sign. These two have the WIN1252 bytes 96 and
    // 80 in hexadecimal, positions that Latin-1 gives to control characters, so a Latin-1
    // conversion could not store them.
    const QString written = QStringLiteral("AÇÃO – SAÚDE € 1º");
    ASSERT_TRUE(db().transaction());
    // The explicit ID of -1 lets the next query find this row without asking for a generated
    // identifier. The text is bound as a value, so it passes through the connection's conversion.
    run(QStringLiteral("INSERT INTO LOG (ID, TIPO) VALUES (-1, ?)"), {written});
    // The stored bytes are compared inside the database: the driver would
    // decode octets as text.
    QSqlQuery back = run(QStringLiteral("SELECT TIPO, IIF(CAST(TIPO AS VARCHAR(50) CHARACTER SET OCTETS) = "
                                        "x'41C7C34F2096205341DA444520802031BA', 1, 0) FROM LOG WHERE ID = -1"));
    // The round trip alone is not enough: the same wrong conversion on the way in and on the way
    // out would still return the original text. The byte comparison beside it catches that case,
    // with 17 characters against 17 bytes.
    EXPECT_EQ(back.value(0).toString(), written);
    EXPECT_EQ(back.value(1).toInt(), 1) << "not stored as WIN1252 bytes";
    // The row was read back on the same connection, which sees its own uncommitted insertion, so
    // nothing had to be committed for the checks.
    EXPECT_TRUE(db().rollback());
}
