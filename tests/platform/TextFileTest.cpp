#include <gtest/gtest.h>

#include <QFile>

#include "platform/TextFile.h"
#include "tests/support/TempHome.h"

namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TextFileTest : public ::testing::Test {
protected:
    TempHome home;
    QString path = home.path() + "/a.xml";
};

TEST_F(TextFileTest, WritesMarkAndCrLfAndReadsBackTheSameText) {
    const QString text = "<fileZov>\n<名称>客厅</名称>\r\n<x/>\n";
    ASSERT_TRUE(WriteTextFile(path, text));
    EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF<fileZov>\r\n<名称>客厅</名称>\r\n<x/>\r\n"));
    QString back;
    ASSERT_TRUE(ReadTextFile(path, back));
    EXPECT_EQ(back, "<fileZov>\n<名称>客厅</名称>\n<x/>\n");
}

TEST_F(TextFileTest, ReadsWithoutMarkAndFoldsEveryLineEnd) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\rb\r\nc\nd\r\r\n厨房");
    file.close();
    QString text;
    ASSERT_TRUE(ReadTextFile(path, text));
    EXPECT_EQ(text, "a\nb\nc\nd\n\n厨房");
    EXPECT_EQ(DecodeTextBytes("\xEF\xBB\xBF"), "");
    EXPECT_EQ(DecodeTextBytes("\xEF\xBB"), QString::fromUtf8("\xEF\xBB"));  // half a mark is text
}

TEST_F(TextFileTest, FailuresAreReportedAndLeaveNoPartialFile) {
    QString text = "stale";
    EXPECT_FALSE(ReadTextFile(home.path() + "/missing.xml", text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(WriteTextFile(home.path() + "/no/folder/a.xml", "x"));
    EXPECT_FALSE(WriteFileAtomically(home.path(), "x"));  // a folder is not replaced

    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
}

}  // namespace
