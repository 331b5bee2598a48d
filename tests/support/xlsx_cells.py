"""Prints every cell of a workbook's first sheet that holds a value, as a spreadsheet reads it.

One JSON object: address -> {"type": "n" (a number) or "s" (text) or another openpyxl data type,
"value": the stored value, "format": the cell's number format}. Used by the tests to read the
workbooks the program writes with a reader other than its own.
"""

import json
import sys

import openpyxl


def main(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            cells[cell.coordinate] = {"type": cell.data_type, "value": cell.value, "format": cell.number_format}
    json.dump(cells, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
