/*
 * Checks the volume mixer's drawing and controls on hand-built data, with no audio platform behind
 * them. Two helpers build rows and snapshots; the view tests hand these to an AppVolumeView and
 * read back its layout, row choice and symbols. The panel tests use callbacks that only write
 * strings into a list. Nothing feeds a requested volume back, so a test that wants the panel to
 * see a change must pass a new snapshot itself.
 */
#include "widgets/media/AppVolumeView.h"

#include "widgets/media/AppVolumePanel.h"
#include "widgets/media/AppVolumeWidget.h"

#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace {

using namespace quayline;

AppVolumeRow row(const QString& key, double volume, bool playing, bool bypassed = false) {
    AppVolumeEntry entry;
    entry.key = key;
    entry.name = key;
    entry.isPlaying = playing;
    entry.isBypassed = bypassed;
    // Filled by position, so the order has to follow the fields of AppVolumeRow; the two adjacent
    // bools would swap without a compile error.
    return {key, key, QImage(), volume, playing, bypassed, entry};
}

AppVolumeSnapshot snapshotWith(std::vector<AppVolumeRow> rows, double level = 0.5, bool muted = false) {
    AppVolumeSnapshot snapshot;
    snapshot.systemVolume = level;
    snapshot.systemMuted = muted;
    snapshot.canSetSystemVolume = true;
    snapshot.rows = std::move(rows);
    return snapshot;
}

// Slot shapes: which layout, the ring's side, and the icons shown for three qualifying apps.
struct LayoutCase {
    // Also the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    QSizeF size;
    bool isVertical;
    AppVolumeView::Kind kind;
    double ringSide;
    std::size_t icons;
    double iconSize;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name in a
    // failure instead of its raw bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class AppVolumeLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AppVolumeLayout, follows_the_slot_shape) {
    const LayoutCase& c = GetParam();
    // All three rows qualify for the tile: a and c play, and b does not but is changed to 0.4. The
    // icon count therefore depends on the slot alone.
    const AppVolumeView view{c.size, c.isVertical,
                             snapshotWith({row("a", 1, true), row("b", 0.4, false), row("c", 1, true)})};
    const AppVolumeView::Layout layout = view.layout();
    EXPECT_EQ(layout.kind, c.kind);
    EXPECT_NEAR(layout.ring.width(), c.ringSide, 0.01);
    EXPECT_EQ(layout.icons.size(), c.icons);
    if (c.icons > 0) {
        EXPECT_NEAR(layout.iconSize, c.iconSize, 0.01);
    }
    for (const QRectF& icon : layout.icons)
        EXPECT_TRUE(QRectF(QPointF(), c.size).adjusted(-0.01, -0.01, 0.01, 0.01).contains(icon));
}

// Each slot is 44 across its short side. Of that, the lone ring takes 0.84 (36.96), the ring
// beside rows 0.74 (32.56) and the tall layout's icons 0.52 (22.88). Shortening the wide slot from
// 120 to 100 costs one row, yet its icons grow from 19.76 to 22.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppVolumeLayout,
    ::testing::Values(
        LayoutCase{"square_shows_the_ring_alone", {44, 44}, false, AppVolumeView::Kind::compact, 36.96, 0, 0},
        LayoutCase{"long_horizontal_shows_three_rows", {120, 44}, false, AppVolumeView::Kind::wide, 32.56, 3, 19.76},
        LayoutCase{"short_horizontal_shows_two_rows", {100, 44}, false, AppVolumeView::Kind::wide, 32.56, 2, 22},
        LayoutCase{"long_vertical_fits_three_rows", {44, 160}, true, AppVolumeView::Kind::tall, 32.56, 3, 22.88},
        LayoutCase{"short_vertical_fits_one_row", {44, 90}, true, AppVolumeView::Kind::tall, 32.56, 1, 22.88}),
    [](const auto& info) { return std::string(info.param.name); });

