#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "platform/IniFile.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempHome.h"

namespace {

constexpr qint64 kCap = 16;

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each kind of path a reader may be given, with what reading it at a cap of 16 bytes gives.
// Every case returns at once: a FIFO or an endless device would otherwise block or grow forever.
TEST(RegularFile, ReadsOnlyRegularFilesAndNeverPastTheCap) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        FileReadError error;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"regular file", [](const QString& p) { Write(p, "room"); }, FileReadError::None, "room"},
        {"empty file", [](const QString& p) { Write(p, ""); }, FileReadError::None, ""},
        {"exactly the cap", [](const QString& p) { Write(p, QByteArray(kCap, 'x')); }, FileReadError::None,
         QByteArray(kCap, 'x')},
        {"one byte past the cap", [](const QString& p) { Write(p, QByteArray(kCap + 1, 'x')); },
         FileReadError::TooLarge, ""},
        {"link to a regular file",
         [](const QString& p) {
             Write(p + ".target", "linked");
             QFile::link(p + ".target", p);
         },
         FileReadError::None, "linked"},
        {"missing", [](const QString&) {}, FileReadError::Missing, ""},
        {"dangling link", [](const QString& p) { QFile::link(p + ".gone", p); }, FileReadError::Missing, ""},
        {"folder", [](const QString& p) { QDir().mkpath(p); }, FileReadError::NotRegular, ""},
        {"FIFO without a writer", [](const QString& p) { MakeFifo(p); }, FileReadError::NotRegular, ""},
        {"link to /dev/zero", [](const QString& p) { LinkToEndlessDevice(p); }, FileReadError::NotRegular,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString path = home.path() + "/Tarvello_Room.xml";
        c.make(path);
        const FileBytes read = ReadRegularFile(path, kCap);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

// /proc files call themselves empty and still hold text: the size only sizes the first buffer.
TEST(RegularFile, AFileLargerThanItsStatedSizeIsReadWholeUpToTheCap) {
    const FileBytes small = ReadRegularFile("/proc/self/status", 1 << 20);
    ASSERT_EQ(small.error, FileReadError::None);
    EXPECT_TRUE(small.bytes.contains("Name:"));
    EXPECT_EQ(ReadRegularFile("/proc/self/status", 8).error, FileReadError::TooLarge);
}

// The text reader and the settings file take the same path and give their own failure.
TEST(RegularFile, TextAndSettingsReadersRefuseAFifoAndAFileOverSixtyFourMegabytes) {
    TempHome home;
    const QString fifo = home.path() + "/fifo.xml";
    const QString large = home.path() + "/large.xml";
    ASSERT_TRUE(MakeFifo(fifo));
    ASSERT_TRUE(MakeSparseFile(large, ReadLimits::kFileBytes + 1));
    struct Case {
        QString path;
        FileReadError error;
    };
    for (const Case& c : {Case{fifo, FileReadError::NotRegular}, Case{large, FileReadError::TooLarge}}) {
        SCOPED_TRACE(c.path.toStdString());
        QString text = "stale";
        FileReadError error = FileReadError::None;
        EXPECT_FALSE(ReadTextFile(c.path, text, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(text.isEmpty());

        // Settings read as their fallbacks, and a write leaves what is there alone.
        CIniFile ini(c.path);
        EXPECT_EQ(ini.GetString("Tarvello", "sel", "fallback"), "fallback");
        EXPECT_FALSE(ini.SetString("Tarvello", "sel", "1"));
    }
    EXPECT_EQ(QFileInfo(large).size(), ReadLimits::kFileBytes + 1);
}

TEST(RegularFile, SettingsBeyondTheLineLimitReadAsUnreadable) {
    TempHome home;
    const QString path = home.path() + "/Tarvello.ini";
    Write(path, "[Tarvello]\nsel=2\n" + QByteArray(ReadLimits::kSettingsLines, '\n'));
    CIniFile ini(path);
    EXPECT_EQ(ini.GetString("Tarvello", "sel", "fallback"), "fallback");
    Write(path, "[Tarvello]\nsel=2\n");
    EXPECT_EQ(ini.GetString("Tarvello", "sel", "fallback"), "2");
}

}  // namespace
