/*
 * Keeps the fixed catalogue of the text files to generate under two layouts, 2019 and 2013, and
 * derives from it the generation order and the titles. The lists of selectable items are written
 * out by hand beside it, as upper-case names with an optional suffix that marks an item as
 * disabled. Nothing ties the two together at run time, so a file added, renamed or moved to
 * another group has to be changed in the catalogue and in the lists. The tables are constant and
 * built on first use, which lets the functions hand out references and pointers into them.
 */
#include "filegen/Catalogo.h"

#include "core/Formatacao.h"

#include <algorithm>

namespace kvo::filegen {

// Order 0 means the file is not part of that layout. All 66 rows have a 2013 order, running from 1
// to 66 without gaps; 11 have no 2019 order, and the other 55 run from 1 to 55. A new row in the
// middle therefore shifts the later numbers of each layout it belongs to. The number inside a
// title is plain text and follows neither order: Processo.txt is titled "48." but stands at 35 and
// 37. Titles are not unique either, as Contrato.txt and ResCont.txt share one.
const std::vector<ArquivoCatalogo> &catalogo()
{
    // 2019 order, 2013 order, name, title, 2019 group, 2013 item,
    // placeholder in 2019, placeholder in 2013.
    static const std::vector<ArquivoCatalogo> tabela{
        {1, 1, u"Cargo.txt", u"01. Cadastro/Cargos  (Folha Pagto)", Grupo2019::Nenhum, Item2013::Desabilitado, true,
         true},
        {2, 2, u"ContaCont.txt", u"02. Cadastro/Plano de Contas", Grupo2019::Contabil, Item2013::Selecionavel, false,
         false},
        {3, 3, u"Programappa.txt", u"01. PPA/Programa", Grupo2019::Financeiro, Item2013::Selecionavel, false, false},
        {4, 4, u"IndProg.txt", u"02. PPA/Programa/Indicadores", Grupo2019::Financeiro, Item2013::Selecionavel, false,
         false},
        {5, 5, u"Orgao.txt", u"01. Orçamento/Órgão", Grupo2019::Financeiro, Item2013::Selecionavel, false, false},
        {6, 6, u"UnidOrca.txt", u"02. Orçamento/Unidade Orçamentária", Grupo2019::Financeiro, Item2013::Selecionavel,
         false, false},
        {7, 7, u"Programa.txt", u"03. Orçamento/Programa", Grupo2019::Financeiro, Item2013::Selecionavel, false, false},
        {8, 8, u"ProjAtv.txt", u"04. Orçamento/Projeto-Atividade", Grupo2019::Financeiro, Item2013::Selecionavel, false,
         false},
        {9, 9, u"EspRec.txt", u"05. Orçamento/Itens de Receita", Grupo2019::Financeiro, Item2013::Selecionavel, false,
         false},
        {10, 10, u"EspDesp.txt", u"06. Orçamento/Itens de Despesa", Grupo2019::Financeiro, Item2013::Selecionavel,
         false, false},
        {11, 11, u"Fonte.txt", u"07. Orçamento/Fonte Recurso", Grupo2019::Financeiro, Item2013::Selecionavel, false,
         false},
        {12, 12, u"PrevRec.txt", u"08. Orçamento/Previsão Receita", Grupo2019::Financeiro, Item2013::Selecionavel,
         false, false},
        {13, 13, u"Dotacao.txt", u"09. Orçamento/Dotação Orçamentária", Grupo2019::Financeiro, Item2013::Selecionavel,
         false, false},
        {14, 14, u"Licitaca.txt", u"01. Informes/Licitações", Grupo2019::Adjudicacoes, Item2013::Selecionavel, false,
         false},
        {15, 15, u"ConvLict.txt", u"02. Informes/Licitações/Convidados", Grupo2019::Adjudicacoes,
         Item2013::Selecionavel, false, false},
        {16, 16, u"PubLic.txt", u"03. Informes/Licitações/Publicações", Grupo2019::Adjudicacoes, Item2013::Selecionavel,
         false, false},
        {17, 17, u"ItemLic.txt", u"04. Informes/Licitações/Itens", Grupo2019::Adjudicacoes, Item2013::Selecionavel,
         false, false},
        {18, 18, u"PartLic.txt", u"05. Informes/Licitações/Participantes", Grupo2019::Adjudicacoes,
         Item2013::Selecionavel, false, false},
        {0, 19, u"CpartLic.txt", u"06. Informes/Licitações/Participantes/Certidões", Grupo2019::Nenhum,
         Item2013::Selecionavel, false, false},
        {19, 20, u"Cotacao.txt", u"07. Informes/Licitações/Cotações", Grupo2019::Adjudicacoes, Item2013::Selecionavel,
         false, false},
        {20, 21, u"Dispensa.TXT", u"08. Informes/Dispensas-Inexigibilidades", Grupo2019::Adjudicacoes,
         Item2013::Selecionavel, false, false},
        {21, 22, u"AltOrc.txt", u"09. Informes/exec. orçamentária/Alteração Orçamentária", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {22, 23, u"RecLanc.txt", u"10. Informes/exec. orçamentária/Receita Arrecadada", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {23, 24, u"APrevRec.txt", u"11. Informes/exec. orçamentária/Atualizar Prev. Receita", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {24, 25, u"MovConta.txt", u"12. Informes/Movimento Contábil", Grupo2019::Contabil, Item2013::Selecionavel,
         false, false},
        {25, 26, u"Concilia.txt", u"13. Informes/Conciliação Bancária", Grupo2019::Contabil, Item2013::Selecionavel,
         false, false},
        {26, 27, u"Empenho.txt", u"14. Informes/exec. orçamentária/Empenhos", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {27, 28, u"EstorEmp.txt", u"15. Informes/exec. orçamentária/Empenhos/Estornos", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {28, 29, u"LiqEmp.txt", u"16. Informes/exec. orçamentária/Empenhos/Liquidações", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {29, 30, u"PagEmp.txt", u"17. Informes/exec. orçamentária/Empenhos/Pagamentos", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {30, 31, u"Retencao.txt", u"18. Informes/exec. orçamentária/Empenhos/Pagamentos/Retenções",
         Grupo2019::Financeiro, Item2013::Selecionavel, false, false},
        {31, 32, u"NotaFiscal.txt", u"19. Informes/exec. orçamentária/Empenhos/Pagamentos/Notas Fiscais",
         Grupo2019::Financeiro, Item2013::Selecionavel, false, false},
        {32, 33, u"FolhaPgt.txt", u"20. Informes/exec. orçamentária/Empenhos/Pagamentos/Folhas Pagamento",
         Grupo2019::Financeiro, Item2013::Selecionavel, false, false},
        {33, 34, u"Diaria.txt", u"21. Informes/exec. orçamentária/Empenhos/Pagamentos/Diárias", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {34, 35, u"DocDiver.txt", u"22. Informes/exec. orçamentária/Empenhos/Pagamentos/Diversos",
         Grupo2019::Financeiro, Item2013::Selecionavel, false, true},
        {0, 36, u"Bilhete.txt", u"47. Informes Mensais/Empenho/Pagamento", Grupo2019::Nenhum, Item2013::Selecionavel,
         false, false},
        {35, 37, u"Processo.txt", u"48. Informes Mensais/Empenho/Pagamento/Processo Pagamento", Grupo2019::Financeiro,
         Item2013::Selecionavel, false, false},
        {36, 38, u"Contrato.txt", u"23. Informes/Contratos", Grupo2019::AtosJuridicos, Item2013::Selecionavel, false,
         false},
        {37, 39, u"ResCont.txt", u"23. Informes/Contratos", Grupo2019::AtosJuridicos, Item2013::Selecionavel, false,
         false},
        {38, 40, u"MaoObra.txt", u"24. Informes/Mão de Obra", Grupo2019::Obras, Item2013::Desabilitado, true, true},
        {39, 41, u"AdCont.txt", u"25. Informes/Contratos/Aditivos", Grupo2019::AtosJuridicos, Item2013::Selecionavel,
         false, false},
        {0, 42, u"CertCont.txt", u"99. Informes Mensais/Contratos/Certidoes", Grupo2019::Nenhum, Item2013::Selecionavel,
         false, true},
        {0, 43, u"CertAditivo.txt", u"99. Informes Mensais/Contratos/Certidões de Aditivo de Contrato",
         Grupo2019::Nenhum, Item2013::Selecionavel, false, true},
        {40, 44, u"DivFunda.txt", u"26. Informes/Inscrição Dívida Fundada", Grupo2019::Financeiro,
         Item2013::Selecionavel, true, true},
        {41, 45, u"MovDivid.txt", u"27. Informes/Movimentação Dívida Fundada", Grupo2019::Financeiro,
         Item2013::Selecionavel, true, true},
        {42, 46, u"Convenio.txt", u"28. Informes/Convênios", Grupo2019::AtosJuridicos, Item2013::Selecionavel, false,
         false},
        {43, 47, u"PartConv.txt", u"29. Informes/Convênios/Participantes", Grupo2019::AtosJuridicos,
         Item2013::Selecionavel, false, false},
        {44, 48, u"AdConv.txt", u"30. Informes/Convênios/Aditivos", Grupo2019::AtosJuridicos, Item2013::Selecionavel,
         false, false},
        {0, 49, u"Bolsa.txt", u"31. Informes/Bolsa-Estágio", Grupo2019::Nenhum, Item2013::Desabilitado, false, true},
        {0, 50, u"Concurso.txt", u"32. Informes/Concursos", Grupo2019::Nenhum, Item2013::Desabilitado, false, true},
        {0, 51, u"Area.txt", u"33. Informes/Concursos/Especialidades", Grupo2019::Nenhum, Item2013::Desabilitado, false,
         true},
        {0, 52, u"ResConc.txt", u"34. Informes/Concursos/Especialidades/Resultados", Grupo2019::Nenhum,
         Item2013::Desabilitado, false, true},
        {0, 53, u"Pessoal.txt", u"35. Informes/Atos de Pessoal", Grupo2019::Nenhum, Item2013::Desabilitado, false,
         true},
        {0, 54, u"BenefPen.txt", u"36. Atos de Pessaol/Beneficiários Pensão", Grupo2019::Nenhum, Item2013::Desabilitado,
         false, true},
        {0, 55, u"ProvApo.txt", u"37. Atos de Pessaol/Proventos Aposentadoria", Grupo2019::Nenhum,
         Item2013::Desabilitado, false, true},
        {45, 56, u"Fiscal.txt", u"38. Informes/Fiscais de Obra", Grupo2019::Obras, Item2013::Selecionavel, false,
         false},
        {46, 57, u"Obra.txt", u"39. Informes/Obras", Grupo2019::Obras, Item2013::Desabilitado, false, false},
        {47, 58, u"ObraFis.txt", u"40. Informes/Obras/Fiscais", Grupo2019::Obras, Item2013::Desabilitado, false, false},
        {48, 59, u"ObraMed.txt", u"41. Informes/medição de obras", Grupo2019::Obras, Item2013::Desabilitado, false,
         false},
        {49, 60, u"ObraContrato.txt", u"49. Informes/Mensais/Obra Contrato", Grupo2019::Obras, Item2013::Desabilitado,
         false, false},
        {50, 61, u"Contratamdo.txt", u"42. Informes/contratação de mão de obra", Grupo2019::Nenhum,
         Item2013::Selecionavel, true, true},
        {51, 62, u"Regulariza.txt", u"43. Informes/regularização de conciliação bancária", Grupo2019::Contabil,
         Item2013::Selecionavel, false, false},
        {52, 63, u"Termoparc.txt", u"44. Informes/Termo de Parceria", Grupo2019::AtosJuridicos, Item2013::Selecionavel,
         true, true},
        {53, 64, u"TermoCont.txt", u"99. Informes Mensais/Contratos/Termo de Cessão de Direito", Grupo2019::Nenhum,
         Item2013::Nenhum, true, true},
        {54, 65, u"Prorrogparc.txt", u"45. Informes/Prorrogação de Termo de Parceria", Grupo2019::AtosJuridicos,
         Item2013::Selecionavel, true, true},
        {55, 66, u"Restosap.txt", u"46. Informes/Restos a Pagar/Pagamentos/Cancelamentos", Grupo2019::RestosAPagar,
         Item2013::Selecionavel, false, false},
    };
    // The vector is const and lives until the program ends, so the pointers that ordemDeGeracao
    // and arquivoDoCatalogo take into it stay valid and must not be deleted.
    return tabela;
}

// Selects the files of one layout and puts them in the order they are to be generated.
// CpartLic.txt, with orders 0 and 19, is absent from the 2019 list and comes 19th in the 2013 one,
// which moves Cotacao.txt from 19 to 20.
std::vector<const ArquivoCatalogo *> ordemDeGeracao(Leiaute leiaute)
{
    std::vector<const ArquivoCatalogo *> lista;
    for (const ArquivoCatalogo &a : catalogo())
        if (a.ordem(leiaute) > 0)
            lista.push_back(&a);
    // The rows already stand in rising order for both layouts, so the sort matters once a row is
    // placed elsewhere in the table. std::sort does not keep equal elements in their sequence, so
    // two files with the same order in one layout would come out in an unspecified sequence; the
    // orders have to stay unique.
    std::sort(lista.begin(), lista.end(), [leiaute](const ArquivoCatalogo *a, const ArquivoCatalogo *b) {
        return a->ordem(leiaute) < b->ordem(leiaute);
    });
    return lista;
}

// Finds a file by its full name, with both sides passed through Maiusculas so that the mixed case
// of the table does not matter: DISPENSA.TXT finds Dispensa.TXT. The whole text has to match, so a
// list item with its suffix, such as "CARGO.TXT (FOLHA PAGTO)", gives nullptr until the suffix is
// cut off. Callers must test for nullptr.
const ArquivoCatalogo *arquivoDoCatalogo(QStringView nome)
{
    const QString chave = Maiusculas(nome);
    for (const ArquivoCatalogo &a : catalogo())
        if (Maiusculas(a.nome) == chave)
            return &a;
    return nullptr;
}

// Looks for the title in the catalogue first and then among the spreadsheets, which the catalogue
// does not hold. "contacont.txt" gives "02. Cadastro/Plano de Contas", number included. A name
// found in neither place gives an empty string, not an error.
QString PegaTituloARQ(QStringView nome)
{
    if (const ArquivoCatalogo *a = arquivoDoCatalogo(nome))
        return a->titulo.toString();
    // The array has the same name as the namespace its entries come from. This compiles because a
    // name before :: is looked up among namespaces and types, not variables; after this statement
    // a plain planilhas means the array.
    static const std::pair<QStringView, QStringView> planilhas[] = {
        {planilhas::ItensLicitacao, u"Planilha de Itens/Lotes da Licitação"},
        {planilhas::Participantes, u"Planilha de Participantes da Licitação"},
        {planilhas::Cotacao, u"Planilha de Cotação da Licitação"},
        {planilhas::ItensDispensa, u"Planilha de Itens/Lotes da Dispensa"},
    };
    // Spreadsheets are known by how their name begins and by the .xlsx ending, so whatever stands
    // between the two is free. The first matching prefix wins, so if one prefix ever began with
    // another, the longer one would have to come first.
    for (const auto &[prefixo, titulo] : planilhas)
        if (nome.startsWith(prefixo, Qt::CaseInsensitive) && nome.endsWith(u".xlsx", Qt::CaseInsensitive))
            return titulo.toString();
    return {};
}

// Gives the items of one 2019 group, as a new list on each call. The members agree with the group
// column of the catalogue, for example four files for Contabil and 26 for Financeiro, but the list
// is not computed from it. Contratamdo.txt and TermoCont.txt have a 2019 order and the group
// Nenhum, so no list here names them.
QStringList listaDoGrupo(Grupo2019 grupo)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // group added without a list. Nenhum, and any value outside the enum, reaches the empty list
    // at the end.
    switch (grupo) {
    case Grupo2019::Contabil:
        return {QStringLiteral("CONCILIA.TXT"), QStringLiteral("CONTACONT.TXT"), QStringLiteral("MOVCONTA.TXT"),
                QStringLiteral("REGULARIZA.TXT")};
    case Grupo2019::Financeiro:
        return {QStringLiteral("ALTORC.TXT"),     QStringLiteral("APREVREC.TXT"), QStringLiteral("DIARIA.TXT"),
                QStringLiteral("DIVFUNDA.TXT"),   QStringLiteral("DOCDIVER.TXT"), QStringLiteral("DOTACAO.TXT"),
                QStringLiteral("EMPENHO.TXT"),    QStringLiteral("ESPDESP.TXT"),  QStringLiteral("ESPREC.TXT"),
                QStringLiteral("ESTOREMP.TXT"),   QStringLiteral("FOLHAPGT.TXT"), QStringLiteral("FONTE.TXT"),
                QStringLiteral("INDPROG.TXT"),    QStringLiteral("LIQEMP.TXT"),   QStringLiteral("MOVDIVID.TXT"),
                QStringLiteral("NOTAFISCAL.TXT"), QStringLiteral("ORGAO.TXT"),    QStringLiteral("PAGEMP.TXT"),
                QStringLiteral("PREVREC.TXT"),    QStringLiteral("PROCESSO.TXT"), QStringLiteral("PROGRAMAPPA.TXT"),
                QStringLiteral("PROGRAMA.TXT"),   QStringLiteral("PROJATV.TXT"),  QStringLiteral("RECLANC.TXT"),
                QStringLiteral("RETENCAO.TXT"),   QStringLiteral("UNIDORCA.TXT")};
    case Grupo2019::Obras:
        // The suffix on MAOOBRA makes itemDesabilitado answer true for it, the one such item in
        // the group lists. The OBRA items carry no suffix here, though they do in the 2013 list,
        // so the same file can be enabled under one layout and disabled under the other.
        return {QStringLiteral("FISCAL.TXT"),       QStringLiteral("MAOOBRA.TXT (FOLHA PAGTO)"),
                QStringLiteral("OBRACONTRATO.TXT"), QStringLiteral("OBRAFIS.TXT"),
                QStringLiteral("OBRAMED.TXT"),      QStringLiteral("OBRA.TXT")};
    case Grupo2019::RestosAPagar:
        return {QStringLiteral("RESTOSAP.TXT")};
    case Grupo2019::AtosJuridicos:
        return {QStringLiteral("ADCONT.TXT"),   QStringLiteral("ADCONV.TXT"),   QStringLiteral("CONTRATO.TXT"),
                QStringLiteral("CONVENIO.TXT"), QStringLiteral("PARTCONV.TXT"), QStringLiteral("PRORROGPARC.TXT"),
                QStringLiteral("RESCONT.TXT"),  QStringLiteral("TERMOPARC.TXT")};
    case Grupo2019::Adjudicacoes:
        return {QStringLiteral("CONVLICT.TXT"), QStringLiteral("COTACAO.TXT"),  QStringLiteral("DISPENSA.TXT"),
                QStringLiteral("ITEMLIC.TXT"),  QStringLiteral("LICITACA.TXT"), QStringLiteral("PARTLIC.TXT"),
                QStringLiteral("PUBLIC.TXT")};
    case Grupo2019::Nenhum:
        break;
    }
    return {};
}

// The sequence of the six groups that have a list. It is not the sequence in which the catalogue
// first meets them, where Adjudicacoes comes before Obras. Nenhum is left out because listaDoGrupo
// has nothing for it, and a new group has to be added here as well as there.
const std::vector<Grupo2019> &gruposEmOrdem()
{
    static const std::vector<Grupo2019> ordem{Grupo2019::Contabil,      Grupo2019::Financeiro,
                                              Grupo2019::Obras,         Grupo2019::RestosAPagar,
                                              Grupo2019::AtosJuridicos, Grupo2019::Adjudicacoes};
    return ordem;
}

// Cargo.txt comes first in the 2019 order but belongs to no group, so listaDoGrupo does not return
// it and its item is supplied separately. The suffix makes it a disabled item.
QString itemCargo2019()
{
    return QStringLiteral("CARGO.TXT (FOLHA PAGTO)");
}

// Names 65 of the 66 catalogue files; the one left out is TermoCont.txt, whose 2013 item is
// Nenhum. The 13 names with a suffix are the 13 rows marked Desabilitado in the catalogue, nine
// with (FOLHA PAGTO) and four with (VETADO), so a change of that mark has to be made in both
// places. The sequence is set by hand and not strictly alphabetical: AREA stands before ADCONT,
// and ITEMLIC before INDPROG.
const QStringList &listaArquivos2013()
{
    static const QStringList lista{QStringLiteral("AREA.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("ADCONT.TXT"),
                                   QStringLiteral("ADCONV.TXT"),
                                   QStringLiteral("ALTORC.TXT"),
                                   QStringLiteral("APREVREC.TXT"),
                                   QStringLiteral("BENEFPEN.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("BILHETE.TXT"),
                                   QStringLiteral("BOLSA.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("CARGO.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("CERTADITIVO.TXT"),
                                   QStringLiteral("CERTCONT.TXT"),
                                   QStringLiteral("CONCILIA.TXT"),
                                   QStringLiteral("CONCURSO.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("CONTACONT.TXT"),
                                   QStringLiteral("CONTRATAMDO.TXT"),
                                   QStringLiteral("CONTRATO.TXT"),
                                   QStringLiteral("CONVENIO.TXT"),
                                   QStringLiteral("CONVLICT.TXT"),
                                   QStringLiteral("COTACAO.TXT"),
                                   QStringLiteral("CPARTLIC.TXT"),
                                   QStringLiteral("DIARIA.TXT"),
                                   QStringLiteral("DISPENSA.TXT"),
                                   QStringLiteral("DIVFUNDA.TXT"),
                                   QStringLiteral("DOCDIVER.TXT"),
                                   QStringLiteral("DOTACAO.TXT"),
                                   QStringLiteral("EMPENHO.TXT"),
                                   QStringLiteral("ESPDESP.TXT"),
                                   QStringLiteral("ESPREC.TXT"),
                                   QStringLiteral("ESTOREMP.TXT"),
                                   QStringLiteral("FISCAL.TXT"),
                                   QStringLiteral("FOLHAPGT.TXT"),
                                   QStringLiteral("FONTE.TXT"),
                                   QStringLiteral("ITEMLIC.TXT"),
                                   QStringLiteral("INDPROG.TXT"),
                                   QStringLiteral("LICITACA.TXT"),
                                   QStringLiteral("LIQEMP.TXT"),
                                   QStringLiteral("MAOOBRA.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("MOVCONTA.TXT"),
                                   QStringLiteral("MOVDIVID.TXT"),
                                   QStringLiteral("NOTAFISCAL.TXT"),
                                   QStringLiteral("OBRACONTRATO.TXT (VETADO)"),
                                   QStringLiteral("OBRAFIS.TXT (VETADO)"),
                                   QStringLiteral("OBRAMED.TXT (VETADO)"),
                                   QStringLiteral("OBRA.TXT (VETADO)"),
                                   QStringLiteral("ORGAO.TXT"),
                                   QStringLiteral("PAGEMP.TXT"),
                                   QStringLiteral("PARTCONV.TXT"),
                                   QStringLiteral("PARTLIC.TXT"),
                                   QStringLiteral("PESSOAL.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("PREVREC.TXT"),
                                   QStringLiteral("PROCESSO.TXT"),
                                   QStringLiteral("PROGRAMAPPA.TXT"),
                                   QStringLiteral("PROGRAMA.TXT"),
                                   QStringLiteral("PROJATV.TXT"),
                                   QStringLiteral("PRORROGPARC.TXT"),
                                   QStringLiteral("PROVAPO.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("PUBLIC.TXT"),
                                   QStringLiteral("RECLANC.TXT"),
                                   QStringLiteral("REGULARIZA.TXT"),
                                   QStringLiteral("RESCONC.TXT (FOLHA PAGTO)"),
                                   QStringLiteral("RESCONT.TXT"),
                                   QStringLiteral("RESTOSAP.TXT"),
                                   QStringLiteral("RETENCAO.TXT"),
                                   QStringLiteral("TERMOPARC.TXT"),
                                   QStringLiteral("UNIDORCA.TXT")};
    return lista;
}

// The state of an item is read from its text alone, not from the catalogue. The suffix has to be
// the very end of the text: "OBRA.TXT (VETADO)" is disabled, while a trailing space or a different
// wording would make the item count as enabled. A bare name such as "CARGO.TXT" is therefore not
// reported as disabled.
bool itemDesabilitado(QStringView item)
{
    const QString m = Maiusculas(item);
    return m.endsWith(u"(VETADO)") || m.endsWith(u"(FOLHA PAGTO)");
}

// Wraps the month item unchanged: "03 - Março" gives "MENSAL (03 - Março)". The item is not
// checked, so an empty one gives "MENSAL ()". Because the folder name contains the item's text,
// rewording an entry of itensMes changes the folder name too.
QString pastaDoMes(QStringView itemMes)
{
    return QStringLiteral("MENSAL (") + itemMes.toString() + u')';
}

// The entry at index i is month i + 1, so index 0 is January and index 11 December. The 13th
// entry, at index 12, is not a calendar month, so code that turns an index or the leading two
// digits into a month has to treat it apart.
const QStringList &itensMes()
{
    static const QStringList itens{QStringLiteral("01 - Janeiro"),
                                   QStringLiteral("02 - Fevereiro"),
                                   QStringLiteral("03 - Março"),
                                   QStringLiteral("04 - Abril"),
                                   QStringLiteral("05 - Maio"),
                                   QStringLiteral("06 - Junho"),
                                   QStringLiteral("07 - Julho"),
                                   QStringLiteral("08 - Agosto"),
                                   QStringLiteral("09 - Setembro"),
                                   QStringLiteral("10 - Outubro"),
                                   QStringLiteral("11 - Novembro"),
                                   QStringLiteral("12 - Dezembro"),
                                   QStringLiteral("13 - Até o mês finalizado")};
    return itens;
}

} // namespace kvo::filegen
