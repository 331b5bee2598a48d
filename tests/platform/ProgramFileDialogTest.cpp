// The program's open and save dialogs speak Chinese whatever the system's locale: the test main
// makes that locale C, so a text that follows the system shows as English here.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "platform/ProgramFileDialog.h"

namespace {

// Serves as the expected text and as the time stamped on the files. The one-digit month and day
// stay unpadded while the minute is padded, giving 2024/3/5 14:07.
const QDateTime kModified(QDate(2024, 3, 5), QTime(14, 7));

TEST(ProgramLocale, SizesAndDatesReadInChinese) {
    // On a Chinese system the texts below would come out right even if they merely followed the
    // system, so the test would prove nothing.
    ASSERT_NE(QLocale::system().language(), QLocale::Chinese) << "the test main sets a C system locale";
    // A default-constructed QLocale is the program's default locale, which may differ from
    // QLocale::system().
    const QLocale locale;
    EXPECT_EQ(locale.formattedDataSize(5), QStringLiteral("5 字节"));
    EXPECT_EQ(locale.toString(kModified, QLocale::ShortFormat), QStringLiteral("2024/3/5 14:07"));
    EXPECT_EQ(locale.toString(kModified.date(), QLocale::LongFormat), QStringLiteral("2024年3月5日星期二"));
    EXPECT_EQ(locale.monthName(3), QStringLiteral("三月"));
}

// Files of known sizes and times in a folder, as the dialog's list shows them.
TEST(ProgramFileDialog, ListsSizesTypesAndDatesInChinese) {
    struct Entry {
        const char* name;
        qint64 size;  // -1: a folder (made now, so only files have a known time)
        const char16_t* size_text;
        const char16_t* type_text;  // nullptr: whatever the system's file types say
    };
    // Sizes count in steps of 1024: 3000 / 1024 gives 2.93 kB, and 5 * 1024 * 1024 bytes give 5.00
    // MB. A folder has an empty size.
    const Entry entries[] = {
        {"small.zov", 5, u"5 字节", nullptr},
        {"large.zov", 3000, u"2.93 kB", nullptr},
        {"huge.zov", 5 * 1024 * 1024, u"5.00 MB", nullptr},
        {"子目录", -1, u"", u"文件夹"},
    };
    QTemporaryDir folder;
    for (const Entry& e : entries) {
        const QString path = folder.filePath(QString::fromUtf8(e.name));
        if (e.size < 0) {
            ASSERT_TRUE(QDir().mkdir(path));
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing any content.
        ASSERT_TRUE(file.resize(e.size));
        // Comes after resize, because changing the size would set the modification time to now.
        ASSERT_TRUE(file.setFileTime(kModified, QFileDevice::FileModificationTime));
    }

    QFileDialog dialog(nullptr, QString(), folder.path(), QStringLiteral("家装项目 (*.zov)"));
    // Applied before the dialog is shown. The search for "treeView" below finds something only in
    // Qt's own widget dialog, as a desktop dialog has no such child.
    UseProgramFileDialog(dialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr) << "Qt's own dialog, not the desktop's";
    const QAbstractItemModel* list = view->model();
    const QStringList headings = {list->headerData(1, Qt::Horizontal).toString(),
                                  list->headerData(2, Qt::Horizontal).toString(),
                                  list->headerData(3, Qt::Horizontal).toString()};
    EXPECT_EQ(headings, QStringList({"体积", "类型", "修改日期"}));

    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        QModelIndex row;
        // The model reads the folder in the background, and a row can appear before its details.
        // The wait ends only when the name is found and its date column is filled, and it leaves
        // the row for the checks below.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The search starts at the first child of the opened folder and stops at one exact
                // match.
                const QModelIndexList found =
                    list->match(list->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                QString::fromUtf8(e.name), 1, Qt::MatchExactly);
                row = found.value(0);
                return row.isValid() && !row.siblingAtColumn(3).data().toString().isEmpty();
            },
            5000));
        EXPECT_EQ(row.siblingAtColumn(1).data().toString().toStdString(),
                  QString::fromUtf16(e.size_text).toStdString());
        if (e.type_text) {
            EXPECT_EQ(row.siblingAtColumn(2).data().toString().toStdString(),
                      QString::fromUtf16(e.type_text).toStdString());
        }
        if (e.size >= 0) {
            EXPECT_EQ(row.siblingAtColumn(3).data().toString().toStdString(), "2024/3/5 14:07");
        }
    }
}

}  // namespace
