// The quota-library format: golden bytes of the writers, write -> read round trips, the reader's
// edge cases, and what CAppData::LoadTemplate keeps or leaves after a failure.

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <functional>

#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "platform/FrameworkTranslations.h"
#include "platform/Notice.h"
#include "platform/Numbers.h"
#include "platform/ReadLimits.h"
#include "platform/TextFile.h"
#include "tests/core/TemplateTestSupport.h"
#include "tests/support/NonRegularFiles.h"

namespace {

// UTF-8 byte order mark, three bytes. Expected encodings put it once at the start, so tests cut it
// off with mid(kMark.size()) when only the text behind it counts.
const QByteArray kMark("\xEF\xBB\xBF");

// What a written item reads back as: the same numbers, names of categories without leading
// blanks, materials without the attributes the writer leaves out.
void ExpectReadsBackAs(const LibraryItem& read, const LibraryItem& written, bool withSelection) {
    // Names the item in every failure message, since callers run this helper in a loop over a
    // whole library and the line number alone would not tell which item differs.
    SCOPED_TRACE(written.name.toStdString());
    EXPECT_EQ(read.projectName, written.projectName.trimmed());
    EXPECT_EQ(read.kind, written.kind);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.desc, written.desc);
    EXPECT_EQ(read.unit, written.unit);
    EXPECT_EQ(read.amountSlots, written.amountSlots);
    // Pointers to members let one loop compare all rates and totals. The comparison is EXPECT_EQ
    // rather than a tolerance, because the writer promises text that gives back the very same
    // double.
    for (double ConstructionItem::*member :
         {&ConstructionItem::loss, &ConstructionItem::main, &ConstructionItem::profit,
          &ConstructionItem::auxiliary, &ConstructionItem::auxprofit, &ConstructionItem::laborcost,
          &ConstructionItem::laborprofit})
        EXPECT_EQ(read.*member, written.*member);
    // Guards the indexing below. A failed ASSERT leaves only this helper, not the calling test, so
    // the caller goes on with its next item.
    ASSERT_EQ(read.amounts.size(), written.amounts.size());
    for (qsizetype i = 0; i < read.amounts.size(); ++i) {
        const QuantityFormula& r = read.amounts[i];
        const QuantityFormula& w = written.amounts[i];
        EXPECT_EQ(r.serial, w.serial);
        EXPECT_EQ(r.bDefault, w.bDefault);
        EXPECT_EQ(r.RoomName, w.RoomName);
        for (double QuantityFormula::*member :
             {&QuantityFormula::Area, &QuantityFormula::LaterArea, &QuantityFormula::WindowArea,
              &QuantityFormula::DoorArea, &QuantityFormula::perimeter, &QuantityFormula::WindowPerimeter,
              &QuantityFormula::DoorPerimeter, &QuantityFormula::length, &QuantityFormula::width,
              &QuantityFormula::DoorWidth, &QuantityFormula::height, &QuantityFormula::DoorCount,
              &QuantityFormula::constant})
            EXPECT_EQ(r.*member, w.*member);
    }
    // A lambda returning void, so that ASSERT_EQ may be used inside. A size mismatch ends only the
    // list at hand, and the other material list is still compared.
    const auto expectMaterials = [&](const QList<MaterialLine>& r, const QList<MaterialLine>& w) {
        ASSERT_EQ(r.size(), w.size());
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].serial, w[i].serial);
            EXPECT_EQ(r[i].name, w[i].name);
            EXPECT_EQ(r[i].classify, w[i].classify);
            EXPECT_EQ(r[i].model, w[i].model);
            EXPECT_EQ(r[i].unit, w[i].unit);
            EXPECT_EQ(r[i].price, w[i].price);
            EXPECT_EQ(r[i].num, w[i].num);
            EXPECT_EQ(r[i].brand, w[i].brand);
            EXPECT_EQ(r[i].desc, w[i].desc);
            // The file layout carries no selection, and a missing bSelect reads as 1. With
            // withSelection false, a material written with 0 is therefore expected back as 1; in a
            // project block it stays 0.
            EXPECT_EQ(r[i].bSelect, withSelection ? w[i].bSelect : 1);
            // The shop attributes are expected empty whatever the written item held, because the
            // writer leaves them out. That is why these two checks do not look at w.
            EXPECT_TRUE(r[i].goods_id.isEmpty() && r[i].pack_unit.isEmpty() && r[i].goods_id_type.isEmpty());
            EXPECT_EQ(r[i].pack_num, 0.0);
        }
    };
    expectMaterials(read.auxiliaryMaterials, written.auxiliaryMaterials);
    expectMaterials(read.mainMaterials, written.mainMaterials);
}

// Puts g_appData into a known state with a recognisable library already loaded.
class LoadTemplateTest : public ::testing::Test {
protected:
    // The handler captures this fixture, so it must be taken out again before the fixture is
    // destroyed; TearDown does so, also after a failed assertion in the test body.
    void SetUp() override {
        m_previousHandler =
            SetNoticeHandler([this](const QString& text, const QString&) { m_notices << text; });
        ResetState();
    }
    void TearDown() override { SetNoticeHandler(m_previousHandler); }

    // Tests that loop over several cases call this again before each one, so that what one load
    // changed or reported cannot hide or fake a result in the next.
    void ResetState() {
        CAppData& d = g_appData;
        // Index 0 is the one for which LoadTemplate stores the text it read as the default
        // template text; tests that want the other branch set a different index.
        d.m_currentTemplate = 0;
        d.m_projectTemplateSource.clear();
        d.m_account.clear();
        d.m_defaultRoomNames = DefaultRoomNames();
        // Seven names that differ from DefaultRoomNames(), so both a load that took effect and a
        // fall-back to the defaults would show up in ExpectLibraryUnchanged.
        d.m_roomNames = QStringList(7, QStringLiteral("旧"));
        d.m_libraryItems = {Item("旧类", "旧", "旧项目", "")};
        // Empties every room-type list first; the next line then fills only the list at display
        // position 0.
        d.m_roomTypeItems = {};
        d.m_roomTypeItems[0] = d.m_libraryItems;
        d.m_templateProjects = {{"旧", "旧类"}};
        d.m_defaultTemplateText = QStringLiteral("previous default text");
        d.m_templateEditable = true;
        // SaveDefaultTemplateText writes into the program folder. Pointing it at the temporary
        // folder keeps the tests away from real files.
        d.m_programDir = m_dir.path();
        m_notices.clear();
    }

