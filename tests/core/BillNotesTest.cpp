// The bill notes: groups and lines in file order, what the reader cuts, and where
// CAppData::LoadDetailListDesc takes the file from.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/BillNotes.h"
#include "core/CAppData.h"
#include "platform/TextFile.h"
#include "tests/core/TemplateTestSupport.h"

namespace {

TEST(BillNotes, GroupsAndLinesInFileOrder) {
    const QList<DescriptionGroup> groups =
        ParseBillNotes(DecodeTextBytes(ReadFileBytes(FixturePath("billnotes/DetailListDesc.xml"))));
    ASSERT_EQ(groups.size(), 4);
    EXPECT_EQ(groups[0].name, QStringLiteral("工程说明"));
    EXPECT_EQ(groups[0].site, 0);
    EXPECT_EQ(groups[0].bShow, 1);
    EXPECT_EQ(groups[0].lines, QStringList({"第一行", "第二行 & 更多", "第三行"}));
    // No Desc elements: a group without lines.
    EXPECT_EQ(groups[1].name, QStringLiteral("空组"));
    EXPECT_TRUE(groups[1].lines.isEmpty());
    EXPECT_EQ(groups[1].site, 3);
    EXPECT_EQ(groups[1].bShow, 0);
    // Numbers are truncated; a raw quote ends a note; apostrophes do not quote here.
    EXPECT_EQ(groups[2].site, 2);
    EXPECT_EQ(groups[2].bShow, 1);
    EXPECT_EQ(groups[2].lines, QStringList({"说明", "他说\"好\"", "raw ", ""}));
    // A Desc without its end is not read; an unclosed group ends at the next one.
    EXPECT_EQ(groups[3].name, QStringLiteral("未完"));
    EXPECT_EQ(groups[3].lines, QStringList({"有效"}));
}

TEST(BillNotes, TruncationsNeverReadOutOfRange) {
    const QString text = DecodeTextBytes(ReadFileBytes(FixturePath("billnotes/DetailListDesc.xml")));
    for (qsizetype length = 0; length <= text.size(); ++length) {
        const QList<DescriptionGroup> groups = ParseBillNotes(text.left(length));
        ASSERT_LE(groups.size(), 4);
    }
}

class LoadDetailListDescTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_appData.m_programDir = m_program.path();
        std::lock_guard<std::mutex> lock(g_appData.m_sharedMutex);
        g_appData.m_descriptionGroups = {DescriptionGroup{"旧", 0, 0, {}}};
    }
    QList<DescriptionGroup> Groups() {
        std::lock_guard<std::mutex> lock(g_appData.m_sharedMutex);
        return g_appData.m_descriptionGroups;
    }
    QTemporaryDir m_program;
    QTemporaryDir m_user;
};

TEST_F(LoadDetailListDescTest, UserCopyFirstThenProgramCopyElseUnchanged) {
    const QString user = m_user.filePath("DetailListDesc.xml");
    const QString shipped = m_program.filePath("DetailListDesc.xml");

    g_appData.LoadDetailListDesc(user);
    EXPECT_EQ(Groups().value(0).name, QStringLiteral("旧"));

    ASSERT_TRUE(WriteTextFile(
        shipped,
        "<root>\n  <construction bShow=\"1\" site=\"0\" name=\"程序\">\n  </construction>\n</root>"));
    g_appData.LoadDetailListDesc(user);
    EXPECT_EQ(Groups().value(0).name, QStringLiteral("程序"));

    ASSERT_TRUE(WriteTextFile(
        user, "<root>\n  <construction bShow=\"1\" site=\"0\" name=\"用户\">\n  </construction>\n</root>"));
    g_appData.LoadDetailListDesc(user);
    ASSERT_EQ(Groups().size(), 1);
    EXPECT_EQ(Groups().value(0).name, QStringLiteral("用户"));
}

TEST_F(LoadDetailListDescTest, ShippedNotesHoldTheUsualGroups) {
    g_appData.m_programDir = QCoreApplication::applicationDirPath();
    g_appData.LoadDetailListDesc(m_user.filePath("absent.xml"));
    const QList<DescriptionGroup> groups = Groups();
    QStringList names;
    for (const DescriptionGroup& g : groups) names << g.name;
    EXPECT_EQ(names, QStringList({"工程说明", "付款方式", "保修条款", "其他约定"}));
    for (const DescriptionGroup& g : groups) EXPECT_GE(g.lines.size(), 2) << g.name.toStdString();
    EXPECT_TRUE(groups.value(1).lines.join("").contains("30%"));
}

}  // namespace
