/*
 * Exercises CIniFile against real files and checks both the values it returns and the bytes it
 * leaves on disk. Each fixture test works in its own temporary home, so no state passes between
 * tests. Values are often read back through a second instance or a copied file, which separates
 * what was written from what an instance remembers. The later tests let two threads and two
 * processes write to one file, then check that a batch of changes is applied as a whole and that a
 * write without effect does not replace the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <memory>
#include <thread>
#include <vector>

#include "platform/IniFile.h"
#include "platform/TextFile.h"
#include "tests/support/TempHome.h"

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a missing file
// shows up as a failed comparison.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates and rewrites the existing file in place, as a foreign program might. It returns void
// because ASSERT_TRUE needs that, and a failure ends only this helper.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    // Must stay before path, whose initialiser asks home for its folder.
    TempHome home;
    QString path = home.path() + "/Tarvello.ini";
};

TEST_F(IniFileTest, ValuesRoundTripVerbatimWithNamesInAnyCase) {
    struct Case {
        QString section, key, value, readSection, readKey;
    };
    // The values contain commas, semicolons and an equals sign, so only the first equals sign of a
    // line may split it. The empty value must come back as empty and not as the default, which
    // stands for a key that does not exist.
    const Case cases[] = {
        {"savecfg", "1", "/home/u/模板,副本 (2).xml", "SAVECFG", "1"},
        {"currentcfg", "PageSize", "A4", "CurrentCfg", "pagesize"},
        {"currentcfg", "Title", "上海,北京;广州 = 三地", "currentcfg", "TITLE"},
        {"currentcfg", "Empty", "", "currentcfg", "empty"},
        {"中文节", "键", "值", "中文节", "键"},
    };
    CIniFile ini(path);
    for (const Case& c : cases) ASSERT_TRUE(ini.SetString(c.section, c.key, c.value)) << c.key.toStdString();
    CIniFile reread(path);  // a second instance sees the same file
    for (const Case& c : cases)
        EXPECT_EQ(reread.GetString(c.readSection, c.readKey, "absent"), c.value) << c.key.toStdString();
    EXPECT_EQ(reread.GetString("currentcfg", "nothing", "absent"), "absent");
    EXPECT_EQ(reread.GetString("nosection", "PageSize", "absent"), "absent");
    EXPECT_TRUE(ReadBytes(path).contains("上海,北京;广州 = 三地"));  // UTF-8 text on disk
}

TEST_F(IniFileTest, KeysKeepFileOrderAndTheirFirstSpelling) {
    CIniFile ini(path);
    ini.SetStrings("s", {{"c", "1"}, {"a", "2"}, {"B", "3"}});
    // Puts a section behind [s], so that the key d added later has to be inserted in the middle of
    // the file and cannot simply be appended.
    ini.SetString("t", "x", "other section");
    ini.SetString("s", "b", "4");  // same key, other case: replaced in place
    ini.SetString("S", "d", "5");  // new key goes after the section's last key
    EXPECT_EQ(ini.GetKeys("s"), QStringList({"c", "a", "B", "d"}));
    EXPECT_EQ(ini.GetString("s", "B"), "4");
    const QList<QPair<QString, QString>> expected = {{"c", "1"}, {"a", "2"}, {"B", "4"}, {"d", "5"}};
    EXPECT_EQ(ini.GetSection("s"), expected);
    EXPECT_EQ(ReadBytes(path), QByteArray("[s]\nc=1\na=2\nB=4\nd=5\n[t]\nx=other section\n"));
}

TEST_F(IniFileTest, ReadsForeignFilesAndKeepsTheirOtherLines) {
    WriteBytes(path,
               "\xEF\xBB\xBF"
               "stray=before any section\r\n"
               "; a comment\r\n"
               "[Currentcfg]\r\n"
               "  Loss = 5 \r\n"
               "no equals sign here\r\n"
               "\r\n"
               "[saveazj]\r\n"
               "1=/p/甲.zov\r\n");
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("currentcfg", "loss"), "5");
    EXPECT_EQ(ini.GetString("saveazj", "1"), "/p/甲.zov");
    EXPECT_EQ(ini.GetKeys("currentcfg"), QStringList({"Loss"}));
    // A line ahead of the first header belongs to no section and cannot be reached through an
    // empty section name either.
    EXPECT_EQ(ini.GetString("", "stray", "absent"), "absent");

    // The new key goes after Loss, the last real key of its section, and not after the line
    // without an equals sign. The rewrite ends lines with a plain line feed but otherwise keeps
    // those it does not understand.
    ASSERT_TRUE(ini.SetString("currentcfg", "Sel", "0"));
    const QByteArray after = ReadBytes(path);
    EXPECT_TRUE(after.contains("; a comment\n")) << after.constData();
    EXPECT_TRUE(after.contains("no equals sign here\n"));
    EXPECT_TRUE(after.contains("  Loss = 5 \nSel=0\nno equals"));  // untouched line, new key after it
    EXPECT_EQ(ini.GetString("saveazj", "1"), "/p/甲.zov");
}

TEST_F(IniFileTest, DeleteRemovesOnlyThatKey) {
    CIniFile ini(path);
    ini.SetStrings("saveazj", {{"1", "a"}, {"2", "b"}, {"3", "c"}});
    ini.SetString("other", "3", "kept");
    EXPECT_TRUE(ini.DeleteKey("SAVEAZJ", "3"));
    // Removing something that is not there counts as success, and on a file that does not exist it
    // must not create one.
    EXPECT_TRUE(ini.DeleteKey("saveazj", "9"));  // absent key
    EXPECT_TRUE(ini.DeleteKey("missing", "1"));  // absent section
    EXPECT_EQ(ini.GetKeys("saveazj"), QStringList({"1", "2"}));
    EXPECT_EQ(ini.GetString("other", "3"), "kept");
    EXPECT_TRUE(CIniFile(home.path() + "/never-written.ini").DeleteKey("s", "k"));
    EXPECT_FALSE(QFile::exists(home.path() + "/never-written.ini"));
}

TEST_F(IniFileTest, NamesThatCannotBeStoredAreRefusedAndValuesStayOneLine) {
    CIniFile ini(path);
    // Such names would be read back as something else: a=b would split at its equals sign, and a
    // key starting with a bracket would look like a section header. They are refused before
    // anything is written.
    EXPECT_FALSE(ini.SetString("s", "", "v"));
    EXPECT_FALSE(ini.SetString("s", "a=b", "v"));
    EXPECT_FALSE(ini.SetString("s", "[x", "v"));
    EXPECT_FALSE(ini.SetString("a]b", "k", "v"));
    EXPECT_FALSE(ini.SetString("", "k", "v"));
    // The line break becomes one blank; kept as it is, the second half would be a line of its own
    // in the file.
    ASSERT_TRUE(ini.SetString("s", "k", "two\nlines"));
    ASSERT_TRUE(ini.SetString("s", "after", "x"));
    EXPECT_EQ(ini.GetString("s", "k"), "two lines");
    EXPECT_EQ(ini.GetKeys("s"), QStringList({"k", "after"}));
    EXPECT_FALSE(CIniFile(home.path() + "/no/such/folder/a.ini").SetString("s", "k", "v"));
}

TEST_F(IniFileTest, SeesChangesMadeByOthersToTheFile) {
    CIniFile ini(path);
    ini.SetString("s", "k", "1");
    // Reads once before the foreign change, so that an outdated remembered value would be noticed
    // in the next check.
    EXPECT_EQ(ini.GetString("s", "k"), "1");
    QTest::qWait(30);                // past the file system's time-stamp granularity
    WriteBytes(path, "[s]\nk=2\n");  // same size, rewritten in place
    EXPECT_EQ(ini.GetString("s", "k"), "2");
    // With the file gone the default is returned, not the value read last.
    QFile::remove(path);
    EXPECT_EQ(ini.GetString("s", "k", "gone"), "gone");
}

TEST_F(IniFileTest, TwoThreadsWritingAtOnceLoseNoKey) {
    constexpr int kEach = 1000;
    // Spelled differently, the same file: both instances must share one lock.
    const QString sameFile = home.path() + "/sub/../Tarvello.ini";
    // The folder has to exist, since the system resolves sub/.. by passing through it.
    QDir(home.path()).mkpath("sub");
    // Each writer has its own instance and its own prefix, so the 2000 keys are distinct. Without
    // a common lock around reading, changing and writing, one writer would put back a file that
    // lacks the other's latest key.
    auto writer = [](QString file, QString prefix) {
        CIniFile ini(file);
        for (int i = 0; i < kEach; ++i)
            ini.SetString("keys", prefix + QString::number(i), "值," + QString::number(i));
    };
    std::thread a(writer, path, "a");
    std::thread b(writer, sameFile, "b");
    a.join();
    b.join();
    const QList<QPair<QString, QString>> pairs = CIniFile(path).GetSection("keys");
    ASSERT_EQ(pairs.size(), 2 * kEach);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(CIniFile(path).GetString("keys", prefix + QString::number(i)),
                      "值," + QString::number(i))
                << prefix << i;
}

// The blanks at a value's ends read the same at once (from the cached copy), after another
// instance reads the file afresh, and as written on disk. A mark (U+FEFF) starting a value is
// text and stays.
TEST_F(IniFileTest, BlanksAtAValuesEndsReadTheSameBeforeAndAfterARereading) {
    // value is what gets written and read is what must come back. Blanks are cut at the ends only,
    // so " A  4 " keeps its inner two, and a CR LF pair turns into one blank, not two.
    struct Case {
        const char* key;
        QString value;
        QString read;
    };
    const Case cases[] = {
        {"Leading", "  A4", "A4"},        {"Trailing", "A4  ", "A4"}, {"Tabs", "\tA4 \t", "A4"},
        {"Inside", " A  4 ", "A  4"},     {"OnlyBlanks", "   ", ""},  {"Mark", "\uFEFFA4 ", "\uFEFFA4"},
        {"LineBreak", " a\r\nb ", "a b"},
    };
    CIniFile ini(path);
    for (const Case& c : cases) ASSERT_TRUE(ini.SetString("currentcfg", c.key, c.value));
    // The copy has a path no instance has seen, so its values must come from the bytes on disk.
    const QString copy = home.path() + "/copy.ini";
    ASSERT_TRUE(QFile::copy(path, copy));
    const CIniFile fresh(copy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.GetString("currentcfg", c.key), c.read);
        EXPECT_EQ(fresh.GetString("currentcfg", c.key), c.read);
    }
    EXPECT_TRUE(ReadBytes(path).contains("\nLeading=A4\nTrailing=A4\n"));
    // A file written by hand with blanks reads the same way.
    WriteBytes(copy, "\xEF\xBB\xBF[s]\nk =  v w \t\nm=\xEF\xBB\xBFx\n");
    EXPECT_EQ(CIniFile(copy).GetString("s", "k"), "v w");
    EXPECT_EQ(CIniFile(copy).GetString("s", "m"), QStringLiteral("\uFEFFx"));

    // A file whose text starts with U+FEFF after its mark keeps that character through a rewrite.
    const QString marked = home.path() + "/marked.ini";
    // The first mark belongs to the file and the second is text in front of [s]. If a rewrite kept
    // only one, the next reading would take it as the file's mark, and [s] would suddenly become a
    // section with k=1.
    WriteBytes(marked, "\xEF\xBB\xBF\xEF\xBB\xBF[s]\nk=1\n");
    ASSERT_TRUE(CIniFile(marked).SetString("t", "k", "2"));
    EXPECT_EQ(CIniFile(marked).GetString("s", "k", "none"), "none");  // "\uFEFF[s]" names no section
    const QString again = home.path() + "/again.ini";
    ASSERT_TRUE(QFile::copy(marked, again));
    EXPECT_EQ(CIniFile(again).GetString("s", "k", "none"), "none");
}

// A child process of this test program writing keys of one settings file (see below).
TEST(IniFileChild, DISABLED_WritesKeys) {
    const QString file = qEnvironmentVariable("PELLINVALE_INI_CHILD_FILE");
    const QString prefix = qEnvironmentVariable("PELLINVALE_INI_CHILD_PREFIX");
    ASSERT_FALSE(file.isEmpty());
    CIniFile ini(file);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(ini.SetString("keys", prefix + QString::number(i), "值," + QString::number(i)));
}

// Starts this same executable with only the named test enabled and returns without waiting, so
// that several children can run together. The caller owns the returned process.
QProcess* StartChild(const QString& test, const QProcessEnvironment& environment) {
    auto* child = new QProcess;
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
    return child;
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceLoseNoKey) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char* prefix : {"a", "b"}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PELLINVALE_INI_CHILD_FILE", path);
        environment.insert("PELLINVALE_INI_CHILD_PREFIX", prefix);
        // The unique_ptr takes ownership, so if a later ASSERT leaves the test early, the QProcess
        // destructor ends a child that is still running.
        children.emplace_back(StartChild("IniFileChild.DISABLED_WritesKeys", environment));
    }
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForFinished(120000));
        ASSERT_EQ(child->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child->exitCode(), 0);
    }
    const CIniFile ini(path);
    ASSERT_EQ(ini.GetSection("keys").size(), 2000);
    for (const char* prefix : {"a", "b"})
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(ini.GetString("keys", prefix + QString::number(i)), "值," + QString::number(i))
                << prefix << i;
    // Only the lock file may remain beside the settings; a leftover temporary file from a rewrite
    // would appear in this list.
    EXPECT_EQ(QDir(home.path()).entryList({"Tarvello.ini*"}, QDir::Files),
              QStringList({"Tarvello.ini", "Tarvello.ini.lock"}));
}

// Several changes to several sections reach the file in one rewrite, or not at all.
TEST_F(IniFileTest, OneWriteChangesSeveralSectionsAtOnce) {
    CIniFile ini(path);
    ASSERT_TRUE(ini.SetString("b", "gone", "1"));
    // The fourth field marks a removal. The existing section b keeps its place and a is added
    // behind it, while removing a key from the absent section c does not create that section.
    ASSERT_TRUE(
        ini.Write({{"a", "k", "1"}, {"b", "k", "2"}, {"b", "gone", {}, true}, {"c", "absent", {}, true}}));
    EXPECT_EQ(ReadBytes(path), "[b]\nk=2\n[a]\nk=1\n");
    // One name that cannot be stored rejects the whole batch, so the valid change of k to 9 is not
    // made either.
    EXPECT_FALSE(ini.Write({{"a", "k", "9"}, {"b", "bad=key", "2"}}));
    EXPECT_EQ(ini.GetString("a", "k"), "1");
}

// A save of settings that are already so leaves the file alone (every open of a project saves
// them); any change, or a line not spelled as it would be written, still replaces the file.
TEST_F(IniFileTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    // A file replaced by a new one gets another inode, while an untouched file keeps its own, so
    // the number shows whether a write took place even when the bytes are equal. It is 0 if the
    // file cannot be examined.
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    struct Case {
        const char* name;
        QByteArray before;
        QList<IniChange> changes;
        QByteArray after;  // empty: the file stays as it was
    };
    const Case cases[] = {
        {"the same values", "[a]\nk=1\nj=2\n", {{"a", "k", "1"}, {"a", "J", "2"}}, {}},
        {"the same value and a key removed that is not there",
         "[a]\nk=1\n",
         {{"a", "k", "1"}, {"b", "x", {}, true}},
         {}},
        {"one value changed", "[a]\nk=1\nj=2\n", {{"a", "k", "1"}, {"a", "j", "3"}}, "[a]\nk=1\nj=3\n"},
        {"a new key", "[a]\nk=1\n", {{"a", "k", "1"}, {"b", "n", "1"}}, "[a]\nk=1\n[b]\nn=1\n"},
        {"spelled otherwise", "[a]\nk = 1\n", {{"a", "k", "1"}}, "[a]\nk=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        WriteBytes(path, c.before);
        // Taken after the starting content is written, so that only the Write below can change it.
        const ino_t before = inode();
        ASSERT_TRUE(CIniFile(path).Write(c.changes));
        EXPECT_EQ(ReadBytes(path), c.after.isEmpty() ? c.before : c.after);
        // Checks both directions: the inode stays when no change is expected and differs when one
        // is. The line k = 1 holds the right value already but is still rewritten as k=1.
        EXPECT_EQ(inode() == before, c.after.isEmpty());
    }
}

}  // namespace
