/*
 * Turns cell texts, colours and looks into what the xlsxwriter library takes, and puts a finished
 * workbook in place of the old one. A look is reduced to a key, and the key finds the format
 * already made in the same workbook or has a new one added. Saving hands a temporary name to the
 * caller's function, which has to have closed the workbook by the time it returns, because the
 * file is renamed next.
 */
#include "grid/XlsxWorkbookFile.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace {

// The most characters a sheet cell holds; longer texts are cut.
constexpr qsizetype kMaxCellChars = 32767;

// -1 lies outside the uint32_t range, so an unset colour never shares a key with a set one, not
// even with 0.
int64_t OptionalKey(const std::optional<uint32_t>& value) { return value ? int64_t{*value} : -1; }

}  // namespace

QByteArray XlsxCellText(const QString& text) {
    if (text.size() <= kMaxCellChars) return text.toUtf8();
    QString cut = text.left(kMaxCellChars);
    // The limit counts UTF-16 units, so the cut can part a pair; dropping the lone half leaves
    // 32766 units.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut.toUtf8();
}

uint32_t XlsxRgb(uint32_t bgr) {
    // Swaps the outer bytes and drops the top one: 0x0000FF becomes 0xFF0000.
    const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    return rgb == 0 ? uint32_t{LXW_COLOR_BLACK} : rgb;  // 0 means "no colour" to the writer
}

// A member missing here would let two different looks share one format, so a new member of
// XlsxLook belongs in the key too.
XlsxLook::KeyType XlsxLook::Key() const {
    return {fontName, fontSize, bold,    OptionalKey(foreColor),  OptionalKey(fillColor), horizontal,
            vertical, wrap,     borders, OptionalKey(borderColor), numberFormat};
}

lxw_format* XlsxFormats::Of(const XlsxLook& look) {
    static const XlsxLook plain;
    const XlsxLook::KeyType key = look.Key();
    if (key == plain.Key()) return nullptr;
    // A reference to the map's slot: a new key starts as nullptr and is filled below. If adding
    // the format fails, the slot stays null and the next call tries again.
    lxw_format*& f = m_formats[key];
    if (f) return f;
    f = workbook_add_format(m_book);
    if (!f) return nullptr;
    if (!look.fontName.isEmpty()) format_set_font_name(f, look.fontName.toUtf8().constData());
    if (look.fontSize > 0) format_set_font_size(f, look.fontSize);
    if (look.bold) format_set_bold(f);
    if (look.foreColor) format_set_font_color(f, XlsxRgb(*look.foreColor));
    if (look.fillColor) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, XlsxRgb(*look.fillColor));
    }
    // Horizontal and vertical values go through the same setter, which tells them apart by value,
    // so the second call does not undo the first.
    if (look.horizontal) format_set_align(f, look.horizontal);
    if (look.vertical) format_set_align(f, look.vertical);
    if (look.wrap) format_set_text_wrap(f);
    if (look.borders & kXlsxBorderLeft) format_set_left(f, LXW_BORDER_THIN);
    if (look.borders & kXlsxBorderTop) format_set_top(f, LXW_BORDER_THIN);
    if (look.borders & kXlsxBorderRight) format_set_right(f, LXW_BORDER_THIN);
    if (look.borders & kXlsxBorderBottom) format_set_bottom(f, LXW_BORDER_THIN);
    if (look.borders && look.borderColor) format_set_border_color(f, XlsxRgb(*look.borderColor));
    if (!look.numberFormat.isEmpty()) format_set_num_format(f, look.numberFormat.toUtf8().constData());
    return f;
}

bool SaveWorkbookAtomically(const QString& path, const std::function<bool(const QByteArray& file)>& write) {
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir()) return false;
    // The temporary file lies in the target folder, so that the rename neither copies nor crosses
    // file systems, and a failed export leaves the old file as it was.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open()) return false;
    // Opening reserved a unique name; closing keeps the file on disk for `write` to fill by name.
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    if (!write(tempName)) return false;

    // A new workbook gets the usual permissions of a document, not the temporary file's private ones.
    const QFileDevice::Permissions permissions = target.exists()
                                                     ? QFile::permissions(target.absoluteFilePath())
                                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Done before the rename, so that the target appears with its final permissions.
    QFile::setPermissions(temp.fileName(), permissions);
    std::error_code error;
    std::filesystem::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData(),
                            error);
    if (error) return false;
    // Up to here, each early return leaves it to the destructor of `temp` to delete the file.
    temp.setAutoRemove(false);
    return true;
}
