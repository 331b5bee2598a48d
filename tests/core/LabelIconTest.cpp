// Label pictures of the table grid: an image of the source's size, with the text drawn in the text
// area and the icon area left as it was, and no file written anywhere.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QDir>

#include "core/CAppData.h"
#include "core/LabelBitmap.h"
#include "tests/core/TemplateTestSupport.h"

namespace {

// Pixels of `drawn` that differ from `source` inside and outside the rectangle.
std::pair<int, int> ChangedPixels(const QImage& source, const QImage& drawn, const QRect& inside) {
    int in = 0, out = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) != drawn.pixel(x, y)) ++(inside.contains(x, y) ? in : out);
    return {in, out};
}

// The global g_appData outlives a test, so both folders are set again before each one. That is
// what lets MissingSourceDrawsNothing change m_programDir without putting it back.
class LabelIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_appData.m_programDir = QCoreApplication::applicationDirPath();
        g_appData.m_resDir = m_res.path();
    }
    void TearDown() override {
        // Runs while m_res still exists, because members are destroyed with the fixture after
        // TearDown. Hidden files count too; subfolders are not looked for.
        EXPECT_TRUE(QDir(m_res.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "a label file was written";
    }
    QString Shipped(const QString& name) const { return g_appData.m_programDir + "/" + name; }
    QTemporaryDir m_res;
};

TEST_F(LabelIconTest, IconsDrawTheTextRightOfTheIconOnTheirBackground) {
    struct Case {
        const char* name;
        QImage drawn;
        const char* source;
        // A rectangle 1000 wide from x = 42 covers columns 42 to 1041, so long text may run to the
        // right without counting as outside. Rows above 3 and below the line must stay unchanged.
        QRect textArea;  // where the line starts and how high it is
    };
    // The pen's second argument picks the background: 1 expects icon_Pen_back.bmp, while 2 and 0
    // both expect icon_Pen_back2.bmp.
    const Case cases[] = {
        {"Area", g_appData.DrawAreaIcon(QStringLiteral("12.50㎡")), "Icon_Area.bmp", QRect(42, 3, 1000, 19)},
        {"PenFirst", g_appData.DrawPenIcon(QStringLiteral("主卧"), 1), "icon_Pen_back.bmp", QRect(43, 3, 1000, 20)},
        {"PenSecond", g_appData.DrawPenIcon(QStringLiteral("主卧"), 2), "icon_Pen_back2.bmp", QRect(43, 3, 1000, 20)},
        {"PenOther", g_appData.DrawPenIcon(QStringLiteral("主卧"), 0), "icon_Pen_back2.bmp", QRect(43, 3, 1000, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source(Shipped(c.source), "BMP");
        ASSERT_FALSE(source.isNull()) << "build the pellinvale_shipped_data target";
        // ChangedPixels walks the source's coordinates and reads the same ones in the drawn image,
        // so unequal sizes have to stop the test here.
        ASSERT_EQ(c.drawn.size(), source.size());
        const auto [in, out] = ChangedPixels(source.convertToFormat(QImage::Format_RGB32), c.drawn, c.textArea);
        EXPECT_GT(in, 40);
        EXPECT_EQ(out, 0);
    }
}

TEST_F(LabelIconTest, MissingSourceDrawsNothing) {
    QTemporaryDir emptyProgram;
    g_appData.m_programDir = emptyProgram.path();
    EXPECT_TRUE(g_appData.DrawPenIcon("主卧", 1).isNull());
    EXPECT_TRUE(g_appData.DrawAreaIcon("x").isNull());
}

TEST_F(LabelIconTest, PaletteSourceIsDrawnInTrueColour) {
    QTemporaryDir sources;
    QImage indexed(90, 22, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    // Red equals the index, so no two palette entries share a colour and a wrongly mapped pixel
    // shows up.
    for (int i = 0; i < 256; ++i) indexed.setColor(i, qRgb(i, 255 - i / 2, 200));
    // The largest value is 89 * 3 + 21 = 288, which wraps to 32, so indices from the whole palette
    // occur.
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, static_cast<uint>((x * 3 + y) % 256));
    const QString source = sources.filePath("indexed.bmp");
    ASSERT_TRUE(indexed.save(source, "BMP"));
    const QImage drawn = DrawLabelBitmap(source, QStringLiteral("阳台"), 19, QPoint(42, 3));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(90, 22));
    EXPECT_EQ(drawn.format(), QImage::Format_RGB32);
    // 42 + 48 = 90 and 3 + 19 = 22, so the area ends exactly at the right and bottom edges.
    const auto [in, out] = ChangedPixels(indexed.convertToFormat(QImage::Format_RGB32), drawn, QRect(42, 3, 48, 19));
    EXPECT_GT(in, 20);
    EXPECT_EQ(out, 0);
}

}  // namespace
