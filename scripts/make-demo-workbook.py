#!/usr/bin/env python3
"""Writes the demo installation's court code-table workbook (.xls).

Usage: make-demo-workbook.py OUTPUT.xls

Four sheets, as the office fills them from the court's site for exercise
2026 (with a few rows of 2025 left from the year before, and the same codes for the
demo's exercise 2018): 1 revenue
specifications, 2 expense specifications, 3 resource sources, 4 the court's
chart of accounts. The codes the demo database relates to (CONPLA_KVO
CODIGO_KVO, RECDIS COD_KVO, DESDIS codes, FONCODIGO FONCODIGOKVO) are all
present, beside others no local code uses. One chart code of the database
(9.9.9.9.9.99.99) is left out on purpose: the relationship editor shows it
as invalid.
"""
import sys

import xlwt

ANO = 2026
ANO_ANTERIOR = 2018

# Revenue specifications: code, description, entry type (0 synthetic, 1 analytic).
RECEITA = [
    ("1.0.0.0.00.0.0.00", "RECEITAS CORRENTES", 0),
    ("1.1.0.0.00.0.0.00", "IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIA", 0),
    ("1.1.1.0.00.0.0.00", "IMPOSTOS", 0),
    ("1.1.1.2.00.0.0.00", "IMPOSTOS SOBRE O PATRIMÔNIO", 0),
    ("1.1.1.2.50.0.0.00", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA - IPTU", 0),
    ("1.1.1.2.50.0.1.00", "IPTU - PRINCIPAL", 1),
    ("1.1.1.2.50.0.2.00", "IPTU - MULTAS E JUROS", 1),
    ("1.1.1.2.50.0.3.00", "IPTU - DÍVIDA ATIVA", 1),
    ("1.1.1.2.53.0.0.00", "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS DE BENS IMÓVEIS - ITBI", 0),
    ("1.1.1.2.53.0.1.00", "ITBI - PRINCIPAL", 1),
    ("1.1.1.4.00.0.0.00", "IMPOSTOS SOBRE A PRODUÇÃO, CIRCULAÇÃO DE MERCADORIAS E SERVIÇOS", 0),
    ("1.1.1.4.51.0.0.00", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA - ISSQN", 0),
    ("1.1.1.4.51.1.1.00", "ISSQN - PRINCIPAL", 1),
    ("1.1.1.4.51.1.2.00", "ISSQN - MULTAS E JUROS", 1),
    ("1.1.2.0.00.0.0.00", "TAXAS", 0),
    ("1.1.2.1.01.0.1.00", "TAXA DE FISCALIZAÇÃO DE ESTABELECIMENTOS - PRINCIPAL", 1),
    ("1.3.0.0.00.0.0.00", "RECEITA PATRIMONIAL", 0),
    ("1.3.2.0.00.0.0.00", "VALORES MOBILIÁRIOS", 0),
    ("1.3.2.1.00.1.1.00", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS - PRINCIPAL", 1),
    ("1.7.0.0.00.0.0.00", "TRANSFERÊNCIAS CORRENTES", 0),
    ("1.7.1.0.00.0.0.00", "TRANSFERÊNCIAS DA UNIÃO E DE SUAS ENTIDADES", 0),
    ("1.7.1.1.51.1.1.00", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS - COTA MENSAL", 1),
    ("1.7.1.1.52.0.1.00", "COTA-PARTE DO IMPOSTO SOBRE A PROPRIEDADE TERRITORIAL RURAL", 1),
    ("1.7.1.3.50.0.1.00", "TRANSFERÊNCIAS DO SUS - BLOCO DE MANUTENÇÃO - ATENÇÃO PRIMÁRIA", 1),
    ("1.7.2.0.00.0.0.00", "TRANSFERÊNCIAS DOS ESTADOS E DE SUAS ENTIDADES", 0),
    ("1.7.2.1.50.0.1.00", "COTA-PARTE DO ICMS - PRINCIPAL", 1),
    ("1.7.2.1.51.0.1.00", "COTA-PARTE DO IPVA - PRINCIPAL", 1),
    ("1.7.5.0.00.0.0.00", "TRANSFERÊNCIAS DE OUTRAS INSTITUIÇÕES PÚBLICAS", 0),
    ("1.7.5.1.50.0.1.00", "TRANSFERÊNCIAS DO FUNDEB - PRINCIPAL", 1),
    ("2.0.0.0.00.0.0.00", "RECEITAS DE CAPITAL", 0),
    ("2.4.1.8.10.1.1.00", "TRANSFERÊNCIAS DE CONVÊNIOS DA UNIÃO PARA OBRAS - PRINCIPAL", 1),
    ("9.0.0.0.00.0.0.00", "DEDUÇÕES DA RECEITA", 0),
    ("9.1.7.1.1.51.1.00", "DEDUÇÃO DA COTA-PARTE DO FPM PARA FORMAÇÃO DO FUNDEB", 1),
    ("9.1.7.2.1.50.0.00", "DEDUÇÃO DA COTA-PARTE DO ICMS PARA FORMAÇÃO DO FUNDEB", 1),
]

RECEITA_2025 = [
    ("1.1.1.2.50.0.1.00", "IPTU - PRINCIPAL", 1),
    ("1.1.1.4.51.1.1.00", "ISSQN - PRINCIPAL", 1),
    ("1.7.1.1.51.1.1.00", "COTA-PARTE DO FPM - COTA MENSAL", 1),
]

DESPESA = [
    ("3.0.00.00.00", "DESPESAS CORRENTES", 0),
    ("3.1.00.00.00", "PESSOAL E ENCARGOS SOCIAIS", 0),
    ("3.1.90.00.00", "APLICAÇÕES DIRETAS", 0),
    ("3.1.90.04.00", "CONTRATAÇÃO POR TEMPO DETERMINADO", 1),
    ("3.1.90.11.00", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", 1),
    ("3.1.90.13.00", "OBRIGAÇÕES PATRONAIS", 1),
    ("3.1.91.13.00", "OBRIGAÇÕES PATRONAIS - OPERAÇÕES INTRAORÇAMENTÁRIAS", 1),
    ("3.2.00.00.00", "JUROS E ENCARGOS DA DÍVIDA", 0),
    ("3.2.90.21.00", "JUROS SOBRE A DÍVIDA POR CONTRATO", 1),
    ("3.3.00.00.00", "OUTRAS DESPESAS CORRENTES", 0),
    ("3.3.50.43.00", "SUBVENÇÕES SOCIAIS", 1),
    ("3.3.90.00.00", "APLICAÇÕES DIRETAS", 0),
    ("3.3.90.08.00", "OUTROS BENEFÍCIOS ASSISTENCIAIS DO SERVIDOR E DO MILITAR", 1),
    ("3.3.90.14.00", "DIÁRIAS - CIVIL", 1),
    ("3.3.90.30.00", "MATERIAL DE CONSUMO", 1),
    ("3.3.90.32.00", "MATERIAL, BEM OU SERVIÇO PARA DISTRIBUIÇÃO GRATUITA", 1),
    ("3.3.90.36.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA", 1),
    ("3.3.90.39.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", 1),
    ("3.3.90.40.00", "SERVIÇOS DE TECNOLOGIA DA INFORMAÇÃO E COMUNICAÇÃO - PESSOA JURÍDICA", 1),
    ("3.3.90.47.00", "OBRIGAÇÕES TRIBUTÁRIAS E CONTRIBUTIVAS", 1),
    ("3.3.90.93.00", "INDENIZAÇÕES E RESTITUIÇÕES", 1),
    ("4.0.00.00.00", "DESPESAS DE CAPITAL", 0),
    ("4.4.00.00.00", "INVESTIMENTOS", 0),
    ("4.4.90.00.00", "APLICAÇÕES DIRETAS", 0),
    ("4.4.90.51.00", "OBRAS E INSTALAÇÕES", 1),
    ("4.4.90.52.00", "EQUIPAMENTOS E MATERIAL PERMANENTE", 1),
    ("4.4.90.61.00", "AQUISIÇÃO DE IMÓVEIS", 1),
    ("4.6.00.00.00", "AMORTIZAÇÃO DA DÍVIDA", 0),
    ("4.6.90.71.00", "PRINCIPAL DA DÍVIDA CONTRATUAL RESGATADO", 1),
    ("9.0.00.00.00", "RESERVA DE CONTINGÊNCIA", 0),
    ("9.9.99.99.00", "RESERVA DE CONTINGÊNCIA", 1),
]

# Resource sources; the court's site gives the codes as numbers, and so they
# land in the sheet.
FONTE = [
    (15000000, "RECURSOS NÃO VINCULADOS DE IMPOSTOS"),
    (15001001, "RECURSOS NÃO VINCULADOS DE IMPOSTOS - EDUCAÇÃO (MÍNIMO 25%)"),
    (15001002, "RECURSOS NÃO VINCULADOS DE IMPOSTOS - SAÚDE (MÍNIMO 15%)"),
    (15010000, "OUTROS RECURSOS NÃO VINCULADOS"),
    (15400000, "TRANSFERÊNCIAS DO FUNDEB - IMPOSTOS E TRANSFERÊNCIAS DE IMPOSTOS"),
    (15410000, "TRANSFERÊNCIAS DO FUNDEB - COMPLEMENTAÇÃO DA UNIÃO - VAAF"),
    (15500000, "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO"),
    (15520000, "TRANSFERÊNCIAS DO FNDE REFERENTES AO PROGRAMA NACIONAL DE ALIMENTAÇÃO ESCOLAR"),
    (16000000, "TRANSFERÊNCIAS FUNDO A FUNDO DO SUS - MANUTENÇÃO DAS AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"),
    (16010000, "TRANSFERÊNCIAS FUNDO A FUNDO DO SUS - ESTRUTURAÇÃO DA REDE DE SERVIÇOS PÚBLICOS DE SAÚDE"),
    (16600000, "TRANSFERÊNCIA DE RECURSOS DO FUNDO NACIONAL DE ASSISTÊNCIA SOCIAL"),
    (17000000, "OUTRAS TRANSFERÊNCIAS DE CONVÊNIOS OU INSTRUMENTOS CONGÊNERES DA UNIÃO"),
    (17040000, "TRANSFERÊNCIAS DA UNIÃO REFERENTES A ROYALTIES DO PETRÓLEO E GÁS NATURAL"),
    (17500000, "RECURSOS DA CONTRIBUIÇÃO DE INTERVENÇÃO NO DOMÍNIO ECONÔMICO - CIDE"),
    (18000000, "RECURSOS VINCULADOS AO RPPS - FUNDO EM CAPITALIZAÇÃO"),
]

# Chart of accounts: code, title, attribute, detail codes, detail
# description, type. The detail column holds the current-account detail
# codes as the court prints them ("01.02": two details; "07": tax retention).
F, P, C = 1, 2, 0  # financial, permanent, control
BANCO = ("01.02", "CONTA BANCÁRIA / FONTE DE RECURSOS")
FONTE_REC = ("02", "FONTE DE RECURSOS")
RETENCAO = ("07", "CÓDIGO DA RETENÇÃO")
NADA = ("", "")
PLANO = [
    ("1.0.0.0.0.00.00", "ATIVO", F, NADA, 0),
    ("1.1.0.0.0.00.00", "ATIVO CIRCULANTE", F, NADA, 0),
    ("1.1.1.0.0.00.00", "CAIXA E EQUIVALENTES DE CAIXA", F, NADA, 0),
    ("1.1.1.1.0.00.00", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL", F, NADA, 0),
    ("1.1.1.1.1.00.00", "CAIXA E EQUIVALENTES DE CAIXA EM MOEDA NACIONAL - CONSOLIDAÇÃO", F, NADA, 0),
    ("1.1.1.1.1.01.00", "CAIXA", F, NADA, 0),
    ("1.1.1.1.1.01.01", "CAIXA - TESOURARIA", F, FONTE_REC, 1),
    ("1.1.1.1.1.06.00", "BANCOS CONTA MOVIMENTO - DEMAIS CONTAS", F, NADA, 0),
    ("1.1.1.1.1.06.01", "BANCOS CONTA MOVIMENTO - DEMAIS CONTAS", F, BANCO, 1),
    ("1.1.1.1.1.06.01", "BANCOS CONTA MOVIMENTO - DEMAIS CONTAS - RECURSOS VINCULADOS", F, BANCO, 1),
    ("1.1.1.1.1.50.00", "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA", F, NADA, 0),
    ("1.1.1.1.1.50.01", "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA - RENDA FIXA", F, BANCO, 1),
    ("1.1.2.0.0.00.00", "CRÉDITOS A CURTO PRAZO", F, NADA, 0),
    ("1.1.2.1.1.01.01", "CRÉDITOS TRIBUTÁRIOS A RECEBER - IPTU", P, NADA, 1),
    ("1.2.0.0.0.00.00", "ATIVO NÃO CIRCULANTE", P, NADA, 0),
    ("1.2.3.0.0.00.00", "IMOBILIZADO", P, NADA, 0),
    ("1.2.3.1.1.01.00", "MÁQUINAS, APARELHOS, EQUIPAMENTOS E FERRAMENTAS", P, NADA, 0),
    ("1.2.3.1.1.01.01", "APARELHOS E EQUIPAMENTOS DE COMUNICAÇÃO", P, NADA, 1),
    ("1.2.3.1.1.01.02", "VEÍCULOS DE TRAÇÃO MECÂNICA", P, NADA, 1),
    ("1.2.3.2.1.01.00", "BENS IMÓVEIS EM ANDAMENTO", P, NADA, 0),
    ("1.2.3.2.1.01.01", "OBRAS EM ANDAMENTO", P, NADA, 1),
    ("2.0.0.0.0.00.00", "PASSIVO E PATRIMÔNIO LÍQUIDO", F, NADA, 0),
    ("2.1.0.0.0.00.00", "PASSIVO CIRCULANTE", F, NADA, 0),
    ("2.1.1.1.1.01.00", "PESSOAL A PAGAR", F, NADA, 0),
    ("2.1.1.1.1.01.01", "SALÁRIOS, REMUNERAÇÕES E BENEFÍCIOS", F, FONTE_REC, 1),
    ("2.1.3.1.1.01.00", "FORNECEDORES E CONTAS A PAGAR NACIONAIS A CURTO PRAZO", F, NADA, 0),
    ("2.1.3.1.1.01.01", "FORNECEDORES NACIONAIS", F, FONTE_REC, 1),
    ("2.1.8.8.1.01.00", "VALORES RESTITUÍVEIS - CONSIGNAÇÕES", F, NADA, 0),
    ("2.1.8.8.1.01.01", "CONTRIBUIÇÃO AO RGPS", F, RETENCAO, 1),
    ("2.1.8.8.1.01.02", "IMPOSTO SOBRE A RENDA RETIDO NA FONTE - IRRF", F, RETENCAO, 1),
    ("2.1.8.8.1.01.03", "ISS RETIDO NA FONTE", F, RETENCAO, 1),
    ("2.3.0.0.0.00.00", "PATRIMÔNIO LÍQUIDO", P, NADA, 0),
    ("2.3.7.1.1.01.01", "SUPERÁVITS OU DÉFICITS DO EXERCÍCIO", P, NADA, 1),
    ("3.0.0.0.0.00.00", "VARIAÇÃO PATRIMONIAL DIMINUTIVA", P, NADA, 0),
    ("3.1.1.1.1.01.01", "VENCIMENTOS E SALÁRIOS", P, NADA, 1),
    ("3.3.1.1.1.01.01", "CONSUMO DE MATERIAL", P, NADA, 1),
    ("3.3.2.2.1.01.01", "DIÁRIAS", P, NADA, 1),
    ("3.3.2.3.1.01.01", "SERVIÇOS TERCEIROS - PESSOA JURÍDICA", P, NADA, 1),
    ("3.5.1.1.2.02.01", "TRANSFERÊNCIAS CONCEDIDAS PARA A EXECUÇÃO ORÇAMENTÁRIA - DUODÉCIMO", P, NADA, 1),
    ("4.0.0.0.0.00.00", "VARIAÇÃO PATRIMONIAL AUMENTATIVA", P, NADA, 0),
    ("4.1.1.2.1.01.01", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", P, NADA, 1),
    ("4.1.1.2.1.02.01", "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS DE BENS IMÓVEIS", P, NADA, 1),
    ("4.1.1.3.1.01.01", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA", P, NADA, 1),
    ("4.4.5.2.1.01.01", "REMUNERAÇÃO DE DEPÓSITOS BANCÁRIOS", P, NADA, 1),
    ("4.5.1.1.2.02.01", "TRANSFERÊNCIAS RECEBIDAS PARA A EXECUÇÃO ORÇAMENTÁRIA - DUODÉCIMO", P, NADA, 1),
    ("4.5.2.1.3.01.01", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", P, NADA, 1),
    ("4.5.2.1.3.02.01", "TRANSFERÊNCIAS DO SUS - ATENÇÃO PRIMÁRIA", P, NADA, 1),
    ("4.5.2.2.3.01.01", "COTA-PARTE DO ICMS", P, NADA, 1),
    ("5.0.0.0.0.00.00", "CONTROLES DA APROVAÇÃO DO PLANEJAMENTO E ORÇAMENTO", C, NADA, 0),
    ("5.2.1.1.1.01.00", "PREVISÃO INICIAL DA RECEITA BRUTA", C, FONTE_REC, 1),
    ("5.2.2.1.1.01.00", "DOTAÇÃO INICIAL", C, FONTE_REC, 1),
    ("5.2.2.1.2.01.00", "CRÉDITOS ADICIONAIS - SUPLEMENTARES", C, FONTE_REC, 1),
    ("6.0.0.0.0.00.00", "CONTROLES DA EXECUÇÃO DO PLANEJAMENTO E ORÇAMENTO", C, NADA, 0),
    ("6.2.1.1.1.00.00", "RECEITA A REALIZAR", C, FONTE_REC, 1),
    ("6.2.1.2.1.00.00", "RECEITA REALIZADA", C, FONTE_REC, 1),
    ("6.2.2.1.1.00.00", "CRÉDITO DISPONÍVEL", C, FONTE_REC, 1),
    ("6.2.2.1.3.01.00", "CRÉDITO EMPENHADO A LIQUIDAR", C, FONTE_REC, 1),
    ("6.2.2.1.3.03.00", "CRÉDITO EMPENHADO LIQUIDADO A PAGAR", C, FONTE_REC, 1),
    ("6.2.2.1.3.04.00", "CRÉDITO EMPENHADO LIQUIDADO PAGO", C, FONTE_REC, 1),
    ("7.0.0.0.0.00.00", "CONTROLES DEVEDORES", C, NADA, 0),
    ("7.2.1.1.1.01.00", "CONTROLE DA DISPONIBILIDADE DE RECURSOS", C, FONTE_REC, 1),
    ("8.0.0.0.0.00.00", "CONTROLES CREDORES", C, NADA, 0),
    ("8.2.1.1.1.01.00", "DISPONIBILIDADE POR DESTINAÇÃO DE RECURSOS", C, FONTE_REC, 1),
]

PLANO_2025 = [
    ("1.1.1.1.1.01.01", "CAIXA - TESOURARIA", F, FONTE_REC, 1),
    ("1.1.1.1.1.06.01", "BANCOS CONTA MOVIMENTO - DEMAIS CONTAS", F, BANCO, 1),
    ("2.1.8.8.1.01.01", "CONTRIBUIÇÃO AO RGPS", F, RETENCAO, 1),
]


def sheet(book, name, header, rows):
    ws = book.add_sheet(name)
    bold = xlwt.easyxf("font: bold on")
    for c, title in enumerate(header):
        ws.write(0, c, title, bold)
    for r, row in enumerate(rows, start=1):
        for c, cell in enumerate(row):
            if cell is not None and cell != "":
                ws.write(r, c, cell)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    book = xlwt.Workbook(encoding="utf-8")
    espec = ["ANO", "CODIGO", "DESCRICAO", "TIPO"]
    # The demo's earlier exercise (2018, the 2013 layout) finds the same codes.
    sheet(book, "Receita", espec,
          [(a, c, d, t) for a in (ANO, ANO_ANTERIOR) for c, d, t in RECEITA]
          + [(ANO - 1, c, d, t) for c, d, t in RECEITA_2025])
    sheet(book, "Despesa", espec, [(a, c, d, t) for a in (ANO, ANO_ANTERIOR) for c, d, t in DESPESA])
    sheet(book, "Fonte de Recurso", ["ANO", "CODIGO", "DESCRICAO"],
          [(a, c, d) for a in (ANO, ANO_ANTERIOR) for c, d in FONTE])
    plano = []
    for ano, contas in ((ANO, PLANO), (ANO - 1, PLANO_2025), (ANO_ANTERIOR, PLANO)):
        for seq, (codigo, titulo, atrib, (detalhe, descr), tipo) in enumerate(contas, start=1):
            plano.append((ano, codigo, titulo, seq, atrib, detalhe, descr, tipo))
    sheet(book, "Plano de Contas",
          ["ANO", "CODIGO", "DESCRICAO", "SEQ", "ATRIB", "CONTA CORRENTE", "DESCRICAO CONTA CORRENTE", "TIPO"],
          plano)
    book.save(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
