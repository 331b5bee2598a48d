// Label bitmaps of the table grid: a valid bitmap file of the source's size, with the text drawn
// in the text area and the icon area left as it was.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include "core/CAppData.h"
#include "core/LabelBitmap.h"
#include "tests/core/TemplateTestSupport.h"

namespace {

struct BitmapHeader {
    bool valid = false;
    quint32 fileSize = 0;
    quint32 pixelOffset = 0;
    quint32 infoSize = 0;
    qint32 width = 0;
    qint32 height = 0;
    quint16 bitsPerPixel = 0;
};

BitmapHeader ReadHeader(const QByteArray& bytes) {
    BitmapHeader h;
    if (bytes.size() < 54 || !bytes.startsWith("BM")) return h;
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    h.fileSize = u32(2);
    h.pixelOffset = u32(10);
    h.infoSize = u32(14);
    h.width = static_cast<qint32>(u32(18));
    h.height = static_cast<qint32>(u32(22));
    h.bitsPerPixel = qFromLittleEndian<quint16>(bytes.constData() + 28);
    h.valid = true;
    return h;
}

// Checks that `path` is a well-formed bitmap file of the given size.
void ExpectValidBitmap(const QString& path, QSize size) {
    const QByteArray bytes = ReadFileBytes(path);
    const BitmapHeader h = ReadHeader(bytes);
    ASSERT_TRUE(h.valid) << path.toStdString();
    EXPECT_EQ(h.fileSize, static_cast<quint32>(bytes.size()));
    EXPECT_EQ(h.infoSize, 40u);
    EXPECT_EQ(h.width, size.width());
    EXPECT_EQ(std::abs(h.height), size.height());
    const quint32 rowSize =
        (static_cast<quint32>(h.bitsPerPixel) * static_cast<quint32>(h.width) / 8 + 3) / 4 * 4;
    EXPECT_EQ(h.pixelOffset + rowSize * static_cast<quint32>(size.height()),
              static_cast<quint32>(bytes.size()));
    EXPECT_EQ(QImage(path, "BMP").size(), size);
}

// Pixels of `drawn` that differ from `source` inside and outside the rectangle.
std::pair<int, int> ChangedPixels(const QImage& source, const QImage& drawn, const QRect& inside) {
    int in = 0, out = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) != drawn.pixel(x, y)) ++(inside.contains(x, y) ? in : out);
    return {in, out};
}

class LabelIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_appData.m_programDir = QCoreApplication::applicationDirPath();
        g_appData.m_resDir = m_res.path();
    }
    QString Shipped(const QString& name) const { return g_appData.m_programDir + "/" + name; }
    QTemporaryDir m_res;
};

TEST_F(LabelIconTest, AreaIconDrawsTheTextRightOfTheIcon) {
    g_appData.WriteAreaIcon(QStringLiteral("12.50㎡"), QStringLiteral("Area3"));
    const QString target = m_res.filePath("Area3.bmp");
    const QImage source(Shipped("Icon_Area.bmp"), "BMP");
    ASSERT_FALSE(source.isNull()) << "build the pellinvale_shipped_data target";
    ExpectValidBitmap(target, source.size());
    EXPECT_EQ(ReadHeader(ReadFileBytes(target)).bitsPerPixel, 24);
    // The text's line starts at (42, 3) and is 19 pixels high.
    const auto [in, out] =
        ChangedPixels(source, QImage(target, "BMP"), QRect(42, 3, source.width() - 42, 19));
    EXPECT_GT(in, 40);
    EXPECT_EQ(out, 0);
}

TEST_F(LabelIconTest, PenIconVariantChoosesTheSourceAndWritesToTheLabelPath) {
    struct Case {
        int variant;
        const char* source;
    };
    for (const Case& c :
         {Case{1, "icon_Pen_back.bmp"}, Case{2, "icon_Pen_back2.bmp"}, Case{0, "icon_Pen_back2.bmp"}}) {
        SCOPED_TRACE(c.variant);
        g_appData.m_labelIconPath = m_res.filePath(QStringLiteral("Room%1.bmp").arg(c.variant));
        g_appData.WritePenIcon(QStringLiteral("主卧"), c.variant);
        const QImage source(Shipped(c.source), "BMP");
        ASSERT_FALSE(source.isNull());
        ExpectValidBitmap(g_appData.m_labelIconPath, source.size());
        const auto [in, out] = ChangedPixels(source, QImage(g_appData.m_labelIconPath, "BMP"),
                                             QRect(43, 3, source.width() - 43, 20));
        EXPECT_GT(in, 40);
        EXPECT_EQ(out, 0);
    }
}

TEST_F(LabelIconTest, MissingSourceWritesNothing) {
    QTemporaryDir emptyProgram;
    g_appData.m_programDir = emptyProgram.path();
    g_appData.m_labelIconPath = m_res.filePath("Room0.bmp");
    ASSERT_TRUE(WriteFileBytes(g_appData.m_labelIconPath, "old"));
    g_appData.WritePenIcon("主卧", 1);
    g_appData.WriteAreaIcon("x", "Area0");
    EXPECT_EQ(ReadFileBytes(g_appData.m_labelIconPath), "old");
    EXPECT_FALSE(QFile::exists(m_res.filePath("Area0.bmp")));
}

TEST_F(LabelIconTest, PaletteSourceGivesAValidTrueColourBitmap) {
    QImage indexed(90, 22, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    for (int i = 0; i < 256; ++i) indexed.setColor(i, qRgb(i, 255 - i / 2, 200));
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, static_cast<uint>((x * 3 + y) % 256));
    const QString source = m_res.filePath("indexed.bmp");
    ASSERT_TRUE(indexed.save(source, "BMP"));
    ASSERT_EQ(ReadHeader(ReadFileBytes(source)).bitsPerPixel, 8);
    const QString target = m_res.filePath("out.bmp");
    const QImage drawn = DrawLabelBitmap(source, target, QStringLiteral("阳台"), 19, QPoint(42, 3));
    ASSERT_FALSE(drawn.isNull());
    ExpectValidBitmap(target, QSize(90, 22));
    EXPECT_EQ(ReadHeader(ReadFileBytes(target)).bitsPerPixel, 24);
    // What the grid is handed is what the file holds, and no temporary file is left beside it.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
              QImage(target).convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(QFile::exists(target + ".tmp"));
}

}  // namespace
