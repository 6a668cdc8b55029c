#!/usr/bin/env python3
"""Writes an .xls workbook for the court code-table tests.

Usage: make_workbook.py OUTPUT.xls < description.json

The description is a list of sheets; each sheet is an object with a "name"
and "rows", a list of rows (row 1 first), each a list of cells. A cell is
null (left empty), a string, or a number (written as a numeric cell).
"""
import json
import sys

import xlwt


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    sheets = json.load(sys.stdin)
    book = xlwt.Workbook(encoding="utf-8")
    for sheet in sheets:
        ws = book.add_sheet(sheet["name"])
        for r, row in enumerate(sheet["rows"]):
            for c, cell in enumerate(row):
                if cell is None:
                    continue
                ws.write(r, c, cell)
    book.save(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
