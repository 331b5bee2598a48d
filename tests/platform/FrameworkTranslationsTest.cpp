/*
 * Loads the translation catalogue and checks, on real button boxes and by direct lookup, that Qt's
 * own texts come out in Chinese.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "platform/FrameworkTranslations.h"

namespace {

// The test main loads the catalogue as the program's start-up does.
TEST(FrameworkTranslations, QtDialogsSpeakChinese) {
    ASSERT_TRUE(LoadFrameworkTranslations()) << FrameworkTranslationsPath().toStdString();

    // The buttons take their texts as they are created, so the catalogue has to be loaded before
    // this point.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // Only the start is compared, as the text may go on with an access key such as (&Y).
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));

    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Close);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Close)->text(), QStringLiteral("关闭"));

    // The file dialog's question before it overwrites a file, and the print preview's title.
    const QString overwrite =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
    // A lookup without a translation returns the English source text, so this fails when the entry
    // is absent from the catalogue.
    EXPECT_TRUE(overwrite.contains(QStringLiteral("已存在"))) << overwrite.toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"),
              QStringLiteral("打印预览"));
}

}  // namespace
