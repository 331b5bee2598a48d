// The file-association program run as a process from a folder whose name holds a blank, "$",
// a quote and a non-ASCII letter, in a home of its own. Each case checks the exit code, standard
// output, the written files against golden bytes, that nothing outside the two XDG folders
// changed, and that a failed run changed nothing at all.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "assoc/DesktopExec.h"
#include "assoc/ZovAssociation.h"
#include "tests/support/ReadOnlyFolder.h"

namespace {

// The macro has to expand to a string literal, because it is joined with "/assoc/" at compile
// time.
QString Fixture(const QString& name) { return QStringLiteral(PELLINVALE_FIXTURES "/assoc/") + name; }

// A file that cannot be opened reads as empty, just like a file without bytes. Checks for absence
// therefore use QFileInfo::exists instead.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, since opening a file for writing does not. The file is closed
// on return, so a process started afterwards sees the bytes. ASSERT_TRUE leaves only this
// function, not the test that called it.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// These paths are relative to the test root. Their first parts, data and config, must match the
// folders that Run() passes as XDG_DATA_HOME and XDG_CONFIG_HOME.
constexpr char kIcon[] = "data/icons/hicolor/48x48/mimetypes/application-x-zov.png";
constexpr char kPackage[] = "data/mime/packages/pellinvale-zov.xml";
constexpr char kDesktop[] = "data/applications/pellinvale.desktop";
constexpr char kMimeApps[] = "config/mimeapps.list";
// A second list of choices beside mimeapps.list. Registering and disabling are both expected to
// clear the type from it, while the new entry goes into mimeapps.list alone.
constexpr char kDesktopMimeApps[] = "config/xfce-mimeapps.list";

struct ExpectedFile {
    const char* path;     // under the test root
    const char* fixture;  // nullptr: the file must not exist
};

// Rows fill the fields by position, so the order here matters. The fields with defaults come last
// and may be left out, but setting a later one means writing out those before it: the read-only
// row gives false, false, true to reach readOnlyData.
struct RunCase {
    const char* name;
    QStringList arguments;  // "@ROOT@" stands for the test root
    bool withMainProgram;
    // Makes a real registering run first. That run must succeed, so such a row needs
    // withMainProgram too.
    bool registeredBefore;
    bool userChoices;  // the user chose other programs for the type
    QByteArray input;
    int exitCode;
    // What follows the argument listing that the program prints in every mode.
    QByteArray outputAfterListing;
    std::vector<ExpectedFile> files;
    // True checks the icon and the type's line in globs2. False skips both checks and does not
    // assert that they are absent.
    bool typeRegistered;
    bool oversizedList = false;  // mimeapps.list over 1 MB before the run
    bool noTools = false;        // no helper program on the PATH
    bool readOnlyData = false;   // $XDG_DATA_HOME cannot be written
    const char* folder = "prog dir $1 'q' 中";  // the programs' folder under the test root
};

// The number of arguments picks the mode: none registers, three copy a file, and one, two or four
// disable the open command. Rows with exit code 1 also promise an unchanged tree, so their file
// lists only name the files worth pointing out.
const RunCase kCases[] = {
    {"register",
     {},
     true,
     false,
     false,
     {},
     0,
     {},
     {{kPackage, "pellinvale-zov.xml"}, {kDesktop, "pellinvale.desktop"}, {kMimeApps, "mimeapps-new.list"}},
     true},
    {"register over the user's choices",
     {},
     true,
     false,
     true,
     {},
     0,
     {},
     {{kDesktop, "pellinvale.desktop"},
      {kMimeApps, "mimeapps-user-registered.list"},
      {kDesktopMimeApps, "desktop-mimeapps-user-cleared.list"}},
     true},
    {"register without the main program",
     {},
     false,
     false,
     false,
     {},
     1,
     {},
     {{kPackage, nullptr}, {kDesktop, nullptr}, {kMimeApps, nullptr}},
     false},
    {"one argument disables the open command and clears the choices",
     {"x"},
     true,
     true,
     true,
     {},
     0,
     {},
     {{kPackage, "pellinvale-zov.xml"},
      {kDesktop, "pellinvale-disabled.desktop"},
      {kMimeApps, "mimeapps-user-cleared.list"},
      {kDesktopMimeApps, "desktop-mimeapps-user-cleared.list"}},
     true},
    {"register with a mimeapps.list over 1 MB leaves it alone and fails",
     {},
     true,
     false,
     false,
     {},
     1,
     {},
     {{kDesktop, nullptr}},
     false,
     true},
    {"register without update-mime-database changes nothing",
     {},
     true,
     false,
     true,
     {},
     1,
     {},
     {{kPackage, nullptr}, {kDesktop, nullptr}, {kMimeApps, "mimeapps-user.list"}},
     false,
     false,
     true},
    {"register again without update-mime-database keeps the earlier registration",
     {},
     true,
     true,
     false,
     {},
     1,
     {},
     {{kPackage, "pellinvale-zov.xml"}, {kDesktop, "pellinvale.desktop"}, {kMimeApps, "mimeapps-new.list"}},
     true,
     false,
     true},
    {"register into a data folder that cannot be written keeps the user's choices",
     {},
     true,
     false,
     true,
     {},
     1,
     {},
     {{kDesktop, nullptr}, {kMimeApps, "mimeapps-user.list"}, {kDesktopMimeApps, "desktop-mimeapps-user.list"}},
     false,
     false,
     false,
     true},
    {"register from a folder whose name holds a percent sign changes nothing",
     {},
     true,
     false,
     true,
     {},
     1,
     {},
     {{kPackage, nullptr}, {kDesktop, nullptr}, {kMimeApps, "mimeapps-user.list"}},
     false,
     false,
     false,
     false,
     "prog dir 100% \"x\" `y`"},
    {"one argument without a desktop entry",
     {"x"},
     true,
     false,
     false,
     {},
     0,
     {},
     {{kDesktop, nullptr}, {kMimeApps, nullptr}},
     false},
    {"two arguments disable",
     {"a", "b"},
     true,
     true,
     false,
     {},
     0,
     {},
     {{kDesktop, "pellinvale-disabled.desktop"}},
     true},
    {"four arguments disable",
     {"a", "b", "c", "d"},
     true,
     true,
     false,
     {},
     0,
     {},
     {{kDesktop, "pellinvale-disabled.desktop"}},
     true},
    {"an argument is printed, not used as a format",
     {"%d%s"},
     true,
     false,
     false,
     {},
     0,
     {},
     {{kDesktop, nullptr}},
     false},
    {"three arguments copy the second over the third",
     {"ignored", "@ROOT@/in.zov", "@ROOT@/out.zov"},
     true,
     false,
     false,
     "x",
     0,
     "COPY结果: 1\n",
     {{kDesktop, nullptr}, {kMimeApps, nullptr}},
     false},
    {"a copy from a missing file fails and leaves the target",
     {"ignored", "@ROOT@/missing.zov", "@ROOT@/out.zov"},
     true,
     false,
     false,
     {},
     1,
     "COPY结果: 0\n",
     {{kDesktop, nullptr}},
     false},
};

// GoogleTest finds this through the namespace of RunCase and uses it to print the parameter.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Each row gets a fixture object of its own and with it a new temporary root, so nothing written
// by one run reaches the next.
class PellinvaleRunTest : public ::testing::TestWithParam<RunCase> {
protected:
    // The program is copied into the oddly named folder and started from there, so its own path
    // holds the difficult characters. The folder must exist before the copies, as QFile::copy
    // creates none. The main program is left out here because one row needs it missing.
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        root = m_root.path();
        programDir = root + "/" + QString::fromUtf8(GetParam().folder);
        ASSERT_TRUE(QDir().mkpath(programDir));
        ASSERT_TRUE(QDir().mkpath(root + "/home"));
        const QString built = QCoreApplication::applicationDirPath();
        ASSERT_TRUE(QFile::copy(built + "/PellinvaleRun", program()));
        ASSERT_TRUE(QFile::copy(built + "/Pellinvale.png", programDir + "/Pellinvale.png"));
        Write(root + "/in.zov", "<project/>\n");
        Write(root + "/out.zov", "old\n");
    }

