/*
 * Tests how the program's settings travel between CAppData and its ini file, along with the
 * template catalogue, project names and the adapter address. Most tests prepare a temporary home,
 * call LoadSettings or SaveSettings, and then compare the members or the raw ini sections.
 * LoadSettings fills the template list with the twelve system entries first, so saved templates
 * start at index 12 and are stored from key 1. The last pair of tests works across two processes:
 * one saves without end, the other kills it and inspects what is left on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QCoreApplication>

#include <QThread>

#include <QRandomGenerator>

#include <QProcess>

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>

#include "core/CAppData.h"
#include "platform/IniFile.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "tests/support/TempHome.h"

namespace {

// A fresh home and a fresh data object per test; notices are recorded instead of shown (the
// shipped default template is not beside the test program, and loading it says so).
class SettingsTest : public ::testing::Test {
protected:
    // The handler captures this fixture, so TearDown has to restore the previous one before the
    // object goes away.
    void SetUp() override {
        m_previousNotice =
            SetNoticeHandler([this](const QString& text, const QString&) { notices.append(text); });
        // Construction leaves the catalogue empty. A second call would add the twelve entries
        // again, so tests that need it rely on this single call.
        data.BuildTemplateCatalog();
    }
    void TearDown() override { SetNoticeHandler(m_previousNotice); }

    // The file is empty; its existence is what counts, since saved templates and recent projects
    // are dropped on loading when their file is gone.
    QString MakeFile(const QString& name) {
        const QString path = JoinPath(home.documents(), name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    CIniFile Ini() const { return CIniFile(data.SettingsFilePath()); }
    void WriteIni(const QString& section, const QList<QPair<QString, QString>>& values) {
        // Tests write the ini before the first LoadSettings, when the data folder may not exist
        // yet. A failed assertion here ends this helper but not the test that called it.
        QDir().mkpath(DataFolder());
        ASSERT_TRUE(Ini().SetStrings(section, values));
    }

    // Declared before data, so the temporary home is in place when data is constructed and is
    // removed after it.
    TempHome home;
    CAppData data;
    QStringList notices;

private:
    NoticeHandler m_previousNotice;
};

// Looks at a bare object on which neither BuildTemplateCatalog nor LoadSettings has run, so the
// template lists are still empty. The room names stand in code order, which puts the second
// bedroom last.
TEST(AppDataConstruction, HoldsTheSevenRoomNamesAndItsDefaults) {
    const CAppData data;
    const QStringList rooms = {"主卧", "客厅", "厨房", "卫生间", "阳台", "自定义", "次卧"};
    EXPECT_EQ(data.m_roomNames, rooms);
    EXPECT_EQ(data.m_defaultRoomNames, rooms);
    EXPECT_EQ(data.m_precision, 2);
    EXPECT_EQ(data.m_tableIdle, 1);
    EXPECT_TRUE(data.m_templateEditable);
    EXPECT_TRUE(data.m_projectOpened);
    EXPECT_TRUE(data.m_showChooserAtStart);
    EXPECT_EQ(data.m_nextCustomItemNumber, 1);
    const QStringList page = {data.m_pageSize,        data.m_pageOrientation, data.m_pageMarginLeft,
                              data.m_pageMarginRight, data.m_pageMarginTop,   data.m_pageMarginBottom};
    EXPECT_EQ(page, QStringList({"A4", "Vertical", "18", "18", "19", "19"}));
    EXPECT_EQ(data.m_profitRate, "0");
    EXPECT_EQ(data.m_openChooseTemp, "0");
    EXPECT_TRUE(data.m_templateFiles.isEmpty());
    EXPECT_TRUE(data.m_templateCatalog.isEmpty());
}

// Position in the catalogue and number in the id differ: index 0 is Tarvello9 and index 8 is
// Tarvello0. Code that stores an index therefore depends on this order.
TEST_F(SettingsTest, CatalogueListsTheTwelveSystemTemplates) {
    const QStringList ids = {"Tarvello9", "Tarvello2", "Tarvello3", "Tarvello4",  "Tarvello5",  "Tarvello6",
                             "Tarvello7", "Tarvello8", "Tarvello0", "Tarvello10", "Tarvello11", "Tarvello12"};
    ASSERT_EQ(data.m_templateCatalog.size(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(data.m_templateCatalog[i].fileId, ids[i]) << i;

    struct Case {
        int index;
        QString name, url, query;
    };
    // Indices 0 and 3 share budget.xml with city 0, while 4 and 11 have a file of their own and
    // their index as city.
    const Case cases[] = {
        {0, "默认模板", "/ecshop2/Payadmin/data/upload/budget.xml", "budgettype=0&city=0"},
        {3, "上海模板", "/ecshop2/Payadmin/data/upload/budget.xml", "budgettype=0&city=0"},
        {4, "河北模板", "/ecshop2/Payadmin/data/upload/hebei_budget.xml", "budgettype=0&city=4"},
        {11, "浙江模板", "/ecshop2/Payadmin/data/upload/zhejiang_budget.xml", "budgettype=0&city=11"},
    };
    for (const Case& c : cases) {
        const TemplateCatalogEntry& e = data.m_templateCatalog[c.index];
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.systemName, c.name + "（系统）");
        EXPECT_EQ(e.url, c.url);
        EXPECT_EQ(e.query, c.query);
    }
    data.BuildTemplateCatalog();  // appends without clearing
    EXPECT_EQ(data.m_templateCatalog.size(), 24);
}

// No ini file exists here, so each value comes from a default and LoadSettings itself must create
// the data folder with its rc subfolder.
TEST_F(SettingsTest, FirstRunGivesTheDefaults) {
    data.LoadSettings();
    const QString documents = home.documents();
    EXPECT_EQ(data.m_dataDir, documents + "/Tarvello");
    EXPECT_TRUE(QDir(documents + "/Tarvello/rc").exists());
    EXPECT_EQ(data.m_resDir, documents + "/Tarvello/rc");
    EXPECT_EQ(data.m_openedFilePath, documents + "/新建.zov");
    EXPECT_EQ(data.m_programDir, ProgramFolder());

    ASSERT_EQ(data.m_templateFiles.size(), 12);
    EXPECT_EQ(data.m_templateFiles[0], ProgramFolder() + "/Tarvello9.xml");
    EXPECT_EQ(data.m_templateFiles[11], ProgramFolder() + "/Tarvello12.xml");
    EXPECT_EQ(data.m_currentTemplate, 0);
    EXPECT_EQ(data.m_currentTemplatePath, data.m_templateFiles[0]);
    EXPECT_TRUE(data.m_templateLoaded);

    for (const QString* rate :
         {&data.m_profitRate, &data.m_auxProfitRate, &data.m_laborProfitRate, &data.m_lossRate})
        EXPECT_EQ(*rate, "0");
    const QStringList page = {data.m_pageSize,        data.m_pageOrientation, data.m_pageMarginLeft,
                              data.m_pageMarginRight, data.m_pageMarginTop,   data.m_pageMarginBottom};
    EXPECT_EQ(page, QStringList({"A4", "Vertical", "18", "18", "19", "19"}));
    EXPECT_EQ(data.m_showLr, 1);
    EXPECT_TRUE(data.m_showLoss);
    EXPECT_EQ(data.m_openChooseTemp, "0");
    EXPECT_TRUE(data.m_recentProjects.isEmpty());
}

TEST_F(SettingsTest, SystemTemplatesComeFromTheDataFolderWhenItHoldsThem) {
    // Has to be set before LoadSettings, which builds the twelve paths.
    data.m_templateInDataFolder = true;
    data.LoadSettings();
    ASSERT_EQ(data.m_templateFiles.size(), 12);
    EXPECT_EQ(data.m_templateFiles[0], home.documents() + "/Tarvello/Tarvello9.xml");
    // The argument is a catalogue index, so 8 gives Tarvello0. 12 is one past the end and gives an
    // empty path.
    EXPECT_EQ(data.SystemTemplatePath(8), home.documents() + "/Tarvello/Tarvello0.xml");
    EXPECT_EQ(data.SystemTemplatePath(12), "");
}

// Covers three situations: a stored value such as PageSize is taken over, the empty
// PageOrientation falls back to Vertical, and AuxiProfit, missing from the section, becomes "0".
TEST_F(SettingsTest, StoredValuesAreReadAndEmptyOnesTakeTheDefaults) {
    WriteIni("currentcfg", {{"sel", "5"},
                            {"showlr", "0"},
                            {"showloss", "0"},
                            {"MainProfit", "12"},
                            {"Loss", "3.5"},
                            {"PageSize", "A3"},
                            {"PageOrientation", ""},
                            {"PageMarginTop", "25"},
                            {"OpenChooseTemp", "1"}});
    data.LoadSettings();
    EXPECT_EQ(data.m_currentTemplate, 0);  // sel is not used
    EXPECT_EQ(data.m_currentTemplatePath, data.m_templateFiles[0]);
    EXPECT_EQ(data.m_showLr, 0);
    EXPECT_FALSE(data.m_showLoss);
    EXPECT_EQ(data.m_profitRate, "12");
    EXPECT_EQ(data.m_lossRate, "3.5");
    EXPECT_EQ(data.m_auxProfitRate, "0");
    EXPECT_EQ(data.m_pageSize, "A3");
    EXPECT_EQ(data.m_pageOrientation, "Vertical");
    EXPECT_EQ(data.m_pageMarginTop, "25");
    EXPECT_EQ(data.m_openChooseTemp, "1");
}

TEST_F(SettingsTest, SavedTemplatesThatExistAreListedOnce) {
    // The comma in the name checks that a path is read back whole and not split.
    const QString a = MakeFile("甲,模板.xml");
    const QString b = MakeFile("b.xml");
    const QString previous = MakeFile("previous.xml");
    const QString earlyPrevious = MakeFile("early.xml");
    // Key 2 names a file that does not exist and key 3 repeats key 1, so this section contributes
    // just a and b.
    WriteIni("savecfg", {{"1", a}, {"2", home.documents() + "/gone.xml"}, {"3", a}, {"4", b}});
    // The list of an earlier load: entries from position 4 on are carried over, 0 to 3 never.
    data.m_templateFiles = {earlyPrevious, "x1", "x2", "x3", previous, home.documents() + "/gone2.xml", b};
    data.LoadSettings();
    // Twelve system templates plus a, b and previous make 15, with the stored entries ahead of
    // those carried over.
    ASSERT_EQ(data.m_templateFiles.size(), 15);
    EXPECT_EQ(data.m_templateFiles.mid(12), QStringList({a, b, previous}));
    // The earlier list is kept as it was, all seven entries including those that failed the
    // checks.
    EXPECT_EQ(data.m_previousTemplateFiles.size(), 7);
    EXPECT_EQ(data.m_currentTemplate, 0);
}

// The main profit rate lasts for the session only: 15 is set, yet "0" is written and the next
// start reads "0". The other rates are stored as they are.
TEST_F(SettingsTest, SaveWritesEveryKeyAndNeverTheProfitOverride) {
    data.LoadSettings();
    data.m_profitRate = "15";
    data.m_auxProfitRate = "2";
    data.m_lossRate = "7";
    data.m_pageSize = "B5";
    data.m_openChooseTemp = "1";
    data.m_currentTemplate = 3;
    // The arguments become showlr and showloss in the file, so 0 and 1 must appear there in that
    // order.
    data.SaveSettings(0, 1);

    const CIniFile ini = Ini();
    struct Case {
        QString key, value;
    };
    // The rows stand in the order the keys must have in the file, because writtenOrder is built
    // from them and compared below. The count of 12 is the length of the template list with no
    // saved templates.
    const Case cases[] = {{"sel", "3"},
                          {"OpenChooseTemp", "1"},
                          {"count", "12"},
                          {"showlr", "0"},
                          {"showloss", "1"},
                          {"MainProfit", "0"},
                          {"AuxiProfit", "2"},
                          {"LaborProfit", "0"},
                          {"Loss", "7"},
                          {"PageSize", "B5"},
                          {"PageOrientation", "Vertical"},
                          {"PageMarginLeft", "18"},
                          {"PageMarginRight", "18"},
                          {"PageMarginTop", "19"},
                          {"PageMarginBottom", "19"}};
    QStringList writtenOrder;
    for (const Case& c : cases) {
        EXPECT_EQ(ini.GetString("currentcfg", c.key), c.value) << c.key.toStdString();
        writtenOrder.append(c.key);
    }
    EXPECT_EQ(ini.GetKeys("currentcfg"), writtenOrder);

    // A second object stands for the next program start and sees nothing but what reached the
    // file.
    CAppData next;
    next.LoadSettings();
    EXPECT_EQ(next.m_profitRate, "0");
    EXPECT_EQ(next.m_lossRate, "7");
    EXPECT_EQ(next.m_showLr, 0);
}

// The list runs from oldest to newest, so saving seven drops the first two and key 1 receives
// seven[2].
TEST_F(SettingsTest, RecentProjectsKeepTheNewestFive) {
    QStringList seven;
    for (int i = 0; i < 7; ++i) seven.append(MakeFile(QString("工程%1.zov").arg(i)));
    data.LoadSettings();
    data.m_recentProjects = seven;
    data.SaveSettings(1, 1);
    const QList<QPair<QString, QString>> expected = {
        {"1", seven[2]}, {"2", seven[3]}, {"3", seven[4]}, {"4", seven[5]}, {"5", seven[6]}};
    EXPECT_EQ(Ini().GetSection("saveazj"), expected);

    // After five entries, saving two must leave no keys 3 to 5. This section is replaced as a
    // whole, unlike savecfg in the next test.
    data.m_recentProjects = {seven[0], seven[1]};
    data.SaveSettings(1, 1);
    const QList<QPair<QString, QString>> two = {{"1", seven[0]}, {"2", seven[1]}};
    EXPECT_EQ(Ini().GetSection("saveazj"), two);

    // Read back: a missing file and a duplicate are dropped.
    WriteIni("saveazj",
             {{"1", seven[0]}, {"2", home.documents() + "/gone.zov"}, {"3", seven[0]}, {"4", seven[4]}});
    // Loading replaces the list in memory instead of adding to it, so seven[1] from the step above
    // is gone.
    data.LoadSettings();
    EXPECT_EQ(data.m_recentProjects, QStringList({seven[0], seven[4]}));

    // An empty list has to clear the section, or the old projects would return at the next start.
    data.m_recentProjects.clear();
    data.SaveSettings(1, 1);
    EXPECT_TRUE(Ini().GetKeys("saveazj").isEmpty());
}

// Saving overwrites the keys it needs and leaves higher ones alone. After five templates and then
// three, keys 4 and 5 still hold five[3] and five[4], so a shortened list can grow again on the
// next load.
TEST_F(SettingsTest, FewerSavedTemplatesLeaveTheHigherKeysToTheNextStart) {
    QStringList five;
    for (int i = 0; i < 5; ++i) five.append(MakeFile(QString("t%1.xml").arg(i)));
    data.LoadSettings();
    data.m_templateFiles.append(five);
    data.SaveSettings(1, 1);
    EXPECT_EQ(Ini().GetKeys("savecfg"), QStringList({"1", "2", "3", "4", "5"}));

    // Cuts the list back to the system templates; index 12 then becomes key 1 again.
    data.m_templateFiles.resize(12);
    data.m_templateFiles.append({five[2], five[0], five[1]});
    data.SaveSettings(1, 1);
    const QList<QPair<QString, QString>> expected = {
        {"1", five[2]}, {"2", five[0]}, {"3", five[1]}, {"4", five[3]}, {"5", five[4]}};
    EXPECT_EQ(Ini().GetSection("savecfg"), expected);

    // At the next start the left-over keys count only while their files exist.
    QFile::remove(five[4]);
    // Key 5 points to the file just removed, so four of the five stored templates come back, in
    // key order.
    CAppData next;
    next.LoadSettings();
    EXPECT_EQ(next.m_templateFiles.mid(12), QStringList({five[2], five[0], five[1], five[3]}));
}

TEST(ProjectNames, DisplayNameIsTheFileNameCutToEightCharacters) {
    struct Case {
        QString path, shown;
    };
    // The extension is taken out wherever it occurs, so "ab.zovcd.zov" shows as "abcd". Nine
    // characters are cut to eight plus dots, while exactly eight stay whole. The last case has
    // nine symbols of two UTF-16 units each, so the cut must count whole characters; counting
    // units would leave four.
    const Case cases[] = {
        {"", "（未保存）"},
        {"/home/u/abcdefghi.zov", "abcdefgh..."},
        {"/home/u/a.zov", "a"},
        {"/home/u/abcdefgh.zov", "abcdefgh"},
        {"/home/u/一二三四五六七八九.zov", "一二三四五六七八..."},
        {"/home/u/x.zov.zov", "x"},
        {"/home/u/ab.zovcd.zov", "abcd"},
        {"/home/u/名称.ZOV", "名称.ZOV"},  // only the exact extension is removed
        {"/home/u/"
         "\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0.zov",
         "\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0\U0001F3E0..."},
    };
    CAppData data;
    for (const Case& c : cases) {
        data.m_projectFilePath = c.path;
        EXPECT_EQ(GetProjectDisplayName(data), c.shown) << c.path.toStdString();
    }
}

// The newest project is the last in the list. The search drops the empty entry and the missing
// gone.zov from the end, then stops at newer.zov.
TEST_F(SettingsTest, NewestProjectSkipsAndDropsMissingFiles) {
    const QString older = MakeFile("older.zov");
    const QString newer = MakeFile("newer.zov");
    data.m_recentProjects = {older, newer, home.documents() + "/gone.zov", ""};
    EXPECT_EQ(GetNewestProjectPath(data), newer);
    EXPECT_EQ(data.m_recentProjects, QStringList({older, newer}));

    QFile::remove(older);
    QFile::remove(newer);
    // With no usable entry left, a default path in the documents folder is returned and the list
    // ends up empty.
    EXPECT_EQ(GetNewestProjectPath(data), home.documents() + "/新工程.zov");
    EXPECT_TRUE(data.m_recentProjects.isEmpty());
}

// The expected address is worked out here from Qt's adapter list, so the test adapts to the
// machine it runs on.
TEST(AdapterAddress, IsTheFirstRealHardwareAddressInCapitals) {
    QString expected;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        const QString hw = adapter.hardwareAddress();
        // Loopback, adapters without an address, addresses of fewer than six groups and those
        // starting with six zero groups are passed over.
        if (adapter.flags().testFlag(QNetworkInterface::IsLoopBack) || hw.isEmpty() || hw.count(u':') < 5 ||
            hw.startsWith("00:00:00:00:00:00"))
            continue;
        // Six groups of two digits with five separators are 17 characters, so longer addresses are
        // cut there. For example 0a:1b:2c:3d:4e:5f becomes 0A-1B-2C-3D-4E-5F.
        expected = hw.left(17).toUpper().replace(u':', u'-');
        break;
    }
    CAppData data;
    data.ReadMacAddress();
    EXPECT_EQ(data.m_macAddress, expected);
    // On a machine with no suitable adapter both sides are empty, and the pattern would not match
    // that.
    if (!expected.isEmpty()) {
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{2}(-[0-9A-F]{2}){5}$").match(data.m_macAddress).hasMatch());
    }
}

// A child process of this test program that saves settings in a loop into the home named by
// PELLINVALE_SETTINGS_CHILD_HOME, each save marking every section with its number.
TEST(SettingsChild, DISABLED_SavesInALoop) {
    // The prefix DISABLED_ keeps this endless loop out of normal runs. The parent test starts it
    // by name and supplies the variable.
    const QByteArray root = qgetenv("PELLINVALE_SETTINGS_CHILD_HOME");
    ASSERT_FALSE(root.isEmpty());
    // Set before the data object exists, so that the paths it works out lie in the parent's
    // temporary home.
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DOCUMENTS_DIR", root + "/Documents");
    CAppData data;
    // Fills the twelve system positions, so that the entry appended next is the first saved
    // template and lands in savecfg under key 1. It also explains the count of 13 the parent
    // expects.
    for (int i = 0; i < kSystemTemplateCount; ++i) data.m_templateFiles.append(QString("/system%1").arg(i));
    data.m_templateFiles.append(QString());
    // There is no exit condition: the process ends when the parent kills it.
    for (int n = 0;; ++n) {
        data.m_pageSize = QString("S%1").arg(n);
        data.m_templateFiles.last() = QString("/t%1.xml").arg(n);
        data.m_recentProjects = {QString("/p%1.zov").arg(n)};
        data.SaveSettings(1, 1);
        // Announces that one complete save is on disk. Output to a pipe is buffered, so without
        // the flush the parent would go on waiting.
        if (n == 0) {
            std::printf("saving\n");
            std::fflush(stdout);
        }
    }
}

// Killed at random moments while it saves, the settings file always holds every section from one
// and the same save, and the next save leaves no temporary file behind.
TEST_F(SettingsTest, AKillDuringASaveLeavesSectionsFromOneSaveAndNoTemporaryFile) {
    // The fixed seed repeats the same delays in each run, though where in a save the kill lands
    // still depends on the system's timing.
    QRandomGenerator random(20261217);
    int killedAfterASave = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PELLINVALE_SETTINGS_CHILD_HOME", home.path());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=SettingsChild.DISABLED_SavesInALoop"});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Waits for the word from the child, so a complete file exists before the kill. The loop
        // also ends if the child dies early, which the next assertion then reports.
        while (!child.readAllStandardOutput().contains("saving") && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        ASSERT_EQ(child.state(), QProcess::Running);
        // Waits 0 to 19999 microseconds, so kills are spread over different stages of the saving
        // loop.
        QThread::usleep(random.bounded(20000));
        child.kill();  // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));

        const CIniFile ini(data.SettingsFilePath());
        const QString pageSize = ini.GetString("currentcfg", "PageSize");
        ASSERT_TRUE(pageSize.startsWith("S")) << round;
        // The number in PageSize identifies the save. With S41 the other two sections must hold
        // /t41.xml and /p41.zov; any other number would mean a mixture of two saves.
        const QString n = pageSize.mid(1);
        EXPECT_EQ(ini.GetString("savecfg", "1"), "/t" + n + ".xml") << round;
        EXPECT_EQ(ini.GetString("saveazj", "1"), "/p" + n + ".zov") << round;
        EXPECT_EQ(ini.GetString("currentcfg", "count"), "13") << round;
        // Counts rounds where a later save had replaced the first. Requiring more than 10 of 50
        // shows that the kills really fell within the loop.
        if (n != "0") ++killedAfterASave;
    }
    EXPECT_GT(killedAfterASave, 10);
    data.SaveSettings(1, 1);
    // The lock file is expected to stay, so the folder listing must hold exactly these two names.
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files), QStringList({"Tarvello.ini", "Tarvello.ini.lock"}));
}

}  // namespace