    // Uses EXPECT because ASSERT needs a function that returns void. The path comes back even if
    // writing failed, and the test then goes on with a recorded failure.
    QString WriteTemplate(const QString& name, const QString& text) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteTextFile(path, text));
        return path;
    }

    // Compares with the values ResetState sets, so it holds only if the test has not changed these
    // fields itself since the last reset. The project list, the notices and the editable flag are
    // not covered; tests check those on their own where they matter.
    void ExpectLibraryUnchanged() {
        const CAppData& d = g_appData;
        ASSERT_EQ(d.m_libraryItems.size(), 1);
        EXPECT_EQ(d.m_libraryItems[0].name, QStringLiteral("旧项目"));
        EXPECT_EQ(d.m_roomTypeItems[0].size(), 1);
        EXPECT_EQ(d.m_roomNames, QStringList(7, QStringLiteral("旧")));
        EXPECT_EQ(d.m_defaultTemplateText, QStringLiteral("previous default text"));
    }

    // Created anew for each test along with the fixture and removed with its contents when the
    // fixture is destroyed, so file names may repeat between tests.
    QTemporaryDir m_dir;
    QStringList m_notices;
    NoticeHandler m_previousHandler;
};

// ---------------------------------------------------------------- writers

TEST(TemplateWriter, FileLayoutMatchesGoldenBytes) {
    // Compared as encoded bytes instead of as a string, so the mark and the line ends count as
    // well as the text.
    const QString text = WriteTemplateText(GoldenLibrary(), DefaultRoomNames(), TemplateLayout::File);
    EXPECT_EQ(EncodeTextBytes(text), ReadFileBytes(FixturePath("template/golden_file.xml")));
}

// WriteTemplateBlock must add to m_xmlText and keep what is already there. The golden file holds
// the block alone and starts with its own mark, while the joined text has one mark at its very
// beginning, so the mark is cut from the golden bytes and put before the body.
TEST(TemplateWriter, ProjectBlockIsAppendedToXmlTextWithGoldenBytes) {
    g_appData.m_libraryItems = GoldenLibrary();
    g_appData.m_roomNames = DefaultRoomNames();
    g_appData.m_xmlText = QStringLiteral("<body/>\n");
    g_appData.WriteTemplateBlock();
    const QByteArray golden = ReadFileBytes(FixturePath("template/golden_block.txt"));
    // Without this check, a golden file lacking the mark would lose its first three real bytes in
    // mid() below and the mismatch would be hard to read.
    ASSERT_TRUE(golden.startsWith(kMark));
    // The body was set with a bare line feed and is expected with CR LF: the encoder converts line
    // ends, the writer works with line feeds only.
    EXPECT_EQ(EncodeTextBytes(g_appData.m_xmlText), kMark + "<body/>\r\n" + golden.mid(kMark.size()));
}

// With no item there is no opening project tag, yet the closing line is still part of the text.
// The expected string fixes this exact output, including the missing line feed after the last tag.
TEST(TemplateWriter, EmptyLibraryStillClosesTheProjectElement) {
    const QStringList names = {"a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(
        WriteTemplateText({}, names, TemplateLayout::File),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n"
                       "  <room name1=\"a\" name2=\"b\" name3=\"c\" name4=\"d\" name5=\"e\" name6=\"f\" "
                       "name7=\"g\"/>\n  </project>\n</root>"));
    EXPECT_TRUE(
        WriteTemplateText({}, names, TemplateLayout::ProjectBlock).endsWith("</root></fileTemplate>"));
}