    QString program() const { return programDir + "/PellinvaleRun"; }

    // A one-line script takes the place of the main program. Write() gives no execute permission,
    // so it is added afterwards.
    void InstallMainProgram() {
        const QString path = programDir + "/Pellinvale";
        Write(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    struct Outcome {
        int exitCode = -1;
        QByteArray out, err;
    };

    // Runs the copied program to its end with its home and both XDG folders inside the test root,
    // which keeps the files of the user running the tests out of reach. The checks in here are
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    Outcome Run(const QStringList& arguments, const QByteArray& input, bool noTools = false) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", root + "/home");
        environment.insert("XDG_DATA_HOME", root + "/data");
        environment.insert("XDG_CONFIG_HOME", root + "/config");
        // Replaces the whole search path with the test's home folder, where the test puts no
        // programs. The program itself still starts, since it is called by its full path.
        if (noTools) environment.insert("PATH", root + "/home");
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        EXPECT_TRUE(process.waitForStarted());
        process.write(input);
        // Ends the input, so a program that reads it to the end does not wait until the timeout.
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(30000));
        // A crash gives -1, which no row expects, so it cannot pass for an ordinary failure with
        // exit code 1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Every file and folder under the root, with its bytes.
    std::map<QString, QByteArray> Tree() const {
        std::map<QString, QByteArray> entries;
        // Hidden entries are included so that a temporary file with a leading dot is noticed as
        // well.
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders get a fixed marker in place of bytes, so even an empty folder that appears
            // or vanishes makes two trees differ.
            entries[QDir(root).relativeFilePath(path)] = QFileInfo(path).isDir() ? "<folder>" : ReadAll(path);
        }
        return entries;
    }

