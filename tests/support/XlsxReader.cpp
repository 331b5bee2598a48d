/*
 * Reads workbooks back for checks in two independent ways: regular expressions over the XML parts
 * that unzip prints, and a Python script whose JSON output is turned into cells. On the first way,
 * a cell's text is put together from the sheet, the shared strings and the number formats of the
 * styles. Nothing is cached, so each part asked for starts a new unzip process. The patterns
 * expect a fixed attribute order and no white space between tags, so they suit a writer with that
 * layout, not any workbook.
 */
#include "tests/support/XlsxReader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

// The ampersand goes last: "&amp;lt;" must become "&lt;", and replacing it first would turn that
// into "<".
QString Unescaped(QString text) {
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return text.replace("&amp;", "&");
}

QString FirstSheet(const QString& xlsx) { return XlsxMember(xlsx, "xl/worksheets/sheet1.xml"); }

// The number format of each cell style, in style order (a cell's s attribute): the workbook's own
// formats and the built-in ones the writer uses.
QStringList StyleFormats(const QString& xlsx) {
    const QString styles = XlsxMember(xlsx, "xl/styles.xml");
    std::map<int, QString> codes = {{0, "General"}, {1, "0"}, {2, "0.00"}};
    static const QRegularExpression numFmt("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\"");
    // The workbook's own formats are added to the built-in ones and replace any with the same id.
    for (const auto& m : numFmt.globalMatch(styles)) codes[m.captured(1).toInt()] = Unescaped(m.captured(2));
    QStringList formats;
    // Limited to cellXfs because cellStyleXfs holds xf elements as well, and these would shift the
    // positions that a cell's s attribute counts.
    const qsizetype begin = styles.indexOf("<cellXfs"), end = styles.indexOf("</cellXfs>");
    static const QRegularExpression xf("<xf numFmtId=\"(\\d+)\"");
    for (const auto& m : xf.globalMatch(styles.mid(begin, end - begin)))
        formats << (codes.count(m.captured(1).toInt()) ? codes[m.captured(1).toInt()] : "<unknown format>");
    return formats;
}

}  // namespace

// Handles quoted text, 0 with optional decimals, and a second section for negative numbers; other
// characters are copied as they are. With the format 0.00;"-"0.00 the value -2.5 takes the second
// section, loses its sign, and comes out as the quoted "-" followed by 2.50.
QString XlsxShownNumber(const QString& raw, const QString& format) {
    if (format == "General") return raw;
    const QStringList sections = format.split(';');
    double value = raw.toDouble();
    QString section = sections[0];
    if (value < 0 && sections.size() > 1) {
        section = sections[1];
        // The second section supplies its own sign, so the number must not bring another. With a
        // single section the value stays negative and prints its minus itself.
        value = -value;
    }
    QString out;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section[i] == '"') {
            qsizetype close = section.indexOf('"', i + 1);
            // A quote that is never closed runs to the end of the section.
            if (close < 0) close = section.size();
            out += section.mid(i + 1, close - i - 1);
            i = close;
        } else if (section[i] == '0') {
            int decimals = 0;
            if (section.mid(i + 1, 1) == ".")
                while (section.mid(i + 2 + decimals, 1) == "0") ++decimals;
            out += QString::number(value, 'f', decimals);
            // Skips the point and the decimals just printed; for 0.00 that is three characters,
            // and the loop steps over the first 0 itself.
            i += decimals > 0 ? decimals + 1 : 0;
        } else {
            out += section[i];
        }
    }
    return out;
}

namespace {

// The text of one <c> element's attributes and content.
QString CellValue(const QString& attributes, const QString& content, const QStringList& strings,
                  const QStringList& formats) {
    // A cell without a t attribute is a number, which is the default type in the format.
    const QString kind = QRegularExpression(" t=\"(\\w+)\"").match(attributes).captured(1);
    if (kind.isEmpty() || kind == "n") {
        const QString raw = QRegularExpression("^<v>([^<]*)</v>$").match(content).captured(1);
        // A missing s attribute converts to 0, the first style; a style beyond the list falls back
        // to General.
        const int style = QRegularExpression(" s=\"(\\d+)\"").match(attributes).captured(1).toInt();
        return XlsxShownNumber(raw, formats.value(style, "General"));
    }
    // Other types come back as a marker such as <b>, so a test comparing texts shows the
    // unexpected type.
    if (kind != "s") return "<" + kind + ">";
    static const QRegularExpression value("^<v>(\\d+)</v>$");
    return strings.value(value.match(content).captured(1).toInt(), "<bad index>");
}

}  // namespace

