// Project files written and read through the main window's commands: golden bytes, round trips,
// the reader's refusals and messages, the template source, the recent list and the open dialog.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include "app/COpneFileDlg.h"
#include "app/ProjectFile.h"
#include "app/ProjectPrefetch.h"
#include "core/ServiceHosts.h"
#include "platform/OperationAborted.h"
#include "platform/ReadLimits.h"
#include "tests/app/ProjectFileFixture.h"
#include "tests/support/EmptyBands.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/SampleProject.h"

using namespace project_test;
using budget_test::ExpectConsistent;
using budget_test::MakeItem;

namespace {

// The macro has to expand to a string literal, since it is joined with the suffix at compile time.
// The closing slash lets the tests append a bare file name.
const QString kFixtures = QStringLiteral(PELLINVALE_FIXTURES "/project/");

// MeasureRoom comes last because it works from the dimensions set before it.
RoomGeometry MakeRoom(const QString& name, double length, double width, int checkType) {
    RoomGeometry room;
    room.name = name;
    room.length = length;
    room.width = width;
    room.height = 2.8;
    room.checkType = checkType;
    MeasureRoom(room);
    return room;
}

void AddRoom(ProjectEnv& env, RoomGeometry room) { env.b.AddRoom(RoomInput{room, false}); }

// The budgets of the golden files.
void TwoRooms(ProjectEnv& env) {
    // The inner blanks of these two values do not survive: the opened project shows 两室工程 and
    // 滨江路18号. The first save must already drop them, or saving the opened file again could not
    // give the same bytes.
    env.start.m_headerFields[0] = "两室 工程";
    env.start.m_headerFields[1] = "滨江路 18号";
    RoomGeometry bedroom = MakeRoom("主卧", 4.2, 3.5, 1);
    bedroom.doors = {OpeningOfSize(0.9, 2.0, "门1")};
    bedroom.windows = {OpeningOfSize(1.5, 1.2, "窗1")};
    AddRoom(env, bedroom);
    AddRoom(env, MakeRoom("次卧", 5.1, 3.92, 2));
    const QList<LibraryItem> items = SmallLibrary();
    env.b.AddItem(0, items[0]);
    env.b.AddItem(0, items[1]);
    // The rows are now the first room at 0, its two items at 1 and 2, and the second room at 3, so
    // Rows() - 1 names the second room. Its item makes the fifth row.
    env.b.AddItem(env.b.Rows() - 1, items[1]);
}

void RateOverride(ProjectEnv& env) {
    // The rate and its flag belong together, and both are expected back when the file is opened.
    // They are in force before the room and the item are added.
    env.b.data.m_profitRate = "10";
    env.b.data.m_profitRateSet = true;
    AddRoom(env, MakeRoom("客厅", 5, 4, 1));
    env.b.AddItem(0, SmallLibrary()[0]);
}

void Escapes(ProjectEnv& env) {
    env.start.m_headerFields[0] = "A<B";
    // Text that already looks like an entity must come back letter for letter. If the writer left
    // the ampersand unescaped, the reader would turn this value into 王<五.
    env.start.m_headerFields[2] = "王&lt;五";
    AddRoom(env, MakeRoom("房\"间<1", 3, 3, 1));
    LibraryItem item = SmallLibrary()[0];
    item.name = "说\"明\"";
    item.desc = "a<b &amp; &lt; c";
    env.b.AddItem(0, item);
}

// One golden file and the function that builds its budget in a new environment. The builder is a
// plain function pointer, so a lambda used here must not capture anything.
struct GoldenCase {
    const char* file;
    void (*build)(ProjectEnv&);
};

const GoldenCase kGolden[] = {
    {"new_budget.zov", [](ProjectEnv&) {}},
    {"two_rooms.zov", TwoRooms},
    {"rate_override.zov", RateOverride},
    {"escaped_values.zov", Escapes},
};

}  // namespace

