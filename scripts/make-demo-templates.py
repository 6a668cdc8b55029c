#!/usr/bin/env python3
"""Writes blank court templates for the demo installation's code-table folder.

Usage: make-demo-templates.py MORVIX_FOLDER

The court delivers its templates through the auxiliary-tables program; the
demo has none, so every template the annex catalogues name gets a blank file
of its kind, titled with its model and description: a workbook for .xlsx and
.xls, a document for .docx and .doc (rich text, which word processors open
under that name). Files already there are left as they are.
"""
import os
import re
import sys
import zipfile
from xml.sax.saxutils import escape

import xlwt

# The list of a catalogue and the folder of its templates.
PASTAS = {
    "itens277_2019": "qz/Delib_277_2019",
    "itens277_2018": "qz/Delib_277_2018",
    "itens277_2017": "qz/Delib_277_2017",
    "itens200": "qz",
    "itens285_2018": "qz/Delib_285_2018",  # the 2020 edition reads these too
    "itens285_2021": "qz/Delib_285_2021",
}

ITEM = re.compile(r'\{u"((?:[^"\\]|\\.)*)"_s,\s*u"((?:[^"\\]|\\.)*)"_s,\s*\d+,\s*Acao::(\w+),\s*u"([^"]*)"_s')


PAR = re.compile(r'\{(\d+),\s*u"([^"]+)"_s\}')


def itens(fonte):
    texto = open(fonte, encoding="utf-8").read()
    partes = re.split(r"const std::vector<ItemCatalogo> &(\w+)\(\)", texto)
    titulos = {}
    for nome, corpo in zip(partes[1::2], partes[2::2]):
        achados = list(ITEM.finditer(corpo))
        titulos[nome] = [m.group(1) + " - " + m.group(2) for m in achados]
        for m in achados:
            if nome in PASTAS and m.group(4):
                yield PASTAS[nome], m.group(4), m.group(1) + " - " + m.group(2)
        # The 2018 tab lists the "2021" items with templates of its own.
        if nome == "itens277_2018":
            for m in PAR.finditer(corpo):
                yield PASTAS[nome], m.group(2), titulos["itens277_2019"][int(m.group(1))]


def xlsx(caminho, titulo):
    tipos = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" '
             'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" '
             'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
             '</Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
            'officeDocument" Target="xl/workbook.xml"/></Relationships>')
    livro = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
             'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
             '<sheets><sheet name="Modelo" sheetId="1" r:id="rId1"/></sheets></workbook>')
    livro_rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                  '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                  '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                  'relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    folha = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             '<row r="1"><c r="A1" t="inlineStr"><is><t>%s</t></is></c></row></sheetData></worksheet>'
             % escape(titulo))
    with zipfile.ZipFile(caminho, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", tipos)
        z.writestr("_rels/.rels", rels)
        z.writestr("xl/workbook.xml", livro)
        z.writestr("xl/_rels/workbook.xml.rels", livro_rels)
        z.writestr("xl/worksheets/sheet1.xml", folha)


def docx(caminho, titulo):
    tipos = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" '
             'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
             '</Types>')
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
            'officeDocument" Target="word/document.xml"/></Relationships>')
    documento = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                 '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                 '<w:p><w:r><w:t>%s</w:t></w:r></w:p></w:body></w:document>' % escape(titulo))
    with zipfile.ZipFile(caminho, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", tipos)
        z.writestr("_rels/.rels", rels)
        z.writestr("word/document.xml", documento)


def xls(caminho, titulo):
    livro = xlwt.Workbook(encoding="utf-8")
    livro.add_sheet("Modelo").write(0, 0, titulo)
    livro.save(caminho)


def rtf(caminho, titulo):
    texto = "".join(c if ord(c) < 128 else "\\u%d?" % ord(c) for c in titulo)
    with open(caminho, "w", encoding="ascii") as f:
        f.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 %s\\par}" % texto)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    fonte = os.path.join(raiz, "courtreports", "CatalogoItens.cpp")
    for pasta, arquivo, titulo in itens(fonte):
        destino = os.path.join(sys.argv[1], pasta)
        os.makedirs(destino, exist_ok=True)
        caminho = os.path.join(destino, arquivo)
        if os.path.exists(caminho):
            continue
        extensao = arquivo.lower().rsplit(".", 1)[-1]
        {"xlsx": xlsx, "docx": docx, "xls": xls, "doc": rtf}[extensao](caminho, titulo)


if __name__ == "__main__":
    main()