QString XlsxMember(const QString& xlsx, const QString& name) {
    QProcess proc;
    proc.start("unzip", {"-p", xlsx, name});
    // A missing part, a time-out and a failed start all give an empty text, which the callers see
    // as a part without matches.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

QStringList XlsxSharedStrings(const QString& xlsx) {
    QStringList out;
    // Cells refer to these strings by position, so each entry must be a single plain t element;
    // one made of formatted runs would not match and would move the later ones.
    static const QRegularExpression item("<si><t[^>]*>([^<]*)</t></si>");
    for (const auto& m : item.globalMatch(XlsxMember(xlsx, "xl/sharedStrings.xml")))
        out << Unescaped(m.captured(1));
    return out;
}

QString XlsxSheetCellText(const QString& xlsx, const QString& ref) {
    // The attributes are matched lazily so that the slash of a self-closed cell ends the match
    // there, instead of running on to the closing tag of a later cell.
    const QRegularExpression cell("<c r=\"" + ref + "\"([^>]*?)(?:/>|>(.*?)</c>)");
    const auto m = cell.match(FirstSheet(xlsx));
    if (!m.hasMatch()) return "<none>";
    // One call unpacks three parts; XlsxSheetCells does so once for all cells.
    return CellValue(m.captured(1), m.captured(2), XlsxSharedStrings(xlsx), StyleFormats(xlsx));
}

std::map<QString, QString> XlsxSheetCells(const QString& xlsx) {
    std::map<QString, QString> out;
    const QStringList strings = XlsxSharedStrings(xlsx);
    const QStringList formats = StyleFormats(xlsx);
    // Cells without content (blank cells that carry only a look) hold no value.
    static const QRegularExpression cell("<c r=\"([A-Z]+\\d+)\"([^>/]*)>(.*?)</c>");
    // The attribute pattern excludes the slash, which keeps a self-closed cell from taking the
    // content of the next one.
    for (const auto& m : cell.globalMatch(FirstSheet(xlsx)))
        out[m.captured(1)] = CellValue(m.captured(2), m.captured(3), strings, formats);
    return out;
}

// Gives the stored values, not the shown ones. Text cells are left out because their v element
// holds a string index, which would pass for a number.
std::map<QString, double> XlsxSheetNumbers(const QString& xlsx) {
    std::map<QString, double> out;
    static const QRegularExpression cell("<c r=\"([A-Z]+\\d+)\"([^>/]*)><v>([^<]*)</v></c>");
    for (const auto& m : cell.globalMatch(FirstSheet(xlsx))) {
        const QString kind = QRegularExpression(" t=\"(\\w+)\"").match(m.captured(2)).captured(1);
        if (kind.isEmpty() || kind == "n") out[m.captured(1)] = m.captured(3).toDouble();
    }
    return out;
}

QStringList XlsxMerges(const QString& xlsx) {
    QStringList out;
    static const QRegularExpression merge("<mergeCell ref=\"([A-Z0-9:]+)\"/>");
    for (const auto& m : merge.globalMatch(FirstSheet(xlsx))) out << m.captured(1);
    return out;
}

QStringList XlsxSheetNames(const QString& xlsx) {
    QStringList out;
    static const QRegularExpression sheet("<sheet name=\"([^\"]*)\"");
    for (const auto& m : sheet.globalMatch(XlsxMember(xlsx, "xl/workbook.xml")))
        out << Unescaped(m.captured(1));
    return out;
}

// Returns the opening tag with its attributes, or an empty text when the sheet has no such row.
QString XlsxRowTag(const QString& xlsx, int row) {
    const QRegularExpression tag(QString("<row r=\"%1\"[^>]*>").arg(row));
    return tag.match(FirstSheet(xlsx)).captured(0);
}

// Finds only an entry for this single column; a column covered by a wider min to max range gives
// an empty text.
QString XlsxColTag(const QString& xlsx, int col) {
    const QRegularExpression tag(QString("<col min=\"%1\" max=\"%1\"[^>]*>").arg(col));
    return tag.match(FirstSheet(xlsx)).captured(0);
}

// On failure the map is empty and the error is filled in, so the pointer must be valid; on success
// the error is left as it was.
std::map<QString, SpreadsheetCell> OpenpyxlCells(const QString& xlsx, QString* error) {
    QProcess proc;
    proc.start(QStringLiteral(PELLINVALE_SYSTEM_PYTHON),
               {QStringLiteral(PELLINVALE_XLSX_CELLS_SCRIPT), xlsx});
    const bool ran =
        proc.waitForFinished(60000) && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0;
    const QJsonDocument json = QJsonDocument::fromJson(proc.readAllStandardOutput());
    if (!ran || !json.isObject()) {
        *error =
            QStringLiteral("openpyxl could not read %1 (scripts/bootstrap installs python3-openpyxl): %2")
                .arg(xlsx, QString::fromUtf8(proc.readAllStandardError()) + proc.errorString());
        return {};
    }
    std::map<QString, SpreadsheetCell> out;
    const QJsonObject cells = json.object();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject cell = it.value().toObject();
        // Values keep their JSON type in the variant, so a number and a text with the same digits
        // stay distinct.
        out[it.key()] = {cell.value("type").toString(), cell.value("value").toVariant(),
                         cell.value("format").toString()};
    }
    return out;
}
