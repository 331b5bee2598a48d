// The bill notes: groups and lines in file order, what the reader cuts, and where
// CAppData::LoadDetailListDesc takes the file from.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>

#include "core/BillNotes.h"
#include "core/CAppData.h"
#include "platform/ReadLimits.h"
#include "platform/TextFile.h"
#include "tests/core/TemplateTestSupport.h"
#include "tests/support/NonRegularFiles.h"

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

TEST(BillNotes, CountsPastTheirLimitGiveNoGroupsAndSaySo) {
    const QString group = "<construction bShow=\"1\" site=\"0\" name=\"g\"></construction>";
    const QString line = "<Desc content=\"x\"/>";
    struct Case {
        const char* name;
        int limit;
        std::function<QString(int)> text;
    };
    const Case cases[] = {
        {"groups", ReadLimits::kNoteGroups, [&](int n) { return group.repeated(n); }},
        {"lines of a group", ReadLimits::kNoteLinesPerGroup,
         [&](int n) { return group + "<construction name=\"h\">" + line.repeated(n) + "</construction>"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool tooLarge = true;
        EXPECT_FALSE(ParseBillNotes(c.text(c.limit), &tooLarge).isEmpty());
        EXPECT_FALSE(tooLarge);
        EXPECT_TRUE(ParseBillNotes(c.text(c.limit + 1), &tooLarge).isEmpty());
        EXPECT_TRUE(tooLarge);
    }
}

class LoadDetailListDescTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard<std::mutex> lock(g_appData.m_sharedMutex);
        g_appData.m_descriptionGroups = {DescriptionGroup{"旧", 0, 0, {}}};
    }
    static QList<DescriptionGroup> Groups(CAppData& data = g_appData) {
        std::lock_guard<std::mutex> lock(data.m_sharedMutex);
        return data.m_descriptionGroups;
    }
    static QStringList Names(const QList<DescriptionGroup>& groups) {
        QStringList names;
        for (const DescriptionGroup& g : groups) names << g.name;
        return names;
    }
    QTemporaryDir m_user;
};

const QStringList kShippedGroups = {"工程说明", "付款方式", "保修条款", "其他约定"};

TEST_F(LoadDetailListDescTest, UserCopyFirstElseTheShippedCopy) {
    const QString user = m_user.filePath("DetailListDesc.xml");
    g_appData.LoadDetailListDesc(user);
    EXPECT_EQ(Names(Groups()), kShippedGroups);

    ASSERT_TRUE(WriteTextFile(
        user, "<root>\n  <construction bShow=\"1\" site=\"0\" name=\"用户\">\n  </construction>\n</root>"));
    g_appData.LoadDetailListDesc(user);
    EXPECT_EQ(Names(Groups()), QStringList{"用户"});
}

// On a first run the start-up worker reads the notes before the folders are set: the shipped copy
// is found from the program folder all the same, whatever m_programDir holds.
TEST_F(LoadDetailListDescTest, FirstRunFindsTheShippedNotesWithoutTheFoldersSet) {
    CAppData fresh;
    ASSERT_TRUE(fresh.m_programDir.isEmpty());
    fresh.LoadDetailListDesc(m_user.filePath("absent.xml"));
    EXPECT_EQ(Names(Groups(fresh)), kShippedGroups);

    CAppData elsewhere;
    elsewhere.m_programDir = m_user.path();  // being set by another thread: not read
    elsewhere.LoadDetailListDesc(m_user.filePath("absent.xml"));
    EXPECT_EQ(Names(Groups(elsewhere)), kShippedGroups);
}

// Notes that cannot be read whole leave the groups held as they were; a FIFO does not block the
// start-up worker.
TEST_F(LoadDetailListDescTest, RefusedNotesKeepTheGroupsHeld) {
    const QString fifo = m_user.filePath("fifo.xml");
    ASSERT_TRUE(MakeFifo(fifo));
    const QString many = m_user.filePath("many.xml");
    ASSERT_TRUE(WriteTextFile(
        many,
        QStringLiteral("<construction name=\"g\"></construction>").repeated(ReadLimits::kNoteGroups + 1)));
    for (const QString& path : {fifo, many}) {
        g_appData.LoadDetailListDesc(path);
        EXPECT_EQ(Names(Groups()), QStringList{"旧"}) << path.toStdString();
    }
}

TEST_F(LoadDetailListDescTest, ShippedNotesHoldTheUsualGroups) {
    g_appData.LoadDetailListDesc(m_user.filePath("absent.xml"));
    const QList<DescriptionGroup> groups = Groups();
    EXPECT_EQ(Names(groups), kShippedGroups);
    for (const DescriptionGroup& g : groups) EXPECT_GE(g.lines.size(), 2) << g.name.toStdString();
    EXPECT_TRUE(groups.value(1).lines.join("").contains("30%"));
}

}  // namespace