// A number is written with the layout's decimals when they give it back, otherwise with the
// fewest that do; the text never depends on the locale.
TEST(TemplateWriter, NumbersKeepTheLayoutsDecimalsUnlessTheyWouldChangeTheValue) {
    // One value is written twice in the same item, as loss with at least two decimals and as
    // labour cost with at least three, so each row holds both expected texts.
    struct Case {
        double value;
        const char* twoDecimals;    // loss
        const char* threeDecimals;  // labour cost
    };
    // Take 0.125: two decimals give 0.12 or 0.13, neither of which reads back as 0.125, so a third
    // is added. 0.1 reads back from "0.10" and keeps the two decimals. 1e30 and 3.4e38 show the
    // digits of the nearest double without an exponent, 1e-7 is also written out in full, and
    // negative zero keeps its sign.
    const Case cases[] = {
        {-2.5, "-2.50", "-2.500"},
        {-0.0, "-0.00", "-0.000"},
        {0.1, "0.10", "0.100"},
        {1e30, "1000000000000000019884624838656.00", "1000000000000000019884624838656.000"},
        {0.125, "0.125", "0.125"},  // a rate of 12.5 %: "0.12" would read back as 12 %
        {1.155, "1.155", "1.155"},
        {0.0005, "0.0005", "0.0005"},
        {0.0015, "0.0015", "0.0015"},
        {123456.789, "123456.789", "123456.789"},
        {1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
        {1e-7, "0.0000001", "0.0000001"},
        {3.4e38, "339999999999999996123846586046231871488.00", "339999999999999996123846586046231871488.000"},
    };
    LibraryItem item = Item("p", "k", "n", "");
    for (const Case& c : cases) {
        item.laborcost = c.value;
        item.loss = c.value;
        const QString text = WriteTemplateText({item}, DefaultRoomNames(), TemplateLayout::File);
        // The pattern reaches to the next attribute, so the whole value has to match. Looking for
        // loss="0.12 alone would also be satisfied by 0.125.
        EXPECT_TRUE(text.contains(QStringLiteral(" loss=\"%1\" main=").arg(c.twoDecimals))) << c.value;
        // The two blanks before laborprofit belong to the written format and have to stay in the
        // pattern.
        EXPECT_TRUE(text.contains(QStringLiteral(" laborcost=\"%1\"  laborprofit=").arg(c.threeDecimals)))
            << c.value;
    }
}

// An item priced finer than the layout's decimals (a rate of 12.5 %, a price of 1.155, a usage of
// 0.125) comes back exactly from a template file and from a project's block, and writes the same
// text again.
TEST(TemplateWriter, FinelyPricedItemComesBackExactlyInBothLayouts) {
    LibraryItem item = Item("油漆工程", "油漆", "墙面乳胶漆", "");
    QuantityFormula line = AmountLine(0, 0, "");
    line.Area = 0.125;
    line.constant = 1.155;
    item.amounts = {line};
    // Slot 0 points to the line at index 0, as the reader sets it for serial 0. ExpectReadsBackAs
    // compares the slots, so an item built by hand needs them filled in too.
    item.amountSlots[0] = 0;
    item.currentAmount = line;
    item.profit = item.auxprofit = item.laborprofit = 0.125;
    item.loss = 0.075;
    item.laborcost = 1.155;
    item.mainMaterials = {Material("Z1", "地砖", "主材", "", "片", 1.155, 0.125, "", "", 1)};
    item.auxiliaryMaterials = {Material("M1", "腻子", "辅材", "", "桶", 12.3456, 0.0625, "", "", 0)};
    // Left as computed products, about 0.144375 here and 0.7716 below. Both need more decimals
    // than either layout gives by default, and the double a product yields must come back bit for
    // bit.
    item.main = 1.155 * 0.125;
    item.auxiliary = 12.3456 * 0.0625;
    for (const TemplateLayout layout : {TemplateLayout::File, TemplateLayout::ProjectBlock}) {
        const bool block = layout == TemplateLayout::ProjectBlock;
        SCOPED_TRACE(block ? "project block" : "template file");
        const QString written = WriteTemplateText({item}, DefaultRoomNames(), layout);
        TemplateLibrary library;
        // A project's block is wrapped for embedding, so it goes through ExtractFileTemplateBlock
        // before parsing; a template file is parsed as it stands.
        ASSERT_TRUE(ParseTemplateText(block ? ExtractFileTemplateBlock(written) : written, DefaultRoomNames(),
                                      library));
        ASSERT_EQ(library.items.size(), 1);
        // The layout also decides about the selection: only the project block carries it, so block
        // doubles as the withSelection argument.
        ExpectReadsBackAs(library.items[0], item, block);
        // Writing the items that were read must give the same text. Were a number to gain or lose
        // a digit on the way, saving a library again and again would slowly change it.
        EXPECT_EQ(WriteTemplateText(library.items, DefaultRoomNames(), layout), written);
    }
}

// Values that hold another attribute's name, quotes or markup come back exactly, and the
// attributes after them keep their values, in both layouts.
TEST(TemplateWriter, ValuesHoldingAttributeNamesSurviveAWriteAndRead) {
    QList<LibraryItem> items = GoldenLibrary();
    LibraryItem& item = items[0];
    // The name now contains the text of a later attribute. A reader that searched for desc=
    // without regard to quotes would stop inside this value.
    item.name = "desc=x";
    // Holds both kinds of quotes, a tag and a ready-made entity. The five characters &amp; must
    // come back as they are and not shrink to a single ampersand.
    item.desc = "name=\"y\" unit='z' <b>&amp;";
    item.unit = "m price=3";
    ASSERT_FALSE(item.mainMaterials.isEmpty());
    MaterialLine& material = item.mainMaterials[0];
    // The model mentions price=5 while the real price is 12.5, so reading 5 would show that the
    // search looked inside a quoted value.
    material.model = "P.O 42.5 price=5";
    material.price = 12.5;
    material.brand = "num=\"9\" id=q";
    // A tag end inside a value. Cutting the tag at the first /> would lose the rest of the
    // description and any attributes after it.
    material.desc = "a/>b";
    // Combines the two traps on an amount line: the name of a numeric attribute, followed by a
    // quote and a tag end.
    item.amounts[0].RoomName = "Area=7 \"/>";
    for (const TemplateLayout layout : {TemplateLayout::File, TemplateLayout::ProjectBlock}) {
        QString text = WriteTemplateText(items, DefaultRoomNames(), layout);
        if (layout == TemplateLayout::ProjectBlock) text = ExtractFileTemplateBlock(text);
        TemplateLibrary library;
        ASSERT_TRUE(ParseTemplateText(text, DefaultRoomNames(), library));
        ASSERT_EQ(library.items.size(), items.size());
        const LibraryItem& back = library.items[0];
        EXPECT_EQ(back.name, item.name);
        EXPECT_EQ(back.desc, item.desc);
        EXPECT_EQ(back.unit, item.unit);
        EXPECT_EQ(back.main, item.main);
        ASSERT_EQ(back.amounts.size(), item.amounts.size());
        // Area and constant are compared along with the room name, because they are the values
        // that would go wrong if the text in the name were taken for attributes or for the end of
        // the tag.
        EXPECT_EQ(back.amounts[0].RoomName, item.amounts[0].RoomName);
        EXPECT_EQ(back.amounts[0].Area, item.amounts[0].Area);
        EXPECT_EQ(back.amounts[0].constant, item.amounts[0].constant);
        ASSERT_FALSE(back.mainMaterials.isEmpty());
        const MaterialLine& m = back.mainMaterials[0];
        EXPECT_EQ(m.model, material.model);
        EXPECT_EQ(m.price, 12.5);
        EXPECT_EQ(m.num, material.num);
        EXPECT_EQ(m.brand, material.brand);
        EXPECT_EQ(m.name, material.name);
        EXPECT_EQ(m.desc, material.desc);
    }
}

// The owner is an optional last argument; when given, its line stands between the root tag and the
// room names. The ampersand appears unchanged in the expected text and must also read back
// unchanged.
TEST(TemplateWriter, OwnerLineFollowsTheRootAndIsReadBack) {
    const QString text =
        WriteTemplateText(GoldenLibrary(), DefaultRoomNames(), TemplateLayout::File, "张&三");
    EXPECT_TRUE(
        text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n"
                        "  <PassWord user=\"张&三\"/>\n  <room "));
    TemplateLibrary library;
    ASSERT_TRUE(ParseTemplateText(text, DefaultRoomNames(), library));
    // hasOwner is kept apart from the name, so a text with an owner line can be told from one
    // without it.
    EXPECT_TRUE(library.hasOwner);
    EXPECT_EQ(library.owner, QStringLiteral("张&三"));
}

// ---------------------------------------------------------------- round trips

