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

// Every name the program hands the catalogue, in its views, tables and stored defaults: a name missing here is drawn
// as nothing, or shown as its raw text where a control falls back to the name.
// clang-format off
constexpr const char* namesInUse[] = {
    "airpods.gen3", "airpods.max", "antenna.radiowaves.left.and.right", "app.badge", "app.dashed", "app.fill",
    "arrow.clockwise", "arrow.counterclockwise", "arrow.down", "arrow.down.circle", "arrow.down.circle.fill",
    "arrow.down.doc", "arrow.down.left", "arrow.down.right", "arrow.down.right.and.arrow.up.left",
    "arrow.down.right.and.arrow.up.left.circle", "arrow.down.to.line", "arrow.left.and.right", "arrow.left.to.line",
    "arrow.right", "arrow.right.square", "arrow.right.to.line", "arrow.triangle.2.circlepath",
    "arrow.trianglehead.2.clockwise", "arrow.trianglehead.clockwise", "arrow.up", "arrow.up.arrow.down",
    "arrow.up.backward.and.arrow.down.forward", "arrow.up.forward", "arrow.up.forward.app", "arrow.up.forward.square",
    "arrow.up.left", "arrow.up.left.and.arrow.down.right", "arrow.up.left.and.arrow.down.right.circle",
    "arrow.up.left.and.arrow.down.right.circle.fill", "arrow.up.right", "arrow.up.to.line", "basketball", "battery.0",
    "battery.100", "battery.25", "battery.50", "battery.75", "bell.fill", "bolt.circle.fill", "bolt.fill", "bolt.slash",
    "book.fill", "calendar.badge.exclamationmark", "calendar.day.timeline.left", "chart.pie", "checklist", "checkmark",
    "checkmark.circle", "checkmark.circle.fill", "chevron.compact.right", "chevron.left", "chevron.right", "circle",
    "circle.circle", "clock.badge", "cloud", "cloud.bolt.fill", "cloud.bolt.rain.fill", "cloud.drizzle.fill",
    "cloud.fill", "cloud.fog.fill", "cloud.hail.fill", "cloud.heavyrain.fill", "cloud.moon.fill",
    "cloud.moon.rain.fill", "cloud.rain", "cloud.rain.fill", "cloud.sleet.fill", "cloud.snow.fill", "cloud.sun.fill",
    "command", "display.2", "doc.on.clipboard", "doc.on.doc", "doc.text", "dock.rectangle", "ear",
    "ear.trianglebadge.exclamationmark", "eject.fill", "ellipsis.circle", "exclamationmark.triangle",
    "exclamationmark.triangle.fill", "eye.slash", "eye.trianglebadge.exclamationmark", "folder", "gearshape",
    "gearshape.fill", "globe", "gobackward.10", "goforward.10", "hammer.fill", "hand.draw", "hand.raised.fill",
    "hand.tap", "heart.fill", "hifispeaker", "hourglass", "house", "info.circle", "keyboard", "keyboard.badge.ellipsis",
    "lightbulb.fill", "line.3.horizontal", "line.3.horizontal.decrease.circle", "link", "list.bullet.rectangle", "lock",
    "lock.fill", "lock.shield", "macwindow", "macwindow.on.rectangle", "magnifyingglass", "mappin.and.ellipse", "mic",
    "mic.fill", "mic.slash", "mic.slash.fill", "minus.circle", "minus.circle.fill", "moon.dust.fill", "moon.haze.fill",
    "moon.stars", "moon.stars.fill", "music.note", "music.note.list", "music.quarternote.3", "nosign", "paintbrush",
    "paintpalette", "pause.fill", "person.2", "person.2.fill", "person.3", "person.crop.circle", "person.fill", "pin",
    "pin.fill", "pin.slash.fill", "play.circle", "play.circle.fill", "play.fill", "play.rectangle", "plus",
    "plus.circle", "plus.circle.fill", "plus.magnifyingglass", "plus.rectangle.on.rectangle", "power",
    "power.circle.fill", "puzzlepiece.extension", "questionmark", "questionmark.folder", "record.circle",
    "rectangle.3.group", "rectangle.bottomhalf.filled", "rectangle.dashed.badge.record", "rectangle.expand.vertical",
    "rectangle.grid.2x2", "rectangle.inset.bottomleft.filled", "rectangle.inset.bottomright.filled",
    "rectangle.inset.filled", "rectangle.inset.topleft.filled", "rectangle.inset.topright.filled",
    "rectangle.lefthalf.filled", "rectangle.on.rectangle", "rectangle.on.rectangle.angled",
    "rectangle.portrait.and.arrow.forward", "rectangle.righthalf.filled", "rectangle.split.2x1", "rectangle.stack",
    "rectangle.tophalf.filled", "shippingbox", "slider.horizontal.3", "slider.vertical.3", "smoke.fill", "speaker.fill",
    "speaker.slash", "speaker.slash.fill", "speaker.wave.1.fill", "speaker.wave.2", "speaker.wave.2.fill",
    "speaker.wave.3.fill", "square.dashed", "square.grid.2x2", "square.grid.2x2.fill", "square.grid.3x3.fill",
    "square.on.square.dashed", "square.resize", "square.stack", "stop.circle.fill", "storefront", "sun.dust.fill",
    "sun.haze.fill", "sun.horizon", "sun.horizon.fill", "sun.max.fill", "sun.rain.fill", "sun.snow.fill",
    "sunrise.fill", "sunset.fill", "text.bubble", "text.bubble.fill", "text.page.badge.magnifyingglass",
    "textformat.123", "textformat.abc", "thermometer.snowflake", "thermometer.sun.fill", "timer", "trash",
    "trash.slash", "tray", "tray.and.arrow.down", "tray.full", "video", "video.circle.fill", "video.fill",
    "video.slash", "water.waves", "waveform", "waveform.low", "waveform.mid", "waveform.path", "wind.snow",
    "window.awning", "xmark", "xmark.app", "xmark.circle.fill", "xmark.rectangle",
};
// The Pomodoro's faces.
constexpr const char* pomodoroNamesInUse[] = {"brain.head.profile", "cup.and.saucer.fill", "leaf.fill", "play.fill",
                                              "pause.fill"};