// Two halves for each case: the built budget must be written as the stored bytes, and a second
// window that opens those bytes must write them again. The second half shows that the reader drops
// nothing the writer stores.
TEST(ProjectFile, WriterGivesTheGoldenBytesAndReadingThenSavingGivesThemAgain) {
    for (const GoldenCase& c : kGolden) {
        SCOPED_TRACE(c.file);
        ProjectEnv env;
        c.build(env);
        const QString written = env.Path("first.zov");
        ASSERT_TRUE(env.SaveTo(written));
        const QByteArray bytes = ReadBytes(written);
        // With this variable set the run replaces the fixtures with what the writer gives now, so
        // the comparison below passes by construction and the changed files have to be looked over
        // by hand. The file object closes at the end of this block, before the fixture is read
        // back.
        if (qEnvironmentVariableIsSet("PELLINVALE_WRITE_GOLDEN")) {
            QFile out(kFixtures + c.file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        EXPECT_EQ(bytes, ReadBytes(kFixtures + c.file));
        // The file has to open with the three bytes of the UTF-8 byte order mark, directly
        // followed by the XML declaration.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml"));

        // A fresh window opens the golden file and saves it again.
        ProjectEnv other;
        // The fixture starts with SmallLibrary loaded. Emptying it means that the items counted
        // after the open can only have come from the file.
        other.b.data.m_libraryItems.clear();
        ASSERT_TRUE(other.Open(kFixtures + c.file));
        // While both environments live, notices go to the one made last, so a complaint about this
        // open lands here and not in env.
        EXPECT_TRUE(other.notices.isEmpty()) << other.notices.join("|").toStdString();
        EXPECT_EQ(other.b.Rows(), env.b.Rows());
        EXPECT_EQ(other.b.data.m_libraryItems.size(), SmallLibrary().size());
        ExpectConsistent(other.b);
        ASSERT_TRUE(other.SaveTo(other.Path("again.zov")));
        EXPECT_EQ(ReadBytes(other.Path("again.zov")), bytes);
    }
}

TEST(ProjectFile, OpenedProjectShowsItsHeadRatesAndRows) {
    ProjectEnv env;
    ASSERT_TRUE(env.Open(kFixtures + "two_rooms.zov"));
    EXPECT_EQ(env.b.data.m_projectName, "两室工程");
    EXPECT_TRUE(env.b.data.m_projectTitle.startsWith("两室工程"));
    // Together with the line above, this pins the end of the name: no padding blank may get into
    // the title after it.
    EXPECT_FALSE(env.b.data.m_projectTitle.startsWith("两室工程 "));
    // The blank the head format writes after each value is not part of it, so a save and an open
    // give back the texts the user saw.
    EXPECT_EQ(env.start.m_headerFields[1], "滨江路18号");
    EXPECT_EQ(env.start.m_headerFields[2], "客户姓名");
    // The bill-list page has its own header fields, so the open must fill them as well as those of
    // the start page.
    EXPECT_EQ(env.bills.m_headerFields[1], "滨江路18号");
    EXPECT_EQ(env.b.data.m_modified, 0);
    EXPECT_EQ(env.b.data.m_openedFilePath, kFixtures + "two_rooms.zov");
    // The template source and the pending operation are set only for the length of a command; one
    // left behind would affect the next command.
    EXPECT_TRUE(env.b.data.m_projectTemplateSource.isEmpty());
    EXPECT_EQ(env.b.data.m_pendingOperation, 0);
    EXPECT_EQ(env.b.data.m_precision, 2);
    EXPECT_TRUE(env.b.page->m_hardwareChecked);
    ASSERT_EQ(env.b.Rows(), 5);
    // Row 3 is the second room, 5.1 by 3.92. The plain product is 19.992, so the expected 20.0
    // shows that the area is a rounded figure.
    EXPECT_DOUBLE_EQ(env.b.Row(3).room.area, 20.0);
    EXPECT_EQ(env.b.Row(1).construction.projectName, "油漆工程");

    ProjectEnv rated;
    ASSERT_TRUE(rated.Open(kFixtures + "rate_override.zov"));
    EXPECT_TRUE(rated.b.data.m_profitRateSet);
    EXPECT_EQ(rated.b.data.m_profitRate, "10");

    ProjectEnv escaped;
    ASSERT_TRUE(escaped.Open(kFixtures + "escaped_values.zov"));
    EXPECT_EQ(escaped.b.Row(0).room.name, "房\"间<1");
    EXPECT_EQ(escaped.b.Row(1).construction.desc, "a<b &amp; &lt; c");
    EXPECT_EQ(escaped.b.data.m_projectName, "A<B");
    EXPECT_EQ(escaped.start.m_headerFields[2], "王&lt;五");
}

// The generator's own text must equal what the commands write, and a further open and save must
// not move a byte. Using the row count as the seed gives each size its own project and keeps the
// run repeatable.
TEST(ProjectFile, GeneratedProjectsAreAFixpointOfSaveOpenSave) {
    for (const int rows : {1, 2, 9, 60, 500}) {
        SCOPED_TRACE(rows);
        ProjectEnv env;
        SampleProjectOptions options;
        options.rows = rows;
        options.seed = static_cast<unsigned>(rows);
        // Only the 60-row project carries a profit rate of its own; the other sizes cover files
        // without one.
        options.profitRate = rows == 60 ? "8" : "";
        const QString generated = env.Path("generated.zov");
        ASSERT_TRUE(WriteSampleProject(generated, options));
        ASSERT_TRUE(env.Open(generated));
        // The count asked of the generator covers room rows as well as item rows, as Rows() does.
        EXPECT_EQ(env.b.Rows(), rows);
        ExpectConsistent(env.b);
        ASSERT_TRUE(env.SaveTo(env.Path("one.zov")));
        EXPECT_EQ(ReadBytes(env.Path("one.zov")), ReadBytes(generated));
        // This opens over the budget already in the window, not in a fresh one, so anything left
        // from the first open would show as a difference in the second save.
        ASSERT_TRUE(env.Open(env.Path("one.zov")));
        ASSERT_TRUE(env.SaveTo(env.Path("two.zov")));
        EXPECT_EQ(ReadBytes(env.Path("two.zov")), ReadBytes(env.Path("one.zov")));
    }
}

// A library priced finer than its file layout's decimals (a rate of 12.5 %, a price of 1.155, a
// usage of 0.125) goes out with the project and comes back exactly: the rows keep their money, and
// the item added again after the open is priced as before.
TEST(ProjectFile, AFinelyPricedLibraryKeepsItsMoneyThroughASaveAndAnOpen) {
    LibraryItem item = SmallLibrary()[1];
    ASSERT_EQ(item.mainMaterials.size(), 1);
    item.mainMaterials[0].price = 1.155;
    item.mainMaterials[0].num = 0.125;
    // The main cost is that of the single material line: 1.155 × 0.125 = 0.144375. Written with
    // two decimals it would return as 0.14, and the row's money would change.
    item.main = 1.155 * 0.125;
    item.auxiliary = 0.125;
    item.laborcost = 1.155;
    item.profit = item.auxprofit = item.laborprofit = 0.125;
    item.loss = 0.125;

    ProjectEnv env;
    env.b.data.m_libraryItems = {item};
    // The list of trades is cut down to the one that the replaced library still has.
    env.b.data.m_templateProjects = {{"泥工", "泥工工程"}};
    AddRoom(env, MakeRoom("客厅", 5, 4, 1));
    env.b.AddItem(0, item);
    ASSERT_EQ(env.b.Rows(), 2);
    ASSERT_TRUE(env.SaveTo(env.Path("fine.zov")));

    ProjectEnv other;
    other.b.data.m_libraryItems.clear();
    ASSERT_TRUE(other.Open(env.Path("fine.zov")));
    ASSERT_EQ(other.b.data.m_libraryItems.size(), 1);
    const LibraryItem& back = other.b.data.m_libraryItems[0];
    // The pointers name members of ConstructionItem and are applied to library items. The
    // comparison is exact and not near, so a file that stored a rounded figure fails here even
    // when the difference would not show on screen.
    for (double ConstructionItem::*field :
         {&ConstructionItem::main, &ConstructionItem::profit, &ConstructionItem::auxiliary,
          &ConstructionItem::auxprofit, &ConstructionItem::laborcost, &ConstructionItem::laborprofit,
          &ConstructionItem::loss})
        EXPECT_EQ(back.*field, item.*field);
    ASSERT_EQ(back.mainMaterials.size(), 1);
    EXPECT_EQ(back.mainMaterials[0].price, 1.155);
    EXPECT_EQ(back.mainMaterials[0].num, 0.125);

    other.b.AddItem(0, back);
    ASSERT_EQ(other.b.Rows(), 3);
    // Compares the amounts with == on purpose of exactness: even a difference in the last bit
    // counts as changed money.
    const auto sameMoney = [](const RowMoney& a, const RowMoney& b) {
        return a.laborSubtotal == b.laborSubtotal && a.materialSubtotal == b.materialSubtotal &&
               a.total == b.total && a.laborCost == b.laborCost && a.materialCost == b.materialCost &&
               a.costTotal == b.costTotal;
    };
    // Row 1 of the first window was priced before the save and is not touched afterwards, so it
    // serves as the reference for both rows below.
    const RowMoney& saved = env.b.Row(1).Money();
    // Row 1 was read from the file; row 2 was priced just now from the library that came with it.
    // Both have to match, which checks the stored row and the stored library separately.
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(sameMoney(other.b.Row(row).Money(), saved))
            << other.b.Row(row).total << " " << saved.total;
        // The shown texts are compared too, from quantity to total inclusive, so that a change in
        // formatting is caught as well as one in the amounts.
        for (int col = BudgetCol::kQuantity; col <= BudgetCol::kTotal; ++col)
            EXPECT_EQ(other.b.Table().Model().text(BudgetPage::G(row), col),
                      env.b.Table().Model().text(BudgetPage::G(1), col))
                << "col " << col;
    }
    ExpectConsistent(other.b);
}

// ---- refusals -----------------------------------------------------------------------------------

namespace {

// The state that a refused open must leave alone, copied by value before the open so that later
// changes to the environment cannot reach it.
struct Snapshot {
    int rows;
    double total;
    qsizetype libraryItems;
    QString title;
    QString filePath;
    QString openedPath;
    int currentTemplate;

    // The initialisers are matched by position, so they must follow the order of the fields. The
    // title and the two paths have the same type, and swapping them would still compile.
    static Snapshot Of(ProjectEnv& env) {
        const CAppData& d = env.b.data;
        return {env.b.Rows(),        d.m_projectTotal,   d.m_libraryItems.size(), d.m_projectTitle,
                d.m_projectFilePath, d.m_openedFilePath, d.m_currentTemplate};
    }
    // Uses EXPECT and not ASSERT, so one run reports all the fields that a refusal changed.
    void ExpectSame(const Snapshot& o) const {
        EXPECT_EQ(rows, o.rows);
        EXPECT_DOUBLE_EQ(total, o.total);
        EXPECT_EQ(libraryItems, o.libraryItems);
        EXPECT_EQ(title, o.title);
        EXPECT_EQ(filePath, o.filePath);
        EXPECT_EQ(openedPath, o.openedPath);
        EXPECT_EQ(currentTemplate, o.currentTemplate);
    }
};

// Builds a complete project part with no library block after it. The head goes in as raw markup,
// so a case can leave out or spoil the template index there; a case that needs a library block
// appends it to the result.
QString ProjectWithout(const QString& body, const QString& head) {
    return "<?xml version='1.0' encoding='utf-8'?>\n<fileZov><root>\n   " + head + "\n   <Item>" + body +
           "\n   </Item>\n</root></fileZov>\n";
}

}  // namespace

TEST(ProjectFile, RefusedFilesChangeNothingAndSayWhy) {
    // A well-formed room that is valid on its own. Cases that need contents inside it keep the
    // text up to the first '>' and add their own children and closing tag.
    const QString room =
        "\n      <room name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\">\n      "
        "</room>";
    // make puts the bad file at the path, or leaves nothing there for the missing file; message is
    // the last notice the user must see.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        QString message;
    };
    const QString corrupt = "文件已损坏或过大，读取失败";
    const std::vector<Case> cases = {
        {"missing file", [](const QString&) {}, "该文件已不存在，请重新选择"},
        {"no end of the project part",
         [](const QString& p) {
             WriteTextFile(p, "<?xml?>\n<fileZov><root><TemplateCurrent>0</TemplateCurrent>");
         },
         corrupt},
        {"over 64 MB", [](const QString& p) { ASSERT_TRUE(MakeSparseFile(p, ReadLimits::kFileBytes + 1)); },
         corrupt},
        {"over 100,000 rows",
         [&](const QString& p) {
             // One row more than the 100,000 allowed. The rooms are empty tags, which keeps the
             // text far below the 64 MB limit, so it is the row count that is refused.
             QString body;
             for (int i = 0; i < 100001; ++i) body += "<room/>";
             WriteTextFile(p, ProjectWithout(body, "<TemplateCurrent>0</TemplateCurrent>"));
         },
         corrupt},
        {"FIFO", [](const QString& p) { ASSERT_TRUE(MakeFifo(p)); }, corrupt},
        {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(LinkToEndlessDevice(p)); }, corrupt},
        {"a room with one door past the limit",
         [&](const QString& p) {
             // A door that is fine by itself, repeated to one past the limit, so the count is the
             // only thing to refuse. The material and library cases below work in the same way.
             const QString door = "\n           <door doorName=\"门\" long=\"0.90\" width=\"2.00\" />";
             WriteTextFile(p, ProjectWithout(room.left(room.indexOf('>') + 1) +
                                                 door.repeated(ReadLimits::kOpeningsPerRoom + 1) + "</room>",
                                             "<TemplateCurrent>0</TemplateCurrent>"));
         },
         corrupt},
        {"an item with one material past the limit",
         [&](const QString& p) {
             const QString material = "<mt kind=\"0\" id=\"水泥\" classify=\"辅材\" price=\"1\" num=\"1\" />";
             WriteTextFile(p, ProjectWithout(room.left(room.indexOf('>') + 1) +
                                                 "<construction name=\"a\" kind=\"泥工\"><brand unit=\"m\">" +
                                                 material.repeated(ReadLimits::kMaterialsPerItem + 1) +
                                                 "</brand></construction></room>",
                                             "<TemplateCurrent>0</TemplateCurrent>"));
         },
         corrupt},
        {"a library block with one item past the limit",
         [&](const QString& p) {
             // The project part is sound here and only the library block is too long. The open
             // must still be refused as a whole, and must not fall back to the template that the
             // index names.
             WriteTextFile(p, ProjectWithout(room, "<TemplateCurrent>0</TemplateCurrent>") +
                                  "<fileTemplate><root><project name=\"P\" kind=\"K\">" +
                                  QString("<construction/>").repeated(ReadLimits::kLibraryItems + 1) +
                                  "</project></root></fileTemplate>");
         },
         corrupt},
        {"older version without a template index",
         [&](const QString& p) { WriteTextFile(p, ProjectWithout(room, "<version>x</version>")); },
         "仅支持新版本造价保存的预算，请使用2018R2或更前版本导入旧版本保存的预算"},
        {"index past the template list",
         [&](const QString& p) {
             // The environment lists two templates, so 12 lies past the end of the list.
             WriteTextFile(p, ProjectWithout(room, "<TemplateCurrent>12</TemplateCurrent>"));
         },
         "预算对应模板不存在,读取失败"},
        {"negative index",
         [&](const QString& p) {
             WriteTextFile(p, ProjectWithout(room, "<TemplateCurrent>-1</TemplateCurrent>"));
         },
         "预算对应模板不存在,读取失败"},
        {"template of the index missing",
         [&](const QString& p) {
             // Index 1 is inside the list, but the file it names does not exist; this reaches a
             // later check than the two cases above and gives the same message.
             WriteTextFile(p, ProjectWithout(room, "<TemplateCurrent>1</TemplateCurrent>"));
         },
         "预算对应模板不存在,读取失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnv env;
        // Neither file is created. The two entries only give the index cases a list to be inside
        // or outside of.
        env.b.data.m_templateFiles = {env.Path("t0.xml"), env.Path("gone.xml")};
        // A budget with a room and an item, so there is something to lose if a refused open
        // cleared the page before it had read the file.
        AddRoom(env, MakeRoom("旧", 3, 3, 1));
        env.b.AddItem(0, SmallLibrary()[0]);
        // Both paths differ from the file about to be opened, so taking over the refused path
        // would show in the snapshot.
        env.b.data.m_projectFilePath = env.b.data.m_openedFilePath = env.Path("old.zov");
        env.b.data.m_currentTemplate = 0;
        const Snapshot before = Snapshot::Of(env);
        const QString path = env.Path("bad.zov");
        c.make(path);
        EXPECT_FALSE(env.Open(path));
        ASSERT_FALSE(env.notices.isEmpty());
        // Only the last notice is compared, as it is the one that gives the reason.
        EXPECT_EQ(env.notices.back(), c.message);
        Snapshot::Of(env).ExpectSame(before);
        EXPECT_TRUE(env.b.data.m_projectTemplateSource.isEmpty());
        EXPECT_EQ(env.b.data.m_pendingOperation, 0);
        ExpectConsistent(env.b);
    }
}