// quiet drops out because it neither plays nor differs from 1, zoom because it is bypassed,
// although it plays at 0.2. playing is given last and must come first, so returning the input
// order would fail.
TEST(AppVolumeView, tile_rows_put_playing_apps_first_and_leave_out_bypassed_and_untouched_ones) {
    const AppVolumeView view{{120, 44},
                             false,
                             snapshotWith({row("quiet", 1, false), row("changed", 0.4, false),
                                           row("zoom", 0.2, true, true), row("playing", 1, true)})};
    QStringList keys;
    for (const AppVolumeRow& shown : view.tileRows())
        keys << shown.key;
    EXPECT_EQ(keys, (QStringList{"playing", "changed"}));
}

// A row that is idle at 1 does not qualify, so the first view counts as empty like the others. At
// 160 the tall slot has a label and a level bar more than 10 high; at 90 both are left empty.
TEST(AppVolumeView, without_rows_the_long_layouts_show_the_level_in_words) {
    const AppVolumeView wide{{120, 44}, false, snapshotWith({row("quiet", 1, false)})};
    EXPECT_TRUE(wide.layout().icons.empty());
    EXPECT_FALSE(wide.layout().label.isEmpty());
    EXPECT_FALSE(wide.layout().percent.isEmpty());
    const AppVolumeView tall{{44, 160}, true, snapshotWith({}, 0.5, true)};
    EXPECT_FALSE(tall.layout().percent.isEmpty());
    EXPECT_FALSE(tall.layout().label.isEmpty()) << "a long slot names the state";
    EXPECT_GT(tall.layout().verticalLevel.height(), 10);
    const AppVolumeView shortTall{{44, 90}, true, snapshotWith({})};
    EXPECT_TRUE(shortTall.layout().label.isEmpty());
    EXPECT_TRUE(shortTall.layout().verticalLevel.isEmpty());

    // The long tall layout paints within the slot.
    QImage image(44, 160, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels; without the fill, leftover alpha
    // could pass the check below.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tall.paint(painter, QApplication::palette());
    painter.end();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
}

struct SymbolCase {
    bool muted;
    double level;
    const char* symbol;
};

class AppVolumeSpeaker : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(AppVolumeSpeaker, shows_the_level_by_thirds_and_slashed_when_silent) {
    EXPECT_EQ(AppVolumeView::speakerSymbol(GetParam().muted, GetParam().level), GetParam().symbol);
}

// Mute wins over the level, so 0.8 still gives the slash, and 0.004 counts as silent without mute.
// 0.67 lies just above two thirds and gets the third wave; a boosted 1.5 stays there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppVolumeSpeaker,
    ::testing::Values(SymbolCase{true, 0.8, "speaker.slash.fill"}, SymbolCase{false, 0.004, "speaker.slash.fill"},
                      SymbolCase{false, 0.2, "speaker.wave.1.fill"}, SymbolCase{false, 0.5, "speaker.wave.2.fill"},
                      SymbolCase{false, 0.67, "speaker.wave.3.fill"}, SymbolCase{false, 1.5, "speaker.wave.3.fill"}));

// A panel over a snapshot, recording what it asks of the model.
class AppVolumePanelTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so the panel must not outlive it; the tests hold it in a
    // local pointer. QString::arg writes 0.0 as 0, which gives entries such as "player 0".
    std::unique_ptr<AppVolumePanel> make(AppVolumeSnapshot snapshot) {
        AppVolumeActions actions;
        actions.setSystemVolume = [this](double value) { calls << QStringLiteral("system %1").arg(value); };
        actions.toggleSystemMute = [this] { calls << QStringLiteral("toggle system"); };
        actions.setVolume = [this](const AppVolumeRow& row, double value) {
            calls << QStringLiteral("%1 %2").arg(row.key).arg(value);
        };
        actions.toggleMute = [this](const AppVolumeRow& row) { calls << QStringLiteral("toggle ") + row.key; };
        actions.resetAll = [this] { calls << QStringLiteral("reset"); };
        return std::make_unique<AppVolumePanel>(std::move(snapshot), std::move(actions), QStringLiteral("__system__"));
    }

    test::TemporarySettingsStore m_store;
    QStringList calls;
};

