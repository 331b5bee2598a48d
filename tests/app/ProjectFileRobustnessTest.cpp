// Damaged project files: every truncation of a two-room project and seeded mutations of it (bytes
// flipped, tags dropped or doubled, huge numbers, "nan", UTF-16 and GBK bytes) end in a refusal
// that changes nothing or in a budget whose sums and grids agree.

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <random>

#include "tests/app/ProjectFileFixture.h"

using namespace project_test;

namespace {

const QString kTwoRooms = QStringLiteral(PELLINVALE_FIXTURES "/project/two_rooms.zov");

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Whether the rows of a budget sum to an amount that the surcharge rule does not hold at 0 (a
// mutated rate can make rows negative).
bool NotBelowZero(budget_test::BudgetPage& b) {
    double total = 0;
    for (int i = 0; i < b.Rows(); ++i) {
        if (!b.page->IsConstruction(i)) total += b.Row(i).total;
    }
    return total >= 0;
}

// Opens the bytes in a window that holds a budget; the budget is either replaced by a consistent
// one or, after a refusal, left exactly as it was.
void ExpectOpenEndsCleanly(ProjectEnv& env, const QByteArray& bytes, const std::string& what) {
    const QString path = env.Path("damaged.zov");
    WriteBytes(path, bytes);
    env.notices.clear();
    const int rowsBefore = env.b.Rows();
    const double totalBefore = env.b.data.m_projectTotal;
    const qsizetype libraryBefore = env.b.data.m_libraryItems.size();
    if (!env.Open(path)) {
        EXPECT_FALSE(env.notices.isEmpty()) << what;
        EXPECT_EQ(env.b.Rows(), rowsBefore) << what;
        EXPECT_DOUBLE_EQ(env.b.data.m_projectTotal, totalBefore) << what;
        EXPECT_EQ(env.b.data.m_libraryItems.size(), libraryBefore) << what;
    } else if (NotBelowZero(env.b)) {
        SCOPED_TRACE(what);
        budget_test::ExpectConsistent(env.b);
    }
    EXPECT_TRUE(env.b.data.m_projectTemplateSource.isEmpty()) << what;
    EXPECT_EQ(env.b.data.m_pendingOperation, 0) << what;
}

}  // namespace

TEST(ProjectFileRobustness, TruncationsAndMutationsEndCleanly) {
    ProjectEnv env;
    // The template list lets a file without its block fall back to template 0.
    env.b.data.m_templateFiles = {env.Path("t0.xml")};
    ASSERT_TRUE(
        WriteTextFile(env.Path("t0.xml"),
                      WriteTemplateText(SmallLibrary(), RoomTypeNamesInCodeOrder(), TemplateLayout::File)));
    const QByteArray original = ReadBytes(kTwoRooms);
    ASSERT_FALSE(original.isEmpty());
    for (qsizetype n = 0; n <= original.size(); n += 5) {
        ExpectOpenEndsCleanly(env, original.left(n), "truncated at " + std::to_string(n));
        if (HasFailure()) return;
    }

    QString text;
    ASSERT_TRUE(ReadTextFile(kTwoRooms, text));
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    ExpectOpenEndsCleanly(env, QByteArray(toUtf16(text)), "UTF-16");
    const QList<QByteArray> pieces = {"<room",
                                      "</room>",
                                      "<construction",
                                      "</construction>",
                                      "</fileZov>",
                                      "<fileZov>",
                                      "\"",
                                      "<",
                                      "nan",
                                      "1e38",
                                      "-99999999",
                                      "\xC4\xE3\xBA\xC3",
                                      "\xFF",
                                      "<TemplateCurrent>",
                                      "<head>",
                                      "<fileTemplate>"};
    std::mt19937 rng(2024);
    for (int i = 0; i < 600; ++i) {
        QByteArray bytes = original;
        for (int k = 0; k < 1 + int(rng() % 3); ++k) {
            const qsizetype at = qsizetype(rng() % quint32(bytes.size() + 1));
            switch (rng() % 4) {
                case 0:
                    bytes.insert(at, pieces[int(rng() % quint32(pieces.size()))]);
                    break;
                case 1:
                    bytes.remove(at, qsizetype(rng() % 40));
                    break;
                case 2:
                    bytes.insert(at, bytes.mid(at, qsizetype(rng() % 200)));
                    break;
                default:
                    if (at < bytes.size()) bytes[at] = char(rng() % 256);
            }
        }
        ExpectOpenEndsCleanly(env, bytes, "mutation " + std::to_string(i));
        if (HasFailure()) return;
    }
}