// clang-format on

// The wellness and productivity widgets' faces and panels.
constexpr const char* wellnessNamesInUse[] = {
    "stopwatch", "note.text", "square.and.pencil", "doc.on.doc", "trash", "checkmark", "pause.fill", "play.fill",
    "plus.circle", "plus.circle.fill", "circle", "checkmark.circle", "checkmark.circle.fill", "xmark.circle.fill",
    "drop.fill", "drop", "plus", "minus", "bell", "bell.slash", "checklist", "checklist.checked", "flame.fill",
    "figure.stand", "figure.flexibility", "eye",
};

// The system monitor widgets' faces.
constexpr const char* systemMonitorNamesInUse[] = {"cpu", "memorychip", "thermometer.medium",
                                                   "thermometer.medium.slash", "arrow.up", "arrow.down",
                                                   "arrow.up.arrow.down", "arrow.up.circle.fill",
                                                   "arrow.down.circle.fill", "gauge.with.dots.needle.33percent",
                                                   "chevron.right", "internaldrive", "externaldrive", "folder",
                                                   "chart.bar.doc.horizontal"};

TEST(SymbolCatalogTest, every_symbol_of_the_system_monitors_can_be_drawn) {
    for (const char* name : systemMonitorNamesInUse) {
        const QImage image = SymbolCatalog::render(QLatin1String(name), QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << name;
        // Their holes stay open: the middle of the picture's frame is empty somewhere.
        EXPECT_LT(opaquePixels(image, image.rect()), 24 * 24 * 3 / 4) << name;
    }
}

TEST(SymbolCatalogTest, every_symbol_of_the_wellness_widgets_can_be_drawn) {
    for (const char* name : wellnessNamesInUse) {
        const QImage image = SymbolCatalog::render(QLatin1String(name), QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << name;
    }
}

// The Mail and quick contacts widgets' symbols: their faces, notices and panel buttons.
constexpr const char* mailAndContactsNamesInUse[] = {
    "envelope", "envelope.fill", "lock", "message.fill", "video.fill", "phone.fill", "minus.circle",
    "plus.circle.fill", "person.crop.circle", "person.crop.circle.badge.plus",
    "person.crop.circle.badge.exclamationmark"};

TEST(SymbolCatalogTest, every_symbol_of_the_mail_and_quick_contacts_widgets_can_be_drawn) {
    for (const char* name : mailAndContactsNamesInUse) {
        const QImage image = SymbolCatalog::render(QLatin1String(name), QSize(24, 24), Qt::black);
        EXPECT_GT(opaquePixels(image, image.rect()), 10) << name;
    }
}

TEST(SymbolCatalogTest, every_symbol_the_program_uses_can_be_drawn) {
    QStringList missing;
    for (const char* name : namesInUse)
        if (!SymbolCatalog::has(QLatin1String(name))) missing << QLatin1String(name);
    for (const char* name : pomodoroNamesInUse)
        if (!SymbolCatalog::has(QLatin1String(name))) missing << QLatin1String(name);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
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
