#include "tests/support/XlsxReader.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString Unescaped(QString text) {
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return text.replace("&amp;", "&");
}

QString FirstSheet(const QString& xlsx) { return XlsxMember(xlsx, "xl/worksheets/sheet1.xml"); }

// The text of one <c> element's attributes and content.
QString CellValue(const QString& attributes, const QString& content, const QStringList& strings) {
    const QString kind = QRegularExpression(" t=\"(\\w+)\"").match(attributes).captured(1);
    if (kind != "s") return "<" + kind + ">";
    static const QRegularExpression value("^<v>(\\d+)</v>$");
    return strings.value(value.match(content).captured(1).toInt(), "<bad index>");
}

}  // namespace

QString XlsxMember(const QString& xlsx, const QString& name) {
    QProcess proc;
    proc.start("unzip", {"-p", xlsx, name});
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0) return {};
    return QString::fromUtf8(proc.readAllStandardOutput());
}

QStringList XlsxSharedStrings(const QString& xlsx) {
    QStringList out;
    static const QRegularExpression item("<si><t[^>]*>([^<]*)</t></si>");
    for (const auto& m : item.globalMatch(XlsxMember(xlsx, "xl/sharedStrings.xml")))
        out << Unescaped(m.captured(1));
    return out;
}

QString XlsxSheetCellText(const QString& xlsx, const QString& ref) {
    const QRegularExpression cell("<c r=\"" + ref + "\"([^>]*?)(?:/>|>(.*?)</c>)");
    const auto m = cell.match(FirstSheet(xlsx));
    if (!m.hasMatch()) return "<none>";
    return CellValue(m.captured(1), m.captured(2), XlsxSharedStrings(xlsx));
}

std::map<QString, QString> XlsxSheetCells(const QString& xlsx) {
    std::map<QString, QString> out;
    const QStringList strings = XlsxSharedStrings(xlsx);
    // Cells without content (blank cells that carry only a look) hold no value.
    static const QRegularExpression cell("<c r=\"([A-Z]+\\d+)\"([^>/]*)>(.*?)</c>");
    for (const auto& m : cell.globalMatch(FirstSheet(xlsx)))
        out[m.captured(1)] = CellValue(m.captured(2), m.captured(3), strings);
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

QString XlsxRowTag(const QString& xlsx, int row) {
    const QRegularExpression tag(QString("<row r=\"%1\"[^>]*>").arg(row));
    return tag.match(FirstSheet(xlsx)).captured(0);
}

QString XlsxColTag(const QString& xlsx, int col) {
    const QRegularExpression tag(QString("<col min=\"%1\" max=\"%1\"[^>]*>").arg(col));
    return tag.match(FirstSheet(xlsx)).captured(0);
}
