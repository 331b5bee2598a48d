#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <set>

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

// A temporary file left by a crash is named after its target and is taken over by the next save;
// a write that fails removes its own.
TEST_F(TextFileTest, TemporaryFilesDoNotOutliveTheNextSave) {
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    const QString stale = TemporaryFileOf(path);
    EXPECT_TRUE(stale.startsWith(path));
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a save that a crash cut off, longer than the next one");
    }
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(QDir(home.path()).entryList({"*.xml*"}, QDir::Files), QStringList{"a.xml"});

    QFile::setPermissions(path, QFile::ReadOwner);  // kept by the replacement
    ASSERT_TRUE(WriteFileAtomically(path, "newer"));
    EXPECT_EQ(QFileInfo(path).permissions() & QFile::WriteOwner, 0);
}

// Only the mark at the very start of a file is dropped; a U+FEFF after it is text.
TEST_F(TextFileTest, ATextStartingWithFeffKeepsIt) {
    const QString text = QStringLiteral("\uFEFF\uFEFFfirst line\n");
    ASSERT_TRUE(WriteTextFile(path, text));
    QString read;
    ASSERT_TRUE(ReadTextFile(path, read));
    EXPECT_EQ(read, text);
    EXPECT_EQ(DecodeTextBytes("\xEF\xBB\xBF\xEF\xBB\xBFx"), QStringLiteral("\uFEFFx"));
    EXPECT_EQ(DecodeTextInPieces("\xEF\xBB\xBF\xEF\xBB\xBFx", 1), QStringLiteral("\uFEFFx"));
}

}  // namespace

namespace {

// Large files are read in pieces of 256 kB; whatever straddles a piece boundary (a CRLF pair, a
// byte-order mark inside the text, a multi-byte or broken UTF-8 sequence, a long run without
// plain ASCII) must read exactly as the whole file decoded at once.
struct PieceBoundaryCase {
    const char* name;
    QByteArray straddling;
};

class TextFilePieceBoundary : public ::testing::TestWithParam<PieceBoundaryCase> {};

TEST_P(TextFilePieceBoundary, ReadsLikeTheWholeFileDecodedAtOnce) {
    constexpr qsizetype kPiece = 256 * 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    const QByteArray straddling = GetParam().straddling;
    for (qsizetype offset = -4; offset <= 4; ++offset) {
        QByteArray bytes("\xEF\xBB\xBF");
        bytes += QByteArray(kPiece - bytes.size() + offset - straddling.size() / 2, 'a');
        bytes += straddling;
        bytes += QByteArray(1000, 'b');
        bytes += "\r\n\xE6\xB0\xB4\r";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        QString text;
        ASSERT_TRUE(ReadTextFile(path, text));
        EXPECT_EQ(text, DecodeTextBytes(bytes)) << GetParam().name << " offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFilePieceBoundary,
    ::testing::Values(PieceBoundaryCase{"crlf", QByteArray("\r\n\r\n")},
                      PieceBoundaryCase{"loneCr", QByteArray("\r\rx\r")},
                      PieceBoundaryCase{"markInside", QByteArray("x\xEF\xBB\xBFy\xEF\xBB\xBF")},
                      PieceBoundaryCase{"chinese", QByteArray("\xE6\xB0\xB4\xE6\xB3\xA5\xE5\xB7\xA5")},
                      PieceBoundaryCase{"brokenUtf8", QByteArray("\xE6\xB0\xFF\xC3\x28\xF0\x9F")},
                      PieceBoundaryCase{"noAscii", QByteArray(300 * 1024, '\xE6').replace(1, 1, "\xB0")}),
    [](const ::testing::TestParamInfo<PieceBoundaryCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The whole text decoded by one decoder at once, its line ends then folded: what decoding a
// large text on several cores must give.
QString DecodedAtOnce(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
    QString text = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                              QStringConverter::Flag::ConvertInitialBom)
                       .decode(body);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// A large text is decoded in pieces on several cores. Whatever straddles where a piece may end
// reads as one decoder reads it, for any number of pieces: the straddling bytes are put at the
// split points of every count up to the most pieces used, and a whole character cut off at the
// very end, unlike a byte that is no UTF-8, does not count as damage.
TEST(TextDecoding, ALargeTextReadsAsOneDecoderReadsIt) {
    constexpr qsizetype kSize = 3 * 1024 * 1024;
    const QByteArray kinds[] = {
        QByteArray("\r\n\r\n"),
        QByteArray("\r\rx\r"),
        QByteArray("x\xEF\xBB\xBFy"),
        QByteArray("\xE6\xB0\xB4\xE6\xB3\xA5\xE5\xB7\xA5"),
        QByteArray("\xE6\xB0\xB4").repeated(8 * 1024),  // no ASCII byte to end a piece at
    };
    struct Case {
        const char* name;
        QByteArray broken;  // put at one split point
        QByteArray end;     // the last bytes
        bool notUtf8;
    };
    const Case cases[] = {
        {"valid", {}, "\r\n\xE6\xB0\xB4", false},
        {"a byte that is no UTF-8", "\xE6\xB0\xFF\xC3\x28", "\r\n", true},
        {"a character cut off at the end", {}, "ab\xE6\xB0", false},
        {"both", "\xF0\x9F", "\xE6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes("\xEF\xBB\xBF");
        bytes += QByteArray(kSize, 'a');
        std::set<qsizetype> splits;
        for (int count = 2; count <= 8; ++count)
            for (int k = 1; k < count; ++k) splits.insert(3 + kSize / count * k);
        qsizetype kind = 0;
        for (const qsizetype split : splits) {
            const QByteArray& straddling = kinds[kind++ % std::size(kinds)];
            bytes.replace(split - straddling.size() / 2, straddling.size(), straddling);
        }
        if (!c.broken.isEmpty()) bytes.replace(3 + kSize / 2 - 1, c.broken.size(), c.broken);
        bytes += c.end;
        bool notUtf8 = !c.notUtf8;
        const QString text = DecodeTextBytes(bytes, &notUtf8);
        EXPECT_TRUE(text == DecodedAtOnce(bytes));
        EXPECT_EQ(notUtf8, c.notUtf8);
    }
}

}  // namespace