TEST(ProjectFile, DamageThatLeavesABudgetOpensItAndSaysSoOnce) {
    ProjectEnv env;
    QByteArray bytes = ReadBytes(kFixtures + "two_rooms.zov");
    // The bytes FF, FE and FD do not occur in valid UTF-8, so the decoder has to put U+FFFD in
    // their place while the markup around the name stays whole.
    bytes.replace("主卧", "\xFF\xFE\xFD");
    QFile f(env.Path("damaged.zov"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(env.Open(env.Path("damaged.zov")));
    // Comparing the whole list, and not just its last entry, is what proves that the notice came
    // once.
    EXPECT_EQ(env.notices, QStringList{"文件内容不完整，部分内容未能读取"});
    EXPECT_EQ(env.b.Rows(), 5);
    EXPECT_TRUE(env.b.Row(0).room.name.contains(QChar(0xFFFD)));
    ExpectConsistent(env.b);
}

// The command line's project is read ahead while the window is built. The open shows that
// reading only while it is the file the open reads: a file rewritten after the reading, or
// another path, is read anew; a damaged file read ahead opens with the notice it always has.
TEST(ProjectFile, AReadAheadServesOnlyAnOpenOfTheSameUnchangedFile) {
    const QByteArray original = ReadBytes(kFixtures + "two_rooms.zov");
    QByteArray renamed = original;
    renamed.replace("主卧", "书房");
    QByteArray damaged = original;
    damaged.replace("主卧", "\xFF\xFE\xFD");
    const QString damagedNotice = "文件内容不完整，部分内容未能读取";
    struct Case {
        const char* name;
        QByteArray readAhead;  // the file when it is read ahead
        QByteArray atOpen;     // the file the open finds
        bool otherPath;        // the open reads another file of that content
        QString firstRoom;
        QStringList notices;
    };
    // 主卧 and 书房 both take six bytes in UTF-8, so the renamed file is exactly as long as the
    // original. A check that compared sizes alone would show the stale reading.
    const Case cases[] = {
        {"unchanged", original, original, false, "主卧", {}},
        {"rewritten after the reading", original, renamed, false, "书房", {}},
        {"another file opened", original, renamed, true, "书房", {}},
        {"damaged", damaged, damaged, false, QString(QChar(0xFFFD)), {damagedNotice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectEnv env;
        const QString path = env.Path("命令行.zov");
        const QString other = env.Path("另一个.zov");
        // Writes beside the target and renames, so the path gets a new file and not an edited one.
        // The old file is removed first because QFile::rename does not overwrite an existing one.
        const auto write = [](const QString& to, const QByteArray& bytes) {
            QFile file(to + ".new");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
            QFile::remove(to);
            ASSERT_TRUE(QFile::rename(to + ".new", to));
        };
        write(path, c.readAhead);
        auto readAhead = std::make_unique<ProjectPrefetch>(path, env.b.data.m_defaultRoomNames);
        // The reading must be finished before the file is rewritten below. Otherwise it might pick
        // up the new content, and the case would pass without testing anything.
        readAhead->Wait();
        if (c.otherPath)
            write(other, c.atOpen);
        else if (c.atOpen != c.readAhead)
            write(path, c.atOpen);
        // The commands take over the reading here; the test cannot use it after the move.
        env.commands.UseReadAhead(std::move(readAhead));
        ASSERT_TRUE(env.Open(c.otherPath ? other : path));
        ASSERT_EQ(env.b.Rows(), 5);
        // Only the start is compared, because the damaged name may hold more than one replacement
        // character.
        EXPECT_TRUE(env.b.Row(0).room.name.startsWith(c.firstRoom)) << env.b.Row(0).room.name.toStdString();
        EXPECT_EQ(env.notices, c.notices);
        ExpectConsistent(env.b);
    }
}

// Each open of a damaged file leaves it alone: the save proposes the first free recovery name
// beside it, never the file itself, and writes the budget there.
TEST(ProjectFile, ABudgetReadInPartIsSavedBesideTheDamagedFile) {
    ProjectEnv env;
    QByteArray bytes = ReadBytes(kFixtures + "two_rooms.zov");
    bytes.replace("主卧", "\xFF\xFE\xFD");
    const QString damaged = env.Path("旧 工程.zov");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    env.b.data.m_recentProjects = {damaged};

    // The first round finds no recovery file and expects the plain name. Its save creates that
    // file, so the second round has to move on to the numbered name.
    const QString recovered[] = {env.Path("旧 工程 (恢复).zov"), env.Path("旧 工程 (恢复2).zov")};
    for (const QString& expected : recovered) {
        SCOPED_TRACE(expected.toStdString());
        env.notices.clear();
        env.openPath = damaged;
        ASSERT_TRUE(RunGuarded([&] { env.commands.OpenProjectWithDialog(true); }));
        EXPECT_EQ(env.notices, QStringList{"文件内容不完整，部分内容未能读取"});
        // The open already sets both paths to the recovery name, although no such file exists
        // until the save below.
        EXPECT_EQ(env.b.data.m_openedFilePath, expected);
        EXPECT_EQ(env.b.data.m_projectFilePath, expected);
        ASSERT_TRUE(env.SaveTo(expected));
        EXPECT_EQ(env.proposedPaths.back(), expected);
        // The damaged file must keep its bytes in both rounds, as it may still hold content that
        // could not be read.
        EXPECT_EQ(ReadBytes(damaged), bytes);
        EXPECT_TRUE(QFile::exists(expected));
    }
    // An undamaged file stays the current one.
    env.openPath = recovered[0];
    // The recovered file was written whole, so opening it raises no doubt and it stays the target
    // of the next save.
    ASSERT_TRUE(RunGuarded([&] { env.commands.OpenProjectWithDialog(true); }));
    EXPECT_EQ(env.b.data.m_projectFilePath, recovered[0]);
}

TEST(ProjectFile, TemplateIndexAndVersion) {
    struct Case {
        QString version;
        int stored;
        int opened;
    };
    // The index moves only for some pairs of version and number: under Tarvello20161009 a stored 7
    // opens as 8 while 5 stays 5, and under Tarvello20180520 a stored 7 stays 7.
    const std::vector<Case> cases = {
        {"Tarvello20161009", 7, 8}, {"Tarvello20161009", 5, 5}, {"Tarvello20180520", 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The blank before the number is part of the case: a padded index such as " 7" still has
        // to be read as 7.
        const TemplateIndex index =
            ReadTemplateIndex(QString("<version>%1</version>\n   <TemplateCurrent> %2</TemplateCurrent>")
                                  .arg(c.version)
                                  .arg(c.stored));
        EXPECT_TRUE(index.found);
        EXPECT_EQ(index.index, c.opened);
    }
    // A misspelt tag must be reported as not found, so that it cannot pass for template 0.
    EXPECT_FALSE(ReadTemplateIndex(u"<TemplateCurrnt>1</TemplateCurrnt>").found);
}

TEST(ProjectFile, HeadValuesAreReadWithinTheHeadWithoutTheirPaddingAndEmptyOnesShowTheirLabels) {
    // The name before the head and the date after it are decoys. A search through the whole text
    // would return "outside" for the name and 2020 for the date.
    const QString text =
        "<name> outside </name><head>\t<name> 项目一 </name><address>  </address>"
        "<customer> 张三 </customer></head><Date> 2020 </Date>";
    const QStringList values = ReadProjectHeadValues(text);
    ASSERT_EQ(values.size(), 9);
    EXPECT_EQ(values[0], "项目一");
    EXPECT_EQ(values[1], "");
    EXPECT_EQ(values[2], "张三");
    EXPECT_EQ(values[8], "");
    // The address holds only blanks and the date is not in the head at all. Both read as empty,
    // and both are shown as their label.
    const QStringList shown = HeadValuesOrLabels(values);
    EXPECT_EQ(shown[1], "项目地址");
    EXPECT_EQ(shown[8], "编制日期");
}

TEST(ProjectFile, ReadableTemplateBlockMakesNoRequestAndWithoutItExactlyOne) {
    ProjectEnv env;
    FakeWebService service;
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, service.Host()));
    const QString templateText =
        WriteTemplateText(SmallLibrary(), RoomTypeNamesInCodeOrder(), TemplateLayout::File);
    // The fake service would answer with a usable template, so an unneeded request would succeed
    // quietly; counting the requests is what reveals it.
    service.SetDefaultReply(FakeWebService::Reply::Ok(templateText.toUtf8()));

    env.b.data.m_templateCatalog = {TemplateCatalogEntry{"Tarvello9", "默认", "", "", "budgettype=0"}};
    env.b.data.m_templateFiles = {env.Path("Tarvello9.xml")};
    ASSERT_TRUE(WriteTextFile(env.Path("Tarvello9.xml"), templateText));
    ASSERT_TRUE(env.Open(kFixtures + "two_rooms.zov"));
    EXPECT_TRUE(service.Requests().isEmpty());

    // The same project without its template block loads template 0 of the catalogue.
    QString text;
    ASSERT_TRUE(ReadTextFile(kFixtures + "two_rooms.zov", text));
    text.truncate(text.indexOf("<fileTemplate>"));
    ASSERT_TRUE(WriteTextFile(env.Path("bare.zov"), text));
    // Without this the two items left by the first open would satisfy the count below even if
    // nothing had been loaded.
    env.b.data.m_libraryItems.clear();
    ASSERT_TRUE(env.Open(env.Path("bare.zov")));
    // The first open made no request, so this total of one belongs to the second open, although
    // the template file is also present on disk.
    EXPECT_EQ(service.Requests().size(), 1);
    EXPECT_EQ(env.b.data.m_libraryItems.size(), 2);
    EXPECT_EQ(env.b.data.m_currentTemplate, 0);
    EXPECT_EQ(env.b.Rows(), 5);
    EXPECT_TRUE(env.notices.isEmpty()) << "a file without a library is not damaged";

    // A library block cut short: the budget opens on the system template and the user is told
    // that part of the file could not be read, instead of losing the edited library in silence.
    ASSERT_TRUE(ReadTextFile(kFixtures + "two_rooms.zov", text));
    // The opening tag takes 14 of the 40 characters kept, so the library block begins but has no
    // end. That makes it damaged, where the file above simply had none.
    text.truncate(text.indexOf("<fileTemplate>") + 40);
    ASSERT_TRUE(WriteTextFile(env.Path("cut.zov"), text));
    ASSERT_TRUE(env.Open(env.Path("cut.zov")));
    EXPECT_EQ(env.notices, QStringList{"文件内容不完整，部分内容未能读取"});
    EXPECT_EQ(env.b.Rows(), 5);
    SetServiceHost(ServiceEndpoint::DataHost, "");
}

// ---- saving -------------------------------------------------------------------------------------

TEST(ProjectFile, SavingOnePathTwiceKeepsItOnceAtTheEndOfTheRecentList) {
    ProjectEnv env;
    const QString a = env.Path("a.zov");
    const QString b = env.Path("b.zov");
    env.b.data.m_unsavedNewProject = true;
    ASSERT_TRUE(env.SaveTo(a));
    EXPECT_EQ(env.proposedPaths.back(), DocumentsFolder() + "/新工程.zov");
    EXPECT_EQ(env.titleRenewals, 1);
    ASSERT_TRUE(env.SaveTo(b));
    ASSERT_TRUE(env.SaveTo(a));
    // An opened or saved project is proposed under its own name.
    EXPECT_EQ(env.proposedPaths.back(), b);
    ASSERT_TRUE(env.SaveTo(a));
    // The saves went to a, b, a and a. The list grows from {a} to {a, b}, the third save moves a
    // to the end, and the fourth leaves {b, a} as it is.
    EXPECT_EQ(env.b.data.m_recentProjects, (QStringList{b, a}));
    EXPECT_EQ(env.b.data.m_projectFilePath, a);
    // Four saves give three renewals: the path changed from none to a, then to b, then back to a,
    // and the last save wrote to the path already current.
    EXPECT_EQ(env.titleRenewals, 3);
    EXPECT_FALSE(env.b.data.m_unsavedNewProject);

    // A cancelled dialog changes nothing.
    env.b.data.m_modified = 1;
    EXPECT_FALSE(env.SaveTo(""));
    EXPECT_EQ(env.b.data.m_modified, 1);
}

TEST(ProjectFile, AFailedSaveSaysSoAndKeepsTheBudgetModified) {
    ProjectEnv env;
    AddRoom(env, MakeRoom("客厅", 5, 4, 1));
    env.b.data.m_modified = 1;
    // A regular file stands where the path needs a folder, so nothing can be created below it.
    // Unlike a missing permission, this also fails for a privileged user.
    const QString blocked = env.Path("file-not-folder");
    ASSERT_TRUE(WriteTextFile(blocked, "x"));
    EXPECT_FALSE(env.SaveTo(blocked + "/project.zov"));
    EXPECT_EQ(env.notices, QStringList{"保存失败，文件未能写入"});
    // The budget must still count as modified, and the failed path must not enter the recent list
    // or become the current file.
    EXPECT_EQ(env.b.data.m_modified, 1);
    EXPECT_TRUE(env.b.data.m_recentProjects.isEmpty());
    EXPECT_TRUE(env.b.data.m_projectFilePath.isEmpty());
}

// ---- opening ------------------------------------------------------------------------------------

TEST(ProjectFile, OpenCommandAsksToSaveAndOpensThroughTheDialog) {
    ProjectEnv env;
    AddRoom(env, MakeRoom("客厅", 5, 4, 1));
    env.b.data.m_modified = 1;
    int dialogs = 0;
    // Plays the user in the open dialog: picks a file and presses the button for a local one. The
    // counter shows whether the command got as far as the dialog at all.
    env.commands.m_runOpenDialog = [&](COpneFileDlg& dialog) {
        ++dialogs;
        env.openPath = kFixtures + "two_rooms.zov";
        dialog.OnBnClickedOpenLocal();
    };
    // Cancel changes nothing.
    env.promptAnswer = IDCANCEL;
    env.commands.OnOpenProject();
    EXPECT_EQ(dialogs, 0);
    // OK with a cancelled save stops too.
    env.promptAnswer = IDOK;
    env.savePath.clear();
    env.commands.OnOpenProject();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(env.b.Rows(), 1);
    // No opens.
    env.promptAnswer = IDNO;
    // Counted from here, so the check below measures only the open that goes through.
    const int renewals = env.titleRenewals;
    RunGuarded([&] { env.commands.OnOpenProject(); });
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(env.b.Rows(), 5);
    EXPECT_EQ(env.b.data.m_projectFilePath, kFixtures + "two_rooms.zov");
    EXPECT_EQ(env.titleRenewals, renewals + 1);
    EXPECT_TRUE(env.b.data.m_projectOpened);
    EXPECT_TRUE(env.b.data.m_projectTemplateSource.isEmpty());
    EXPECT_EQ(env.b.data.m_pendingOperation, 0);
}

TEST(ProjectFile, OpenBudgetDialogListsExistingRecentProjectsNewestFirst) {
    ProjectEnv env;
    const QString a = env.Path("a.zov");
    const QString c = env.Path("c.zov");
    // The content is no project, which does not matter here: the list asks only whether the files
    // exist.
    WriteTextFile(a, "x");
    WriteTextFile(c, "x");
    // Stored oldest first, with a missing file and an empty entry in between. The dialog shows c
    // above a, selects c, and writes the list back without the two dead entries.
    env.b.data.m_recentProjects = {a, env.Path("gone.zov"), "", c};
    COpneFileDlg dialog(nullptr, env.b.data, &env.commands);
    ASSERT_EQ(dialog.RecentTree()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.RecentTree()->topLevelItem(0)->data(0, COpneFileDlg::kPathRole).toString(), c);
    EXPECT_EQ(dialog.m_selectedPath, c);
    EXPECT_EQ(env.b.data.m_recentProjects, (QStringList{a, c}));
    // The tree and the buttons fill the dialog from top to bottom with ordinary margins.
    EXPECT_LE(LargestEmptyBand(dialog), 40);
    EXPECT_EQ(dialog.width(), 646);

    // The selected project has gone since: the dialog says so and stays.
    QFile::remove(c);
    dialog.OnBnClickedOpenSelected();
    EXPECT_EQ(env.notices.back(), "文件不存在，可能路径位置发生改变，请选择其他预算");
    dialog.m_selectedPath.clear();
    dialog.OnBnClickedOpenSelected();
    EXPECT_EQ(env.notices.back(), "请选择一个预算");

    // A file picked in the open dialog that does not exist.
    env.openPath = env.Path("nothing.zov");
    dialog.OnBnClickedOpenLocal();
    EXPECT_EQ(env.notices.back(), "文件不存在,请输入正确的文件名");
    EXPECT_FALSE(env.b.data.m_projectOpened);
    EXPECT_EQ(env.b.data.m_pendingOperation, 0);
}

// A FIFO named like a project, picked from the recent list or in the open dialog, is refused
// as damaged at once instead of waiting for a writer that never comes.
TEST(ProjectFile, AFifoFromTheRecentListOrTheOpenDialogIsRefusedWithoutWaiting) {
    ProjectEnv env;
    AddRoom(env, MakeRoom("客厅", 5, 4, 1));
    const QString fifo = env.Path("pipe.zov");
    ASSERT_TRUE(MakeFifo(fifo));
    env.b.data.m_recentProjects = {fifo};
    COpneFileDlg dialog(nullptr, env.b.data, &env.commands);
    // A FIFO exists as far as the recent list is concerned, so it is offered and selected like a
    // project; the refusal has to come from the read.
    ASSERT_EQ(dialog.m_selectedPath, fifo);
    RunGuarded([&] { dialog.OnBnClickedOpenSelected(); });
    EXPECT_EQ(env.notices.back(), "文件已损坏或过大，读取失败");
    // Emptied so that the second check cannot be met by the notice of the first attempt.
    env.notices.clear();
    env.openPath = fifo;
    RunGuarded([&] { dialog.OnBnClickedOpenLocal(); });
    EXPECT_EQ(env.notices.back(), "文件已损坏或过大，读取失败");
    EXPECT_FALSE(env.b.data.m_projectOpened);
    EXPECT_EQ(env.b.Rows(), 1);
    EXPECT_EQ(env.b.data.m_pendingOperation, 0);
}

TEST(ProjectFile, LoadProjectFileTemplateLoadsOnlyTheLibrary) {
    ProjectEnv env;
    AddRoom(env, MakeRoom("客厅", 5, 4, 1));
    env.b.data.m_libraryItems.clear();
    EXPECT_TRUE(env.commands.LoadProjectFileTemplate(kFixtures + "two_rooms.zov"));
    EXPECT_EQ(env.b.data.m_libraryItems.size(), 2);
    // The room added above is still the only row: the five rows of the project file must not reach
    // the page.
    EXPECT_EQ(env.b.Rows(), 1);
    EXPECT_TRUE(env.b.data.m_projectTemplateSource.isEmpty());
    // A missing file is reported by the return value along with the notice, so this call needs no
    // guard around it.
    EXPECT_FALSE(env.commands.LoadProjectFileTemplate(env.Path("missing.zov")));
    EXPECT_EQ(env.notices.back(), "该文件已不存在，请重新选择");
}