// The signals are emitted by hand in the order of a drag: start, value, end. Meanwhile the percent
// and symbol come from the draft of 0, but the mute help follows the snapshot's 0.6. Ending the
// drag drops the draft, so the row reads 60% again until a snapshot with 0 arrives.
TEST_F(AppVolumePanelTest, a_dragged_slider_applies_live_and_shows_its_draft_until_the_drag_ends) {
    auto panel = make(snapshotWith({row("player", 0.6, true)}));
    ASSERT_EQ(panel->rowStates().size(), 1u);
    EXPECT_EQ(panel->rowStates()[0].percent, "60%");
    WidgetSlider* slider = panel->rowSlider("player");
    ASSERT_TRUE(slider);
    Q_EMIT slider->editingChanged(true);
    Q_EMIT slider->valueChanged(0.0);
    EXPECT_EQ(calls, QStringList{"player 0"});
    EXPECT_EQ(panel->rowStates()[0].percent, "0%");
    EXPECT_EQ(panel->rowStates()[0].symbol, "speaker.slash.fill");
    EXPECT_EQ(panel->rowStates()[0].muteHelp, "Mute") << "until the model reports the new volume";
    Q_EMIT slider->editingChanged(false);
    EXPECT_TRUE(panel->drafts().empty());
    EXPECT_EQ(panel->rowStates()[0].percent, "60%");
    panel->setSnapshot(snapshotWith({row("player", 0, true)}));
    EXPECT_EQ(panel->rowStates()[0].muteHelp, "Unmute");
    EXPECT_EQ(panel->rowSlider("player"), slider) << "the same rows keep their widgets";
}

TEST_F(AppVolumePanelTest, boost_reaches_two_hundred_percent) {
    AppVolumeSnapshot snapshot = snapshotWith({row("player", 1.5, true)});
    snapshot.maximumVolume = 2;
    auto panel = make(snapshot);
    EXPECT_DOUBLE_EQ(panel->rowSlider("player")->upper(), 2);
    EXPECT_EQ(panel->rowStates()[0].percent, "150%");
    EXPECT_EQ(panel->rowStates()[0].symbol, "speaker.wave.3.fill");
}

TEST_F(AppVolumePanelTest, a_device_without_a_settable_volume_dims_the_system_slider_but_mute_still_asks) {
    AppVolumeSnapshot snapshot = snapshotWith({});
    snapshot.canSetSystemVolume = false;
    auto panel = make(snapshot);
    EXPECT_FALSE(panel->systemState().sliderEnabled);
    // The system mute button is the first speaker button in the panel.
    QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QAbstractButton* button : buttons)
        if (!qobject_cast<QPushButton*>(button)) {
            button->click();
            break;
        }
    EXPECT_EQ(calls, QStringList{"toggle system"});
    // Asked relative to the panel, because the panel is never shown and isVisible() would be false
    // for its children in any case.
    EXPECT_TRUE(panel->emptyNote()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->list()->isVisibleTo(panel.get()));
}

// zoom at 0.3 is bypassed and does not count, so with player at 1 the button stays hidden; player
// at 0.5 brings it up.
TEST_F(AppVolumePanelTest, the_reset_button_shows_only_while_an_app_that_is_not_bypassed_is_changed) {
    auto panel = make(snapshotWith({row("player", 1, true), row("zoom", 0.3, true, true)}));
    EXPECT_FALSE(panel->resetButton()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->resetButton()->text(), "Reset All to 100%");
    panel->setSnapshot(snapshotWith({row("player", 0.5, true), row("zoom", 1, true, true)}));
    EXPECT_TRUE(panel->resetButton()->isVisibleTo(panel.get()));
    panel->resetButton()->click();
    EXPECT_EQ(calls, QStringList{"reset"});
}

TEST(AppVolumeWidget, declares_its_module_and_names_the_device_in_its_tooltip) {
    const AppVolumeWidget widget;
    EXPECT_EQ(widget.id(), "appVolume");
    EXPECT_EQ(widget.category(), BuiltInWidgetCategory::media);
    const std::vector<WidgetOptionDescriptor> options = widget.optionDescriptors();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].key, "allowBoost");
    EXPECT_EQ(options[0].title, "Allow Boost Above 100%");
    EXPECT_EQ(options[1].title, "Only List Apps Playing Now");
    EXPECT_EQ(AppVolumeWidget::tooltipText(0.45, QStringLiteral("Headphones")), "45% on Headphones");
    EXPECT_EQ(AppVolumeWidget::tooltipText(0.45, std::nullopt), "45%");
}

} // namespace
