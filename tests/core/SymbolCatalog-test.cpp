#include "core/SymbolCatalog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace quayline {
namespace {

int opaquePixels(const QImage& image, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(SymbolCatalogTest, knows_only_names_with_an_entry_and_a_picture) {
    EXPECT_TRUE(SymbolCatalog::has(QStringLiteral("plus")));           // from the theme
    EXPECT_TRUE(SymbolCatalog::has(QStringLiteral("arrow.up.right"))); // our own
    EXPECT_FALSE(SymbolCatalog::has(QString()));
    EXPECT_FALSE(SymbolCatalog::has(QStringLiteral("no.such.symbol")));
    // A theme icon name is not a symbol name.
    EXPECT_FALSE(SymbolCatalog::has(QStringLiteral("list-add")));
    EXPECT_TRUE(SymbolCatalog::render(QStringLiteral("no.such.symbol"), QSize(16, 16), Qt::black).isNull());
    EXPECT_TRUE(SymbolCatalog::icon(QStringLiteral("no.such.symbol"), Qt::black).isNull());
}

TEST(SymbolCatalogTest, lists_every_symbol_once_and_each_can_be_drawn) {
    const QStringList& names = SymbolCatalog::names();
    ASSERT_GT(names.size(), 100);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const char* used : {"plus", "globe", "arrow.right", "arrow.up.right", "chevron.right", "magnifyingglass",
                             "xmark.circle.fill", "pin.fill", "pin.slash.fill", "lock.fill", "checkmark"})
        EXPECT_TRUE(names.contains(QLatin1String(used))) << used;
    // Every symbol, row by row, on one sheet to look at.
    constexpr int columns = 16, cell = 32;
    QImage sheet(columns * cell, int((names.size() + columns - 1) / columns) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < names.size(); ++i) {
        const QImage image = SymbolCatalog::render(names[i], QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << names[i].toStdString();
        // A picture is no symbol whose tint fills its whole box (a photo in the file does).
        EXPECT_LT(opaquePixels(image, image.rect()), image.width() * image.height()) << names[i].toStdString();
        painter.drawImage(QPoint((i % columns) * cell + 4, (i / columns) * cell + 4), image);
    }
    painter.end();
    sheet.save(QStringLiteral("symbol-catalogue.png"));
}

TEST(SymbolCatalogTest, tints_the_theme_grey_to_the_colour_asked_for) {
    const QColor tint(200, 30, 120, 255);
    const QImage image = SymbolCatalog::render(QStringLiteral("plus"), QSize(32, 32), tint, 2);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(image.devicePixelRatio(), 2);
    const QRgb centre = image.pixel(32, 32); // where the bars cross
    EXPECT_EQ(qAlpha(centre), 255);
    EXPECT_EQ(QColor(centre).rgb(), tint.rgb());
    const QImage faint = SymbolCatalog::render(QStringLiteral("plus"), QSize(32, 32), QColor(0, 0, 0, 64));
    EXPECT_NEAR(qAlpha(faint.pixel(16, 16)), 64, 1);
}

// Views draw their symbols at every paint: the same one again is the picture drawn before, and a caller that paints
// over its copy leaves the next one whole.
TEST(SymbolCatalogTest, a_symbol_drawn_again_is_the_picture_drawn_before) {
    const QColor tint(20, 140, 60);
    QImage first = SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 2);
    const QImage again = SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 2);
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    const int opaque = opaquePixels(first, first.rect());
    ASSERT_GT(opaque, 10);
    first.fill(Qt::transparent);
    const QImage after = SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 2);
    EXPECT_EQ(opaquePixels(after, after.rect()), opaque);
    for (const QImage& other : {SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), Qt::red, 2),
                                SymbolCatalog::render(QStringLiteral("globe"), QSize(20, 20), tint, 1),
                                SymbolCatalog::render(QStringLiteral("globe"), QSize(24, 20), tint, 2),
                                SymbolCatalog::render(QStringLiteral("plus"), QSize(20, 20), tint, 2)})
        EXPECT_NE(other.cacheKey(), again.cacheKey());
    const QImage red = SymbolCatalog::render(QStringLiteral("plus"), QSize(32, 32), Qt::red);
    EXPECT_EQ(QColor(red.pixel(16, 16)).rgb(), QColor(Qt::red).rgb());
}

TEST(SymbolCatalogTest, keeps_its_aspect_centred_and_its_holes_open) {
    // A square picture in a wide box: the side bands stay empty.
    const QImage wide = SymbolCatalog::render(QStringLiteral("circle.fill"), QSize(64, 32), Qt::black);
    EXPECT_EQ(opaquePixels(wide, QRect(0, 0, 16, 32)), 0);
    EXPECT_EQ(opaquePixels(wide, QRect(48, 0, 16, 32)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(32, 16)), 255);
    // The cross of the filled disc is cut out, not painted over.
    const QImage cut = SymbolCatalog::render(QStringLiteral("xmark.circle.fill"), QSize(32, 32), Qt::black);
    EXPECT_EQ(qAlpha(cut.pixel(16, 16)), 0);
    EXPECT_EQ(qAlpha(cut.pixel(16, 5)), 255);
}

TEST(SymbolCatalogTest, its_icon_draws_at_any_size) {
    const QIcon icon = SymbolCatalog::icon(QStringLiteral("globe"), Qt::blue);
    ASSERT_FALSE(icon.isNull());
    for (int side : {12, 48}) {
        const QImage drawn = icon.pixmap(side, side).toImage();
        EXPECT_EQ(drawn.size(), QSize(side, side));
        EXPECT_GT(opaquePixels(drawn, drawn.rect()), side);
    }
}

enum class BadThemeFile { fifo, hugeSparseFile };

class SymbolCatalogDeathTest : public ::testing::TestWithParam<BadThemeFile> {};

// The catalogue reads the theme once per process: a child process starts with only a folder holding the bad file
// as the theme, so whatever the parent read does not hide the fault.
TEST_P(SymbolCatalogDeathTest, a_bad_file_in_the_theme_is_passed_over_at_once) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString actions = data.filePath(QStringLiteral("icons/Adwaita/scalable/actions"));
    ASSERT_TRUE(QDir().mkpath(actions));
    const QString plus = actions + QStringLiteral("/list-add-symbolic.svg");
    if (GetParam() == BadThemeFile::fifo) {
        // No writer ever opens it: a plain open waits for good.
        ASSERT_EQ(::mkfifo(QFile::encodeName(plus).constData(), 0600), 0);
    } else {
        // 64 GiB of nothing that takes no disk: read whole, it takes that much memory.
        QFile huge(plus);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(64) << 30));
    }
    EXPECT_EXIT(
        {
            qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
            qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path()));
            // A read that blocks ends the child with the alarm, which fails the expectation.
            ::alarm(20);
            const bool drawn = SymbolCatalog::has(QStringLiteral("plus")) ||
                               !SymbolCatalog::render(QStringLiteral("plus"), QSize(16, 16), Qt::black).isNull();
            // Our own pictures need no theme.
            std::exit(!drawn && SymbolCatalog::has(QStringLiteral("arrow.up.right")) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Files, SymbolCatalogDeathTest,
                         ::testing::Values(BadThemeFile::fifo, BadThemeFile::hugeSparseFile),
                         [](const ::testing::TestParamInfo<BadThemeFile>& info) {
                             return info.param == BadThemeFile::fifo ? "Fifo" : "HugeSparseFile";
                         });

} // namespace
} // namespace quayline