    // Every file outside the two XDG folders, with its bytes.
    std::map<QString, QByteArray> Outside(const QString& except) const {
        std::map<QString, QByteArray> files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            // The copy target is left out because a copy is meant to change it; the test checks it
            // separately. `except` is a full path and is compared with the full path, not the
            // relative one.
            if (relative.startsWith("data/") || relative.startsWith("config/") || path == except) continue;
            files[relative] = ReadAll(path);
        }
        return files;
    }

    // Deletes the whole tree when the fixture object goes, so the folders in it must be writable
    // again by then.
    QTemporaryDir m_root;
    QString root;
    QString programDir;
};

// Runs in a fixed order: bring the root into the row's starting state, take the snapshots, run
// once, then compare. Any new preparation belongs before the snapshots, or it would count as a
// change made by the program.
TEST_P(PellinvaleRunTest, RunsItsMode) {
    const RunCase& c = GetParam();
    if (c.withMainProgram) InstallMainProgram();
    if (c.registeredBefore) {
        // This run has the normal PATH and a writable data folder, whatever the row asks for. That
        // is how a row can begin registered and then fail for want of tools.
        ASSERT_EQ(Run({}, {}).exitCode, 0);
    }
    // Comes after the earlier registration and overwrites the mimeapps.list it wrote, so a row
    // with both flags starts from the user's choices.
    if (c.userChoices) {
        Write(root + "/" + kMimeApps, ReadAll(Fixture("mimeapps-user.list")));
        Write(root + "/" + kDesktopMimeApps, ReadAll(Fixture("desktop-mimeapps-user.list")));
    }
    // The heading with its line end is 23 bytes, so the file has 1048576 + 23 = 1048599 bytes,
    // just over 1 MB.
    const QByteArray oversized = QByteArray("[Default Applications]\n") + QByteArray(1024 * 1024, '#');
    if (c.oversizedList) Write(root + "/" + kMimeApps, oversized);
    QStringList arguments;
    for (const QString& argument : c.arguments) arguments << QString(argument).replace("@ROOT@", root);
    // Only the form with three arguments has a target. In the other modes this stays empty and the
    // checks of the copy are skipped.
    const QString copyTarget = arguments.size() == 3 ? arguments[2] : QString();
    const auto before = Outside(copyTarget);
    // Made before the tree is recorded, so that the folder itself is no difference, and before the
    // guard below needs it.
    ASSERT_TRUE(QDir().mkpath(root + "/data"));
    std::optional<ReadOnlyFolder> readOnly;
    if (c.readOnlyData) {
        readOnly.emplace(root + "/data");
        // Where the folder can still be written, registering would not fail and the row would
        // prove nothing, so it is skipped.
        if (!readOnly->Holds()) GTEST_SKIP() << "this file system lets every folder be written";
    }
    const auto treeBefore = Tree();

    const Outcome outcome = Run(arguments, c.input, c.noTools);
    // The guard ends as soon as the run is over, ahead of the comparisons and of the removal of
    // the temporary root.
    readOnly.reset();

    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err.constData();
    // The count includes the program itself: for the single argument x the listing is "2", the
    // program's path and "x", each on a line of its own. Failed runs must print it too.
    QByteArray listing = QByteArray::number(arguments.size() + 1) + '\n' + program().toUtf8() + '\n';
    for (const QString& argument : arguments) listing += argument.toUtf8() + '\n';
    EXPECT_EQ(outcome.out, listing + c.outputAfterListing);
    // Standard error has text exactly when the run fails, and the next check holds it to one line.
    EXPECT_EQ(outcome.err.isEmpty(), c.exitCode == 0) << outcome.err.constData();
    EXPECT_LE(outcome.err.count('\n'), 1);

    for (const ExpectedFile& file : c.files) {
        SCOPED_TRACE(file.path);
        const QString path = root + "/" + file.path;
        if (!file.fixture) {
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        // The fixtures hold @ROOT@ where the file names a path, because the temporary root differs
        // on each run.
        EXPECT_EQ(ReadAll(path), ReadAll(Fixture(file.fixture)).replace("@ROOT@", root.toUtf8()));
    }
    if (c.typeRegistered) {
        EXPECT_EQ(ReadAll(root + "/" + kIcon), ReadAll(programDir + "/Pellinvale.png"));
        // A line in globs2 is weight:type:pattern. The search begins at the first colon, so any
        // weight is accepted.
        EXPECT_TRUE(ReadAll(root + "/data/mime/globs2").contains(":application/x-zov:*.zov\n"));
    }
    if (c.oversizedList) {
        EXPECT_EQ(ReadAll(root + "/" + kMimeApps), oversized);
    }
    if (!copyTarget.isEmpty()) {
        // After a successful copy the target equals the source, "<project/>" with its line end.
        // After a failed one it still holds the "old" line from SetUp().
        EXPECT_EQ(ReadAll(copyTarget), c.exitCode == 0 ? ReadAll(arguments[1]) : QByteArray("old\n"));
        // Looks for leftovers of the copy beside the target. The "?" demands at least one more
        // character, so out.zov itself does not match.
        EXPECT_TRUE(QDir(root).entryList({"out.zov?*", ".out.zov*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_EQ(Outside(copyTarget), before);
    // Outside() passes over the two XDG folders, which a successful run may write. A failed run is
    // held to the whole tree, those folders included.
    if (c.exitCode != 0) {
        EXPECT_EQ(Tree(), treeBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLines, PellinvaleRunTest, ::testing::ValuesIn(kCases));

// Two escapings lie on top of each other. A single backslash in the path becomes two by the
// quoting rule and four by the string escaping of the file. A percent sign is only doubled, so
// that it is not read as a field code like the %f at the end.
TEST(PellinvaleRunDesktopEntry, QuotesTheProgramByTheDesktopEntryRules) {
    const struct {
        const char* program;
        const char* exec;  // as written in the file
    } cases[] = {
        // Inside the quotes " ` $ \ get a backslash, which the file's string escaping doubles.
        {"/opt/p/Pellinvale", R"("/opt/p/Pellinvale" %f)"},
        {"/opt/a b/Pellinvale", R"("/opt/a b/Pellinvale" %f)"},
        {R"(/opt/"q"/Pellinvale)", R"("/opt/\\"q\\"/Pellinvale" %f)"},
        {"/opt/`x`/$HOME/Pellinvale", R"("/opt/\\`x\\`/\\$HOME/Pellinvale" %f)"},
        {R"(/opt/back\slash/Pellinvale)", R"("/opt/back\\\\slash/Pellinvale" %f)"},
        {"/opt/100%/Pellinvale", R"("/opt/100%%/Pellinvale" %f)"},
        {"/opt/\xe4\xb8\xad/Pellinvale", "\"/opt/\xe4\xb8\xad/Pellinvale\" %f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZovAssociation::ExecValue(QString::fromUtf8(c.program)), QByteArray(c.exec)) << c.program;
    // A line feed, a tab and the delete character (0x7f) have no accepted form here: ExecValue
    // must return no value instead of a damaged line.
    for (const char* bad : {"/opt/a\nb/Pellinvale", "/opt/a\tb/Pellinvale", "/opt/a\x7f/Pellinvale"})
        EXPECT_FALSE(ZovAssociation::ExecValue(bad).has_value()) << bad;
}

// Takes what ExecValue writes and splits it again, so the two must agree on both layers of
// escaping. The percent sign comes back doubled because Words leaves field codes to its caller.
TEST(PellinvaleRunDesktopEntry, ReadsTheExecLineBackIntoWords) {
    const struct {
        const char* program;
        const char* word;  // the program's word as read back; field codes stay as written
    } programs[] = {
        {"/opt/a b/Pellinvale", "/opt/a b/Pellinvale"},
        {R"(/opt/"q"/`x`/$HOME/Pellinvale)", R"(/opt/"q"/`x`/$HOME/Pellinvale)"},
        {R"(/opt/back\slash/it's/Pellinvale)", R"(/opt/back\slash/it's/Pellinvale)"},
        {"/opt/100%/Pellinvale", "/opt/100%%/Pellinvale"},
    };
    for (const auto& c : programs) {
        const auto words = DesktopExec::Words(*ZovAssociation::ExecValue(QString::fromUtf8(c.program)));
        ASSERT_TRUE(words.has_value()) << c.program;
        EXPECT_EQ(*words, QByteArrayList({c.word, "%f"})) << c.program;
    }
    // The string escapes go first: "\s" is a blank that splits words unless it is quoted.
    EXPECT_EQ(DesktopExec::Words(R"(a\sb  "c\sd" "e\\"f" %f)"), QByteArrayList({"a", "b", "c d", R"(e"f)", "%f"}));
    // In order: a quote never closed, quotes that open or close in the middle of a word, a bare $
    // outside and inside quotes, an unknown string escape, a backslash at the very end, and
    // "a\\q", which the string escapes turn into "a\q", a quoted backslash before a character that
    // takes none.
    for (const char* bad : {R"("unclosed %f)", R"(a"b" %f)", R"("a"b %f)", "a$b %f", R"("a$b" %f)", R"(a\q)",
                            "trailing\\", R"("a\\q")"})
        EXPECT_FALSE(DesktopExec::Words(bad).has_value()) << bad;
}

// Lets the desktop-file-validate tool judge the same golden file that the runs are compared with,
// so an error in the fixture does not go unnoticed.
TEST(PellinvaleRunDesktopEntry, PassesTheDesktopEntryValidator) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    QTemporaryDir dir;
    const QString path = dir.path() + "/pellinvale.desktop";
    Write(path, ReadAll(Fixture("pellinvale.desktop")).replace("@ROOT@", "/opt/pellinvale"));
    QProcess process;
    process.start(validator, {path});
    ASSERT_TRUE(process.waitForFinished(30000));
    // The output is read for the message only if this check fails. On success it is still unread,
    // so the next check sees it and also catches warnings that leave the exit code at 0.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().constData();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

}  // namespace