struct RoundTripCase {
    // Becomes the suffix of the test's name through the generator below, so it must be unique and
    // use only letters, digits and underscores.
    const char* name;
    bool byteOrderMark;
    const char* cLocale;  // nullptr: leave the locale alone
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// RoundTripCase. Without it the parameter would be printed as raw bytes, including pointer values
// that change from run to run.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

// Joins the known global state of LoadTemplateTest with a parameter; SetUp and TearDown are
// inherited and run around each variant.
class TemplateRoundTrip : public LoadTemplateTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(TemplateRoundTrip, WrittenFileLoadsBackTheSameLibrary) {
    const RoundTripCase& c = GetParam();
    // Switched before the library is written, so both writing and reading run under the decimal
    // comma. A number going through the C library or the default QLocale would then come out as
    // 0,05 or be cut at the point.
    if (c.cLocale != nullptr) {
        // setlocale returns null and changes nothing when the locale is missing, so the test can
        // be skipped here without anything to undo.
        if (std::setlocale(LC_ALL, c.cLocale) == nullptr) GTEST_SKIP() << c.cLocale << " is not installed";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Makes sure the comma is really in force; otherwise the variant would pass without
        // testing anything.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    const QList<LibraryItem> written = GoldenLibrary();
    QByteArray bytes = EncodeTextBytes(WriteTemplateText(written, DefaultRoomNames(), TemplateLayout::File));
    // The variant without a mark is the same file minus its first three bytes, and it must load
    // just the same.
    if (!c.byteOrderMark) bytes = bytes.mid(kMark.size());
    const QString path = m_dir.filePath("roundtrip.xml");
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    ASSERT_TRUE(g_appData.LoadTemplate(path));
    // Both locales go back before the comparisons, so the text written again at the end is made
    // under the normal settings and later tests do not inherit the comma.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(ProgramLocale());

    const CAppData& d = g_appData;
    ASSERT_EQ(d.m_libraryItems.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) ExpectReadsBackAs(d.m_libraryItems[i], written[i], false);
    EXPECT_EQ(d.m_roomNames, DefaultRoomNames());
    // Entries stand for runs of neighbouring items, not for distinct names: the first project
    // comes back after the second one and so is listed twice.
    const QList<ProjectKindEntry> runs = d.m_templateProjects;
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].projectName, QStringLiteral("拆除工程"));
    EXPECT_EQ(runs[1].projectName, QStringLiteral("水电工程"));
    EXPECT_EQ(runs[2].projectName, QStringLiteral("拆除工程"));
    // Room-type lists in display order: 次卧 (display 1) and 卫生间 (display 4) hold one item each,
    // carrying their own line.
    for (int display = 0; display < kRoomTypeCount; ++display) {
        const auto& list = d.m_roomTypeItems[static_cast<size_t>(display)];
        // Lists are stored by display position, while an amount line's serial holds the room-type
        // code. This table turns the position into the code; RoomList goes the other way with
        // DisplayIndexOfRoomType.
        const int code = kRoomTypeSlotOrder[static_cast<size_t>(display)];
        if (code == ROOM_TYPE_SECOND_BEDROOM || code == ROOM_TYPE_BATHROOM) {
            ASSERT_EQ(list.size(), 1) << display;
            // Each copy in a room list has its current amount set to the line of that room, so its
            // serial equals the room's code.
            EXPECT_EQ(list[0].currentAmount.serial, static_cast<double>(code));
        } else {
            EXPECT_TRUE(list.isEmpty()) << display;
        }
    }
    // Reading and writing again reproduces the bytes.
    EXPECT_EQ(EncodeTextBytes(WriteTemplateText(d.m_libraryItems, d.m_roomNames, TemplateLayout::File)),
              EncodeTextBytes(WriteTemplateText(written, DefaultRoomNames(), TemplateLayout::File)));
}

