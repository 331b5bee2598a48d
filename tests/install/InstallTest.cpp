// The build installed with `cmake --install` into a temporary prefix, then the installed programs
// run from there in a fresh home: the main window starts and finds its data beside itself, and
// the file-association program registers .zov with the installed main program.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <filesystem>

#include "tests/support/TempHome.h"

namespace {

constexpr int kInstallTimeoutMs = 120000;
constexpr int kRunTimeoutMs = 60000;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative paths of every file and link under a folder, links not followed.
QSet<QString> FilesUnder(const QString& root) {
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

struct ProcessRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;  // standard output and error together
};

// Runs a program with the environment of the moment (the test's TempHome) plus `extra`,
// from the home folder, so that nothing is found through the working folder.
ProcessRun RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
               const QList<QPair<QString, QString>>& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : extra) environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProcessRun run;
    run.finished = process.waitForFinished(kRunTimeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

class InstallTest : public ::testing::Test {
protected:
    // One installation for all cases of this process.
    static void SetUpTestSuite() {
        s_prefix = new QTemporaryDir;
        ASSERT_TRUE(s_prefix->isValid());
        const ProcessRun install = RunProgram(QStringLiteral(PELLINVALE_CMAKE_COMMAND),
                                       {"--install", PELLINVALE_BUILD_DIR, "--prefix", s_prefix->path()},
                                       s_prefix->path());
        s_installOutput = install.output;
        s_installed = install.finished && install.exitCode == 0;
    }

    static void TearDownTestSuite() {
        delete s_prefix;
        s_prefix = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_installOutput.constData(); }

    // Canonical, as the programs see their own folder.
    static QString Prefix() { return QFileInfo(s_prefix->path()).canonicalFilePath(); }
    static QString ProgramFolder() { return Prefix() + "/" PELLINVALE_INSTALL_DIR; }
    static QString BinFolder() { return Prefix() + "/" PELLINVALE_INSTALL_BINDIR; }

    static inline QTemporaryDir* s_prefix = nullptr;
    static inline QByteArray s_installOutput;
    static inline bool s_installed = false;
};

// The programs, the plugin and every shipped data file, byte for byte, and nothing else: no
// demo, test or benchmark program. The links in bin/ are relative, so the prefix may move.
TEST_F(InstallTest, PutsProgramsPluginAndShippedDataInOneFolder) {
    const QString data = QStringLiteral(PELLINVALE_SOURCE_DIR "/res/data");
    QSet<QString> expected;
    for (const QString& file : FilesUnder(data)) {
        expected.insert(PELLINVALE_INSTALL_DIR "/" + file);
        EXPECT_EQ(ReadAll(ProgramFolder() + "/" + file), ReadAll(data + "/" + file)) << file.toStdString();
    }
    ASSERT_TRUE(expected.contains(PELLINVALE_INSTALL_DIR "/Tarvello0.xml"));
    ASSERT_TRUE(expected.contains(PELLINVALE_INSTALL_DIR "/Pellinvale.png"));
    for (const char* program : {"Pellinvale", "TarvelloStep", "PellinvaleRun"}) {
        const QString installed = PELLINVALE_INSTALL_DIR "/" + QString::fromLatin1(program);
        expected.insert(installed);
        EXPECT_TRUE(QFileInfo(Prefix() + "/" + installed).isExecutable()) << program;
    }
    // The plugin is built only where the web engine is found.
    const QString plugin = QStringLiteral("plugins/pellinvale_servicepages.so");
    if (QFileInfo::exists(PELLINVALE_BUILD_DIR "/bin/" + plugin))
        expected.insert(PELLINVALE_INSTALL_DIR "/" + plugin);
    for (const char* link : {"Pellinvale", "PellinvaleRun"}) {
        const QString path = BinFolder() + "/" + link;
        expected.insert(PELLINVALE_INSTALL_BINDIR "/" + QString::fromLatin1(link));
        const std::filesystem::path target = std::filesystem::read_symlink(path.toStdString());
        EXPECT_TRUE(target.is_relative()) << target;
        EXPECT_EQ(QFileInfo(path).canonicalFilePath(), ProgramFolder() + "/" + link);
    }
    EXPECT_EQ(FilesUnder(Prefix()), expected);
}

// Started through the link in bin/ from a fresh home, the main window reads the shipped
// templates from the program folder and paints its first frame. Without them it would stop on
// a message box before the first frame, and the probe line would never come.
TEST_F(InstallTest, InstalledProgramStartsInAFreshHome) {
    TempHome home;
    const ProcessRun run = RunProgram(BinFolder() + "/Pellinvale", {}, home.path(),
                               {{"QT_QPA_PLATFORM", "offscreen"},
                                {"PELLINVALE_STARTUP_PROBE", "1"},
                                {"PELLINVALE_STARTUP_PROBE_EXIT", "1"}});
    ASSERT_TRUE(run.finished) << run.output.constData();
    EXPECT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_TRUE(run.output.contains("first-frame-ms ")) << run.output.constData();
    // The program's own folder in the user's documents is made at start-up.
    EXPECT_TRUE(QFileInfo(home.documents() + "/Tarvello/rc").isDir());
}

// Run without arguments from the installation, the association program registers .zov for
// the user with the installed main program and its icon.
TEST_F(InstallTest, InstalledRegistrationPointsIntoThePrefix) {
    TempHome home;
    const ProcessRun run = RunProgram(BinFolder() + "/PellinvaleRun", {}, home.path());
    ASSERT_TRUE(run.finished) << run.output.constData();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();

    const QString entry = ReadAll(home.path() + "/.local/share/applications/pellinvale.desktop");
    const QString program = ProgramFolder() + "/Pellinvale";
    EXPECT_TRUE(entry.contains("\nExec=\"" + program + "\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nIcon=" + ProgramFolder() + "/Pellinvale.png\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-zov;\n")) << entry.toStdString();
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(ReadAll(home.path() + "/.config/mimeapps.list").contains("application/x-zov=pellinvale.desktop"));
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/.local/share/mime/packages/pellinvale-zov.xml"));
}

}  // namespace
