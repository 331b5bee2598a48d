/*
 * Checks the rules behind the template chooser: how entry names are cut from paths, how tall the
 * tree gets, which own templates a page shows and which files a delete may touch. Paging is walked
 * step by step, each step starting from the position the last one returned. The delete tests work
 * on real files in a temporary home, with lists whose first twelve entries are system templates,
 * so index 12 is the first own one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/CAppData.h"
#include "library/TemplateEntries.h"
#include "tests/support/TempHome.h"

namespace {

// Both separators cut on any platform, and a double suffix such as .oml.xml goes as a whole. The
// last case shortens 17 characters to 15.
TEST(TemplateEntryNames, CutOnEitherSeparatorAndSuffixes) {
    EXPECT_EQ(TemplateEntryName("C:\\模板\\我的.xml"), "我的");
    EXPECT_EQ(TemplateEntryName("/home/u/Tarvello/a.oml.xml"), "a");
    EXPECT_EQ(RecentEntryName("/p/新工程.zov"), "新工程");
    EXPECT_EQ(RecentEntryName("无分隔符.zov"), "无分隔符");  // no separator: the whole path
    EXPECT_EQ(RecentEntryName(".zov"), "");
    EXPECT_EQ(CutNodeName("一二三四五六七八九十一二三四五六七"), "一二三四五六七八九十一二三四五");
}

// Eleven entries give 11 * 30 = 330, and a twelfth adds nothing. A negative count gives 0 rather
// than a negative height.
TEST(TemplateTreeHeight, ThirtyPerEntryUpToEleven) {
    EXPECT_EQ(TemplateTreeHeight(0), 0);
    EXPECT_EQ(TemplateTreeHeight(5), 150);
    EXPECT_EQ(TemplateTreeHeight(11), 330);
    EXPECT_EQ(TemplateTreeHeight(12), 330);
    EXPECT_EQ(TemplateTreeHeight(-3), 0);
}

// One step of a paging walk: the action, then the page expected.
enum class Step { Start, Next, Previous };
// Each step has one expected page, so both lists must be equally long. The end is exclusive: {12,
// 23} shows entries 12 to 22.
struct PagingCase {
    int length;
    QList<Step> steps;
    QList<std::array<int, 4>> expected;  // first, end, next enabled, previous enabled
    bool buttonsShown;
};

// Own templates start at 12 and a page holds eleven. Length 34 fills two pages, 12 to 23 and 23 to
// 34, and 35 leaves one entry on a third. The buttons appear between lengths 15 and 16, where both
// are still disabled, so being shown and being enabled are separate conditions.
const PagingCase kPagingCases[] = {
    {12, {Step::Start, Step::Next}, {{12, 12, 0, 0}, {12, 12, 0, 0}}, false},
    {15, {Step::Start, Step::Next, Step::Previous}, {{12, 15, 0, 0}, {12, 15, 0, 0}, {12, 15, 0, 0}}, false},
    {16, {Step::Start, Step::Next}, {{12, 16, 0, 0}, {12, 16, 0, 0}}, true},
    {23, {Step::Start, Step::Next}, {{12, 23, 0, 0}, {12, 23, 0, 0}}, true},
    {34, {Step::Start, Step::Next, Step::Next, Step::Previous, Step::Previous},
     {{12, 23, 1, 0}, {23, 34, 0, 1}, {23, 34, 0, 1}, {12, 23, 1, 0}, {12, 23, 1, 0}}, true},
    {35, {Step::Start, Step::Next, Step::Next, Step::Next, Step::Previous},
     {{12, 23, 1, 0}, {23, 34, 1, 1}, {34, 35, 0, 1}, {34, 35, 0, 1}, {23, 34, 1, 1}}, true},
};

TEST(OwnTemplatePaging, WalkNeverPassesEitherEnd) {
    for (const PagingCase& c : kPagingCases) {
        SCOPED_TRACE(c.length);
        // Carried from step to step, so a move past either end would show in the steps after it.
        // Start leaves it as it is and checks the first page.
        int start = 12;
        for (qsizetype i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i] == Step::Next) start = NextOwnTemplatePage(start, c.length);
            if (c.steps[i] == Step::Previous) start = PreviousOwnTemplatePage(start, c.length);
            const OwnTemplatePage page = OwnTemplatePaging(start, c.length);
            SCOPED_TRACE(i);
            EXPECT_EQ(page.first, c.expected[i][0]);
            EXPECT_EQ(page.end, c.expected[i][1]);
            EXPECT_EQ(page.nextEnabled, c.expected[i][2] != 0);
            EXPECT_EQ(page.previousEnabled, c.expected[i][3] != 0);
            EXPECT_EQ(page.buttonsShown, c.buttonsShown);
        }
    }
}

TEST(OwnTemplatePaging, DeleteEmptyingTheLastPageShowsThePageBefore) {
    // 35 entries, page at 34 holds one; deleting it leaves 34 entries.
    const OwnTemplatePage page = OwnTemplatePaging(34, 34);
    // Nothing is left from 34 on, so the page falls back by eleven, to 23.
    EXPECT_EQ(page.first, 23);
    EXPECT_EQ(page.end, 34);
    EXPECT_FALSE(page.nextEnabled);
    // A start below the own templates or off a page boundary is moved onto one.
    EXPECT_EQ(OwnTemplatePaging(3, 35).first, 12);
    // 30 lies inside the page from 23 to 33 and is moved to that page's start.
    EXPECT_EQ(OwnTemplatePaging(30, 35).first, 23);
}

// A data folder with own templates, the system templates in both folders, a subfolder and a
// link to a file elsewhere.
class DeleteCheck : public ::testing::Test {
protected:
    // m_home is a member and so exists before DataFolder() is asked. The data folder's t1.xml
    // carries a catalog name, which makes it a system template by name although it lies among the
    // own ones.
    void SetUp() override {
        m_data = DataFolder();
        QDir().mkpath(m_data + "/sub");
        QDir().mkpath(m_home.path() + "/elsewhere");
        m_catalog = {"t0.xml", "t1.xml"};
        for (const QString& f : {m_data + "/mine.xml", m_data + "/Mine2.OML", m_data + "/t1.xml",
                                 m_data + "/sub/deep.xml", m_data + "/notes.txt",
                                 m_home.path() + "/elsewhere/outside.xml", m_home.path() + "/prog_t0.xml"})
            Touch(f);
        QFile::link(m_home.path() + "/elsewhere/outside.xml", m_data + "/link.xml");
    }
    // ASSERT_TRUE needs a function returning void and leaves only this one, so SetUp goes on after
    // a failure.
    static void Touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<x/>");
    }

    TempHome m_home;
    QString m_data;
    QStringList m_catalog;
};

TEST_F(DeleteCheck, OnlyOwnTemplatesDirectlyInTheDataFolder) {
    struct Case {
        QString path;
        TemplateDeleteAction action;
    };
    // The existing files are told apart by place, name and suffix, the suffix in either case. A
    // path through sub/.. is refused although it leads to the deletable mine.xml, and the link is
    // refused although it lies directly in the folder.
    const Case cases[] = {
        {m_data + "/mine.xml", TemplateDeleteAction::DeleteFile},
        {m_data + "/Mine2.OML", TemplateDeleteAction::DeleteFile},
        {m_data + "/t1.xml", TemplateDeleteAction::Refused},  // a system template's file name
        {m_data + "/sub/deep.xml", TemplateDeleteAction::Refused},
        {m_data + "/sub/../mine.xml", TemplateDeleteAction::Refused},
        {m_data + "/link.xml", TemplateDeleteAction::Refused},
        {m_data + "/notes.txt", TemplateDeleteAction::Refused},
        {m_home.path() + "/elsewhere/outside.xml", TemplateDeleteAction::Refused},
        {m_data + "/", TemplateDeleteAction::Refused},
        // Nothing left to protect: the entry alone goes.
        {m_data + "/missing.xml", TemplateDeleteAction::ListOnly},
        {m_home.path() + "/elsewhere/missing.xml", TemplateDeleteAction::ListOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Twelve system entries come first, so the path under test lands at index 12, the first
        // that may be deleted.
        QStringList list(12, m_home.path() + "/prog_t0.xml");
        list.append(c.path);
        EXPECT_EQ(CheckTemplateDelete(list, 12, m_data, m_catalog), c.action);
    }
}

// Index 11 is the last system entry and 13 is one past the end of the list, so both borders are
// covered along with -1.
TEST_F(DeleteCheck, SystemEntriesAndUnlistedIndexesChangeNothing) {
    QStringList list(12, m_data + "/mine.xml");  // even a deletable file at a system index
    list.append(m_data + "/Mine2.OML");
    EXPECT_EQ(CheckTemplateDelete(list, 0, m_data, m_catalog), TemplateDeleteAction::Nothing);
    EXPECT_EQ(CheckTemplateDelete(list, 11, m_data, m_catalog), TemplateDeleteAction::Nothing);
    EXPECT_EQ(CheckTemplateDelete(list, 13, m_data, m_catalog), TemplateDeleteAction::Nothing);
    EXPECT_EQ(CheckTemplateDelete(list, -1, m_data, m_catalog), TemplateDeleteAction::Nothing);
}

// Covers empty and root paths, names of 10000 characters, control characters, a null character and
// parent folders. The name functions only have to survive these; their results are not compared.
TEST_F(DeleteCheck, OddPathsAreRefusedWithoutTrouble) {
    const QString odd[] = {"", "/", "//", "\\\\", QString(10000, u'a') + ".xml",
                           m_data + "/" + QString(10000, u'x') + ".xml", m_data + "/\n\t*?.xml",
                           QString(QChar(0)) + ".xml", "..", m_data + "/..", "~/.xml"};
    for (const QString& path : odd) {
        EXPECT_FALSE(MayDeleteTemplateFile(path, m_data, m_catalog));
        (void)TemplateEntryName(path);
        (void)RecentEntryName(path);
    }
    // With no data folder given nothing may be deleted, not even a file that passes in the test
    // above.
    EXPECT_FALSE(MayDeleteTemplateFile(m_data + "/mine.xml", "", m_catalog));
    // Nothing follows the last separator, so the name is empty.
    EXPECT_EQ(TemplateEntryName(QString(10000, u'\\')), "");
}

}  // namespace