// The last argument turns the case's name into the test's suffix, so a failure reads WithoutMark
// and not just an index.
INSTANTIATE_TEST_SUITE_P(Variants, TemplateRoundTrip,
                         ::testing::Values(RoundTripCase{"WithMark", true, nullptr},
                                           RoundTripCase{"WithoutMark", false, nullptr},
                                           RoundTripCase{"DecimalCommaLocale", true, "de_DE.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a project file around the block, names it as the template source and loads an unrelated
// template. The library has to come from the project, with selections kept and the four shop
// attributes set here gone.
TEST_F(LoadTemplateTest, ProjectBlockRoundTripKeepsSelectionAndDropsShopAttributes) {
    QList<LibraryItem> written = GoldenLibrary();
    written[0].mainMaterials[0].goods_id = "g-17";
    written[0].mainMaterials[0].pack_unit = "箱";
    written[0].mainMaterials[0].pack_num = 4;
    written[0].mainMaterials[0].goods_id_type = "2";
    g_appData.m_libraryItems = written;
    g_appData.m_roomNames = DefaultRoomNames();
    g_appData.m_xmlText = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<zov><body/>\n");
    g_appData.WriteTemplateBlock();
    // WriteTemplateBlock only appends, so the project's root element, opened in the text above,
    // has to be closed by hand afterwards.
    g_appData.m_xmlText += QStringLiteral("\n</zov>");
    const QString project = WriteTemplate("budget.zov", g_appData.m_xmlText);

    // Replaces the library just written from; otherwise the comparisons below would pass even if
    // the load did nothing.
    g_appData.m_libraryItems = {Item("旧类", "旧", "旧项目", "")};
    // With index 0 an ordinary template would overwrite the default text, so the last check shows
    // that the project source prevents it and not the index.
    g_appData.m_currentTemplate = 0;
    g_appData.m_projectTemplateSource = project;
    const QString unrelated = WriteTemplate("other.xml", "<root><project name=\"x\"></project></root>");
    ASSERT_TRUE(g_appData.LoadTemplate(unrelated));

    ASSERT_EQ(g_appData.m_libraryItems.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        ExpectReadsBackAs(g_appData.m_libraryItems[i], written[i], true);
    // Confirms that the golden library holds a deselected material. If all were 1, the comparison
    // above could not tell a kept selection from the default.
    EXPECT_EQ(g_appData.m_libraryItems[0].mainMaterials[0].bSelect, 0);
    // A successful load uses up the source, so the next call reads the path it is given. After a
    // failure the source stays, as the failure cases below check.
    EXPECT_TRUE(g_appData.m_projectTemplateSource.isEmpty());
    // A project's library never becomes the default template text.
    EXPECT_EQ(g_appData.m_defaultTemplateText, QStringLiteral("previous default text"));
}

// ---------------------------------------------------------------- reader edge cases

const QString kRoom7 = QStringLiteral(
    "  <room name1=\"r1\" name2=\"r2\" name3=\"r3\" name4=\"r4\" name5=\"r5\" name6=\"r6\" name7=\"r7\"/>\n");
// The smallest useful price element. It follows the amount lines in the cases below, and its unit
// m shows that it was still read after something damaged before it.
const QString kBrand = QStringLiteral("      <brand unit=\"m\" loss=\"0.05\">\n      </brand>\n");

// The serial is text so that cases can pass values like 2.5 or 1e9. Extra goes in right after Area
// and must begin with a blank. RoomName is empty, and bDefault is 0 for every line, serial 0
// included.
QString Amount(const QString& serial, const QString& extra = {}) {
    return QStringLiteral("      <amount serial=\"%1\" bDefault=\"0\" RoomName=\"\" Area=\"1.00\"%2/>\n")
        .arg(serial, extra);
}

// The two-argument arg() fills both places in one pass, so a per cent sign inside the name or
// body, as in the rate 15%, is not taken for another placeholder.
QString Construction(const QString& name, const QString& body) {
    return QStringLiteral("    <construction name=\"%1\" desc=\"\">\n%2    </construction>\n")
        .arg(name, body);
}

// Puts the constructions into one project P of kind K. The room line can be replaced, or left out
// with an empty string, for the cases about room names.
QString TemplateText(const QString& constructions, const QString& room = kRoom7) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n") + room +
           QStringLiteral("  <project name=\"P\" kind=\"K\">\n") + constructions +
           QStringLiteral("  </project>\n</root>");
}

// Takes a room-type code and converts it to the display position by which the lists are stored.
// The code must be that of a real room type, as the result is used as an index unchecked.
const QList<LibraryItem>& RoomList(const TemplateLibrary& library, int roomTypeCode) {
    return library.roomTypeItems[static_cast<size_t>(DisplayIndexOfRoomType(roomTypeCode))];
}

// Counts entries over all lists, so an item with lines for three rooms adds three. Cases use it to
// show that an item did not also land in a list they do not look at.
int TotalRoomListItems(const TemplateLibrary& library) {
    int total = 0;
    for (const auto& list : library.roomTypeItems) total += static_cast<int>(list.size());
    return total;
}

// The check runs only after the text parsed and gave at least one item, so it may use items[0]
// without testing for it.
struct EdgeCase {
    const char* name;
    QString text;
    std::function<void(const TemplateLibrary&)> check;
};

std::vector<EdgeCase> EdgeCases() {
    // Serials 1 to 9 without a 0. The first seven each fill one room list, while 8 and 9 match no
    // slot, so nine lines are kept but only seven list entries arise.
    const QString nineLines = Amount("1") + Amount("2") + Amount("3") + Amount("4") + Amount("5") +
                              Amount("6") + Amount("7") + Amount("8") + Amount("9");
    return {
        {"NoRoomElementGivesDefaultNames", TemplateText(Construction("a", kBrand), QString()),
         [](const TemplateLibrary& l) { EXPECT_EQ(l.roomNames, DefaultRoomNames()); }},
        {"RoomElementWithoutName7GivesEmptySeventh",
         TemplateText(Construction("a", kBrand),
                      "  <room name1=\"甲\" name2=\"乙\" name3=\"c\" name4=\"d\" "
                      "name5=\"e\" name6=\"f\"/>\n"),
         [](const TemplateLibrary& l) {
             // Default names apply only if the whole room element is missing; a single missing
             // attribute leaves its own place empty.
             EXPECT_EQ(l.roomNames, QStringList({"甲", "乙", "c", "d", "e", "f", ""}));
         }},
        {"Serial4WithoutRoomNameReadsAsBathroom", TemplateText(Construction("a", Amount("4") + kBrand)),
         [](const TemplateLibrary& l) {
             ASSERT_EQ(l.items[0].amounts.size(), 1);
             // The name comes from the serial and not from the room element, which calls its
             // fourth room r4 in this text.
             EXPECT_EQ(l.items[0].amounts[0].RoomName, QStringLiteral("卫生间"));
         }},
        {"SecondLineOfTheSameSerialWins",
         TemplateText(Construction("a", Amount("2") + Amount("2", " constant=\"7\"") + kBrand)),
         [](const TemplateLibrary& l) {
             // Both lines stay in the list of amounts, but the slot points to the later one. The
             // item therefore joins the living room once, with the constant 7 of the second line.
             EXPECT_EQ(l.items[0].amounts.size(), 2);
             const auto& living = RoomList(l, ROOM_TYPE_LIVING_ROOM);
             ASSERT_EQ(living.size(), 1);
             EXPECT_EQ(living[0].currentAmount.constant, 7.0);
             EXPECT_EQ(TotalRoomListItems(l), 1);
         }},
        {"ItemWithoutLinesJoinsNoRoomListAfterOneWithLines",
         TemplateText(Construction("with", Amount("0") + Amount("3") + kBrand) +
                      Construction("without", kBrand)),
         [](const TemplateLibrary& l) {
             ASSERT_EQ(l.items.size(), 2);
             // The first item has lines for serials 0 and 3; none of its slots may carry over to
             // the item after it.
             EXPECT_TRUE(l.items[1].amounts.isEmpty());
             for (int slot : l.items[1].amountSlots) EXPECT_EQ(slot, kNoAmountLine);
             EXPECT_EQ(TotalRoomListItems(l), 1);
             EXPECT_EQ(RoomList(l, ROOM_TYPE_KITCHEN)[0].name, QStringLiteral("with"));
             // Serial 0 is what makes a line the current amount, not bDefault, which is 0 on this
             // line. The same line joins no room list, so the total above is 1 for two lines.
             EXPECT_EQ(l.items[0].currentAmount.Area, 1.0);
         }},
        {"NineLinesWithoutDefaultLeaveCurrentAmountEmpty",
         TemplateText(Construction("a", nineLines + kBrand)),
         [](const TemplateLibrary& l) {
             // Nine lines are present, but none has serial 0, so the current amount keeps its
             // initial values instead of falling back to the first line.
             const LibraryItem& item = l.items[0];
             EXPECT_EQ(item.amounts.size(), 9);
             EXPECT_EQ(item.amountSlots[0], kNoAmountLine);
             EXPECT_EQ(item.currentAmount.Area, 0.0);
             EXPECT_TRUE(item.currentAmount.RoomName.isEmpty());
             EXPECT_EQ(TotalRoomListItems(l), 7);
         }},
        {"SerialThatIsNoSlotKeepsTheLineButSetsNothing",
         TemplateText(Construction("a", Amount("2.5") + Amount("8") + Amount("-1") + Amount("1e9") + kBrand)),
         [](const TemplateLibrary& l) {
             // A fraction, one past the last slot, a negative and a huge serial. None may be
             // rounded or used as an index: 2.5 must not become slot 2. The lines themselves are
             // kept, so nothing is lost on saving.
             EXPECT_EQ(l.items[0].amounts.size(), 4);
             for (int slot : l.items[0].amountSlots) EXPECT_EQ(slot, kNoAmountLine);
             EXPECT_EQ(TotalRoomListItems(l), 0);
             EXPECT_TRUE(l.items[0].amounts[0].RoomName.isEmpty());
         }},
        {"PercentAndFractionRatesReadAlike",
         TemplateText(Construction(
             "a", "      <brand unit=\"m\" profit=\"15%\" auxprofit=\"0.15\">\n      </brand>\n")),
         [](const TemplateLibrary& l) {
             // Must equal 0.15 exactly, so that "15%" and "0.15" give the same double. The absent
             // laborprofit reads as zero.
             EXPECT_EQ(l.items[0].profit, 0.15);
             EXPECT_EQ(l.items[0].auxprofit, 0.15);
             EXPECT_EQ(l.items[0].laborprofit, 0.0);
         }},
        {"MainClassLandsInMainListWhateverItsKind",
         TemplateText(
             Construction("a",
                          "      <brand unit=\"m\">\n        <mt kind=\"0\" id=\"砖\" classify=\"主材\"/>\n"
                          "        <mt kind=\"1\" id=\"胶\" classify=\"辅材\" bSelect=\"0\"/>\n"
                          "      </brand>\n")),
         [](const TemplateLibrary& l) {
             // The class decides over the kind: the tile has kind 0 and the class for main
             // materials and goes to the main list, while the glue has kind 1 and the auxiliary
             // class and goes to the other.
             ASSERT_EQ(l.items[0].mainMaterials.size(), 1);
             ASSERT_EQ(l.items[0].auxiliaryMaterials.size(), 1);
             EXPECT_EQ(l.items[0].mainMaterials[0].name, QStringLiteral("砖"));
             EXPECT_EQ(l.items[0].mainMaterials[0].bSelect, 1);
             EXPECT_EQ(l.items[0].auxiliaryMaterials[0].bSelect, 0);
         }},
        {"DownloadedAttributesAndApostrophes",
         TemplateText("    <construction id='c9' name='接 &apos;线&apos;' desc='d'>\n"
                      "      <amount serial='0' Area='2'></amount>\n"
                      "      <brand unit='m' laborcost='3'>\n"
                      "        <mt kind='0' serial='s' id='i7' name='名称' unit='个' price='2' num='3'"
                      " pack_unit='箱' pack_num='6' goods_id='g1' goods_id_type='t'/>\n"
                      "      </brand>\n    </construction>\n")
             .replace("<project name=\"P\"", "<project id=\"p4\" name=\"P\""),
         [](const TemplateLibrary& l) {
             // This text uses apostrophes around values, an amount line closed by its own end tag
             // and an escaped apostrophe inside a name; all must read like the usual form.
             const LibraryItem& item = l.items[0];
             EXPECT_EQ(item.projectId, QStringLiteral("p4"));
             EXPECT_EQ(item.constructionId, QStringLiteral("c9"));
             EXPECT_EQ(item.name, QStringLiteral("接 '线'"));
             EXPECT_EQ(item.currentAmount.Area, 2.0);
             EXPECT_EQ(item.laborcost, 3.0);
             // value(0) gives an empty material if the list is empty, so a misread fails the
             // checks below instead of indexing past the end. Without a class, kind 0 puts the
             // material in the auxiliary list.
             const MaterialLine& m = item.auxiliaryMaterials.value(0);
             // With both id and name present, name gives the material's name; the cases with an id
             // alone take it from there.
             EXPECT_EQ(m.name, QStringLiteral("名称"));
             EXPECT_EQ(m.goods_id, QStringLiteral("g1"));
             EXPECT_EQ(m.goods_id_type, QStringLiteral("t"));
             EXPECT_EQ(m.pack_unit, QStringLiteral("箱"));
             // pack_unit and pack_num stand beside unit and num in this tag. Matching only the end
             // of an attribute name would mix up 箱 with 个 and 6 with 3.
             EXPECT_EQ(m.unit, QStringLiteral("个"));
             EXPECT_EQ(m.pack_num, 6.0);
             EXPECT_EQ(m.num, 3.0);
         }},
        {"IdsComeFromTheirOwnTagsNotFromMaterials",
         TemplateText(Construction(
             "a", "      <brand unit=\"m\">\n        <mt kind=\"0\" id=\"水泥\"/>\n      </brand>\n")),
         [](const TemplateLibrary& l) {
             // Neither outer tag has an id here. A search running on past the end of its tag would
             // find the material's id and return 水泥.
             EXPECT_TRUE(l.items[0].projectId.isEmpty());
             EXPECT_TRUE(l.items[0].constructionId.isEmpty());
         }},
        {"BrandWordInADescriptionDoesNotEndTheAmountLines",
         TemplateText("    <construction name=\"a\" desc=\"brand new\">\n" + Amount("0") + Amount("5") +
                      kBrand + "    </construction>\n"),
         [](const TemplateLibrary& l) {
             // Amount lines stop at the brand element, not at the mere word, which here already
             // stands in the description before the first line.
             EXPECT_EQ(l.items[0].amounts.size(), 2);
             EXPECT_EQ(RoomList(l, ROOM_TYPE_BALCONY).size(), 1);
         }},
        {"MissingBrandReadsAsZeroPrices", TemplateText(Construction("a", Amount("0"))),
         [](const TemplateLibrary& l) {
             // An item without prices is still an item: it stays in the library with its amount
             // line, an empty unit and zero rates.
             EXPECT_TRUE(l.items[0].unit.isEmpty());
             EXPECT_EQ(l.items[0].loss, 0.0);
             EXPECT_EQ(l.items[0].amounts.size(), 1);
         }},
        {"UnclosedConstructionEndsAtTheNextOne",
         TemplateText("    <construction name=\"a\" desc=\"\">\n" + Amount("1") + kBrand +
                      Construction("b", Amount("1") + kBrand)),
         [](const TemplateLibrary& l) {
             ASSERT_EQ(l.items.size(), 2);
             // Item a must not take over the line of b, which would make two. Each keeps its own
             // line for serial 1, so the master bedroom lists both.
             EXPECT_EQ(l.items[0].amounts.size(), 1);
             EXPECT_EQ(l.items[1].name, QStringLiteral("b"));
             EXPECT_EQ(RoomList(l, ROOM_TYPE_MASTER_BEDROOM).size(), 2);
         }},
        {"AmountWithoutEndStopsReadingLines",
         TemplateText(Construction("a", Amount("1") + "      <amount serial=\"2\" Area=\"1\"" + kBrand)),
         [](const TemplateLibrary& l) {
             // The second line has no end of its own before the brand tag starts. It is dropped
             // and the first one kept, and the price element is still found and read.
             EXPECT_EQ(l.items[0].amounts.size(), 1);
             EXPECT_EQ(l.items[0].unit, QStringLiteral("m"));
         }},
        {"ValueWithoutClosingQuoteReadsEmpty",
         TemplateText("    <construction name=\"abc desc=x>\n" + kBrand + "    </construction>\n"),
         [](const TemplateLibrary& l) {
             // The next quote is in the brand tag, so reading up to it would put part of another
             // element into the name. The value is taken as empty instead, and the unit still
             // reads.
             EXPECT_TRUE(l.items[0].name.isEmpty());
             EXPECT_EQ(l.items[0].unit, QStringLiteral("m"));
         }},
        {"TwoRunsOfOneCategoryGiveTwoProjects",
         "<root>\n" + kRoom7 + "  <project name=\"P\" kind=\"K\">\n" + Construction("a", kBrand) +
             "  </project>\n\n  <project name=\"Q\" kind=\"L\">\n" + Construction("b", kBrand) +
             "  </project>\n\n  <project name=\"P\" kind=\"K\">\n" + Construction("c", kBrand) +
             "  </project>\n</root>",
         [](const TemplateLibrary& l) {
             // Returning to P and K after Q and L opens a third entry, so the order of the file
             // can be kept when the library is written again.
             ASSERT_EQ(l.projects.size(), 3);
             EXPECT_EQ(l.projects[1].kind, QStringLiteral("L"));
             EXPECT_EQ(l.items[2].projectName, QStringLiteral("P"));
         }},
    };
}

// The library is new for each case, so nothing carries over. An ASSERT inside a check ends that
// check only, while one in the loop body ends the whole test.
TEST(TemplateReader, EdgeCases) {
    for (const EdgeCase& c : EdgeCases()) {
        SCOPED_TRACE(c.name);
        TemplateLibrary library;
        ASSERT_TRUE(ParseTemplateText(c.text, DefaultRoomNames(), library));
        ASSERT_FALSE(library.items.isEmpty());
        c.check(library);
    }
}

// ---------------------------------------------------------------- LoadTemplate

TEST_F(LoadTemplateTest, FailuresLeaveLibraryAndDefaultTextUnchanged) {
    // The text has a room name but no project, so a load that took over the rooms before noticing
    // the failure would be caught by ExpectLibraryUnchanged.
    const QString withoutProject =
        WriteTemplate("noproject.xml", "<?xml?>\n<root>\n  <room name1=\"x\"/>\n</root>");
    // A readable template by itself, but without the embedded block that a project source must
    // contain, so loading has to fail.
    const QString projectWithoutBlock = WriteTemplate("plain.zov", TemplateText(Construction("a", kBrand)));
    struct Case {
        const char* name;
        QString path;
        QString projectSource;
        bool notice;
    };
    const Case cases[] = {
        {"MissingFile", m_dir.filePath("absent.xml"), {}, true},
        {"Folder", m_dir.path(), {}, true},
        {"TextWithoutProject", withoutProject, {}, false},
        {"ProjectFileWithoutBlock", withoutProject, projectWithoutBlock, false},
        {"ProjectFileMissing", withoutProject, m_dir.filePath("gone.zov"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the source is set, because ResetState clears m_projectTemplateSource.
        ResetState();
        g_appData.m_projectTemplateSource = c.projectSource;
        EXPECT_FALSE(g_appData.LoadTemplate(c.path));
        ExpectLibraryUnchanged();
        // The project list is checked here since ExpectLibraryUnchanged does not look at it.
        ASSERT_EQ(g_appData.m_templateProjects.size(), 1);
        EXPECT_EQ(g_appData.m_templateProjects.first().kind, QStringLiteral("旧"));
        EXPECT_EQ(g_appData.m_projectTemplateSource, c.projectSource);
        // A path that is missing or is a folder is reported to the user. Text without a project,
        // or a project source that gives no library, fails silently and only the return value
        // tells.
        EXPECT_EQ(m_notices, c.notice ? QStringList{"该文件不存在，请重新选择"} : QStringList{});
    }
}

TEST_F(LoadTemplateTest, DefaultTextIsKeptOnlyFromTheFirstTemplateFileItself) {
    const QString text = TemplateText(Construction("a", kBrand));
    const QString path = WriteTemplate("Tarvello9.xml", text);

    // The other index comes first, while the default text still has its initial value; after the
    // load with index 0 a wrong overwrite could no longer be seen.
    g_appData.m_currentTemplate = 3;
    ASSERT_TRUE(g_appData.LoadTemplate(path));
    EXPECT_EQ(g_appData.m_defaultTemplateText, QStringLiteral("previous default text"));

    g_appData.m_currentTemplate = 0;
    ASSERT_TRUE(g_appData.LoadTemplate(path));
    EXPECT_EQ(g_appData.m_defaultTemplateText, text);
}

TEST_F(LoadTemplateTest, SaveDefaultTemplateTextWritesOnlyWhenAsked) {
    const QString target = m_dir.filePath("Tarvello9.xml");
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    CAppData& d = g_appData;
    // Long enough to be saved, so in the first step only the flag can hold the write back.
    d.m_defaultTemplateText = QStringLiteral("<root>\n<project/>\n</root>");

    d.m_writeDefaultTemplate = false;
    d.SaveDefaultTemplateText();
    EXPECT_EQ(ReadFileBytes(target), "old");

    // The flag is now on, so in the next step only the length of the text can hold the write back.
    d.m_writeDefaultTemplate = true;
    d.m_defaultTemplateText = QStringLiteral("0123456789");  // ten characters are too few
    d.SaveDefaultTemplateText();
    EXPECT_EQ(ReadFileBytes(target), "old");

    d.m_defaultTemplateText = QStringLiteral("<root>\n<project/>\n</root>");
    d.SaveDefaultTemplateText();
    // The text is kept with bare line feeds and gets the mark and CR LF when saved.
    EXPECT_EQ(ReadFileBytes(target), kMark + "<root>\r\n<project/>\r\n</root>");
    // The folder must hold the target alone, so a helper file used while saving would have to be
    // gone by now.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"Tarvello9.xml"});
    // ResetState does not touch this flag, so it is switched off by hand for the tests that
    // follow.
    d.m_writeDefaultTemplate = false;
}

TEST_F(LoadTemplateTest, OwnerLineDecidesWhetherTheTemplateIsEditable) {
    const QString owned =
        TemplateText(Construction("a", kBrand)).replace("<root>\n", "<root>\n  <PassWord user=\"li\"/>\n");
    const QString path = WriteTemplate("owned.oml", owned);
    const QString free = WriteTemplate("free.xml", TemplateText(Construction("a", kBrand)));
    struct Case {
        QString account;
        QString path;
        bool editable;
    };
    // The owner's own account may edit; another account and an empty one may not. A template
    // without an owner line is open to whoever is logged in. The load itself succeeds in all four
    // cases, so ownership limits editing and not reading.
    for (const Case& c : {Case{"li", path, true}, Case{"wang", path, false}, Case{"", path, false},
                          Case{"wang", free, true}}) {
        g_appData.m_account = c.account;
        // Starts from the opposite of the expected value, so the check passes only if LoadTemplate
        // really sets the flag.
        g_appData.m_templateEditable = !c.editable;
        ASSERT_TRUE(g_appData.LoadTemplate(c.path));
        EXPECT_EQ(g_appData.m_templateEditable, c.editable) << c.account.toStdString();
    }
}

// ---------------------------------------------------------------- limits

const QString kMaterial =
    QStringLiteral("        <mt id=\"水泥\" classify=\"辅材\" price=\"1\" num=\"1\"/>\n");

// Template text with `count` of one kind of element, the others one each.
struct LimitCase {
    // Shown in the trace and reused as the case name in the test on files further down.
    const char* name;
    int limit;
    // Must give exactly count elements and stay within the other limits; otherwise the refusal at
    // limit + 1 could come from a different count.
    std::function<QString(int count)> text;
};

// One entry per limit, used both for parsing text directly and for loading files, so a new limit
// added here is covered in both places.
std::vector<LimitCase> LimitCases() {
    return {
        {"items", ReadLimits::kLibraryItems,
         [](int n) { return TemplateText(QStringLiteral("<construction/>").repeated(n)); }},
        {"materials of an item", ReadLimits::kMaterialsPerItem,
         [](int n) {
             return TemplateText(Construction("a", QStringLiteral("      <brand unit=\"m\">\n") +
                                                       kMaterial.repeated(n) + "      </brand>\n"));
         }},
        {"materials of a library", ReadLimits::kMaterials,
         [](int n) {
             // Spreads the materials over several items, so that only the library's total is
             // exceeded. With 250 materials and a limit of 100 per item, say, the items get 100,
             // 100 and 50.
             QString items;
             for (int left = n; left > 0; left -= ReadLimits::kMaterialsPerItem)
                 items += Construction("a", "<brand/>" + QStringLiteral("<mt/>").repeated(
                                                             std::min(left, ReadLimits::kMaterialsPerItem)));
             return TemplateText(items);
         }},
        {"amount lines of a library", ReadLimits::kAmountLines,
         [](int n) {
             // Same spreading for amount lines: each item takes at most its own limit and the last
             // one the rest, so the limit per item does not trigger first.
             QString items;
             for (int left = n; left > 0; left -= ReadLimits::kAmountLinesPerItem)
                 items += Construction(
                     "a",
                     QStringLiteral("<amount/>").repeated(std::min(left, ReadLimits::kAmountLinesPerItem)) +
                         "<brand/>");
             return TemplateText(items);
         }},
        {"amount lines of an item", ReadLimits::kAmountLinesPerItem,
         [](int n) { return TemplateText(Construction("a", Amount("0").repeated(n) + kBrand)); }},
        {"trades", ReadLimits::kLibraryProjects,
         [](int n) {
             // TemplateText already contains one project, hence n - 1 more. They follow the
             // closing root tag and are still counted.
             return TemplateText(Construction("a", kBrand)) +
                    QStringLiteral("<project name=\"Q\" kind=\"L\"></project>").repeated(n - 1);
         }},
    };
}

// A library beyond any count a real one reaches is refused and said to be too large; at the
// limit it reads.
TEST(TemplateReader, CountsUpToTheirLimitReadAndOnePastIsRefused) {
    for (const LimitCase& c : LimitCases()) {
        SCOPED_TRACE(c.name);
        TemplateLibrary library;
        // Starts as true, so the check below shows that a successful parse sets it to false and
        // does not just leave it alone.
        bool tooLarge = true;
        EXPECT_TRUE(ParseTemplateText(c.text(c.limit), DefaultRoomNames(), library, &tooLarge));
        EXPECT_FALSE(tooLarge);
        // Emptied after the successful parse, so that the empty item list below is the result of
        // the refused one.
        library = {};
        EXPECT_FALSE(ParseTemplateText(c.text(c.limit + 1), DefaultRoomNames(), library, &tooLarge));
        EXPECT_TRUE(tooLarge);
        EXPECT_TRUE(library.items.isEmpty());
    }
    // Text without a project is not a library, which is not the same as too large.
    TemplateLibrary library;
    // Again starts as true: a failure for another reason has to clear the flag, or the caller
    // would report the wrong cause.
    bool tooLarge = true;
    EXPECT_FALSE(ParseTemplateText("<root/>", DefaultRoomNames(), library, &tooLarge));
    EXPECT_FALSE(tooLarge);
}

// A template file that is not a regular file, too large or over a count limit is refused with
// the damaged-file notice, without blocking, and the library stays as it was.
TEST_F(LoadTemplateTest, FilesThatAreNotFilesOrTooLargeAreRefusedAsDamaged) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    // A FIFO without a writer can block whoever opens it, the device has no end, and the sparse
    // file exceeds the limit by a single byte without filling the disk. Each has to be refused
    // before its content is read in full.
    std::vector<Case> cases = {
        {"FIFO", [](const QString& p) { ASSERT_TRUE(MakeFifo(p)); }},
        {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(LinkToEndlessDevice(p)); }},
        {"over 64 MB", [](const QString& p) { ASSERT_TRUE(MakeSparseFile(p, ReadLimits::kFileBytes + 1)); }},
    };
    // Kept in a variable because the lambdas below hold references to its elements and run only in
    // the later loop.
    const std::vector<LimitCase> limits = LimitCases();
    for (const LimitCase& limit : limits) {
        cases.push_back({limit.name, [&limit](const QString& p) {
                             ASSERT_TRUE(WriteTextFile(p, limit.text(limit.limit + 1)));
                         }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        // The distance from the start of the vector is the case's index and gives each one its own
        // file name. This works only because c is a reference to the element; a copy would have an
        // unrelated address.
        const QString path = m_dir.filePath(QStringLiteral("t%1.xml").arg(&c - cases.data()));
        c.make(path);
        EXPECT_FALSE(g_appData.LoadTemplate(path));
        // One notice for all these cases, different from the one for a missing file. Comparing the
        // whole list also shows that it appears just once.
        EXPECT_EQ(m_notices, QStringList{"文件已损坏或过大，读取失败"});
        ExpectLibraryUnchanged();
    }
}

TEST(FindItemByNames, MatchesKindAndNameExactly) {
    // Items 1 and 2 are the same, item 0 differs in kind only and item 3 only by a blank at the
    // end of its name.
    const QList<LibraryItem> items = {Item("p", "水电", "布线", ""), Item("p", "泥工", "布线", ""),
                                      Item("p", "泥工", "布线", ""), Item("p", "泥工", "布线 ", "")};
    // Of two equal items the first is found, so the result is 1 and not 2.
    EXPECT_EQ(FindItemByNames(items, "泥工", "布线"), 1);
    EXPECT_EQ(FindItemByNames(items, "水电", "布线"), 0);
    // The blank counts, since names are compared without trimming.
    EXPECT_EQ(FindItemByNames(items, "泥工", "布线 "), 3);
    // No match gives -1, also for an empty list, so callers must test the result before using it
    // as an index.
    EXPECT_EQ(FindItemByNames(items, "木工", "布线"), -1);
    EXPECT_EQ(FindItemByNames({}, "", ""), -1);
}

}  // namespace
