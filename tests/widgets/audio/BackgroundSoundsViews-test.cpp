/*
 * Checks the background sounds tile from its painted face to its widget and panel. The face tests
 * need no model: they lay out and render a BackgroundSoundsView from a hand-made snapshot and
 * count accent-coloured pixels to see what is lit. The widget tests install a shared
 * BackgroundSoundsModel over a simulated desktop, send taps and panel clicks through it, and
 * compare the simulation's write log with the snapshots, tooltips and labels that result. The
 * model has to be installed before the widget is asked for anything that depends on it.
 */
#include "widgets/audio/BackgroundSoundsWidget.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "platform/sim/SimBackgroundSounds.h"
#include "platform/sim/SimDesktop.h"
#include "support/MainThreadWakeUps.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/audio/BackgroundSoundsLiveView.h"
#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/audio/BackgroundSoundsPanel.h"
#include "widgets/audio/BackgroundSoundsView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <chrono>

namespace {

using namespace quayline;
using Kind = BackgroundSoundsView::Kind;
using Writes = std::vector<std::string>;

// Available and set to rain; only on/off and volume vary between face tests.
BackgroundSoundsSnapshot snapshot(bool on, double volume = 0.5) {
    return {true, on, volume, BackgroundSound::rain};
}

QImage render(const BackgroundSoundsView& view) {
    QImage image(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it means that any pixel with alpha was painted
    // by the view, which the pixel counts rely on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QApplication::palette());
    return image;
}

// Pixels of the rectangle drawn in the accent colour.
int accentPixels(const QImage& image, const QRectF& rect) {
    const QColor accent = dockAccentColor(QApplication::palette());
    int count = 0;
    // Fractional edges are widened to whole pixels, then clipped to the image so that pixelColor()
    // is not asked for a point outside it.
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Nearly opaque and within 11 steps of the accent in each channel, so faint blended
            // edges do not count.
            if (c.alpha() > 200 && std::abs(c.red() - accent.red()) < 12 && std::abs(c.green() - accent.green()) < 12 &&
                std::abs(c.blue() - accent.blue()) < 12)
                ++count;
        }
    return count;
}

struct FaceCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    Kind kind;
    // Expected side of the square badge, in the same units as size.
    double badge;
    // Whether the slot is long enough for the volume parts: at a thickness of 40, a length of 120
    // is and 100 is not.
    bool volume;
};

class BackgroundSoundsFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(BackgroundSoundsFaceTest, lays_out_by_the_slot_and_lights_the_accent_only_while_on) {
    const FaceCase& face = GetParam();
    const BackgroundSoundsView view{face.size, face.isVertical, snapshot(true)};
    const BackgroundSoundsView::Layout parts = view.layout();
    EXPECT_EQ(parts.kind, face.kind);
    EXPECT_NEAR(parts.badge.width(), face.badge, 1e-9);
    EXPECT_NEAR(parts.badge.height(), face.badge, 1e-9);
    const QRectF slot(QPointF(0, 0), face.size);
    EXPECT_TRUE(slot.contains(parts.badge));
    EXPECT_EQ(parts.title.has_value(), face.kind != Kind::compact);
    EXPECT_EQ(parts.status.has_value(), face.kind != Kind::compact);
    EXPECT_EQ(parts.speaker.has_value(), face.volume);
    // The speaker goes with either form of the volume: a bar in a wide slot, a level in a tall
    // one.
    EXPECT_EQ(parts.volumeBar.has_value(), face.volume && face.kind == Kind::wide);
    EXPECT_EQ(parts.volumeLevel.has_value(), face.volume && face.kind == Kind::tall);
    // Half a unit of slack on each side for parts that reach the slot's edge.
    for (const auto& part : {parts.title, parts.status, parts.speaker, parts.volumeBar, parts.volumeLevel})
        if (part) EXPECT_TRUE(slot.adjusted(-0.5, -0.5, 0.5, 0.5).contains(*part)) << part->width();
    // Title and status are present or absent together, so testing the title also covers reading
    // the status.
    if (parts.title) EXPECT_GT(parts.status->top(), parts.title->top());
    if (face.kind == Kind::wide) EXPECT_GT(parts.title->left(), parts.badge.right());
    if (face.kind == Kind::tall) EXPECT_GT(parts.title->top(), parts.badge.bottom());
    if (parts.volumeLevel) EXPECT_GT(parts.speaker->top(), parts.volumeLevel->bottom());

    // On, the badge and the volume are in the accent; off, neither is.
    const QImage on = render(view);
    // The threshold scales with the badge: at 34.4 it asks for more than 355 accent pixels, 0.3 of
    // the square.
    EXPECT_GT(accentPixels(on, parts.badge), int(0.3 * face.badge * face.badge));
    if (parts.volumeBar) EXPECT_GT(accentPixels(on, *parts.volumeBar), 0);
    if (parts.volumeLevel) EXPECT_GT(accentPixels(on, *parts.volumeLevel), 0);
    const QImage off = render({face.size, face.isVertical, snapshot(false)});
    // The whole slot is searched, so an accent left outside the badge and volume would show as
    // well.
    EXPECT_EQ(accentPixels(off, slot), 0);
}

// The stated orientation and the longer side must agree to get a wide or tall face; 40 by 100
// marked horizontal falls back to compact. For a thickness of 40 the badge is 0.86 of it when
// compact (34.4), 0.78 when wide (31.2) and 0.74 when tall (29.6).
INSTANTIATE_TEST_SUITE_P(
    Slots, BackgroundSoundsFaceTest,
    ::testing::Values(FaceCase{"compact", {40, 40}, false, Kind::compact, 34.4, false},
                      FaceCase{"wide", {100, 40}, false, Kind::wide, 31.2, false},
                      FaceCase{"wide_very_long", {120, 40}, false, Kind::wide, 31.2, true},
                      FaceCase{"tall", {40, 100}, true, Kind::tall, 29.6, false},
                      FaceCase{"tall_very_long", {40, 120}, true, Kind::tall, 29.6, true},
                      FaceCase{"horizontal_higher_than_wide", {40, 100}, false, Kind::compact, 34.4, false},
                      FaceCase{"vertical_wider_than_high", {100, 40}, true, Kind::compact, 34.4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundSoundsFace, speaker_symbols_and_an_empty_level_at_zero) {
    // 0.004 and 0.005 sit on either side of the step from muted to one wave, so a volume just
    // above zero still shows the slash.
    for (const auto& [volume, symbol] : std::vector<std::pair<double, const char*>>{{0.004, "speaker.slash.fill"},
                                                                                    {0.005, "speaker.wave.1.fill"},
                                                                                    {0.34, "speaker.wave.2.fill"},
                                                                                    {0.67, "speaker.wave.3.fill"}})
        EXPECT_EQ(BackgroundSoundsView::speakerSymbol(volume), symbol) << volume;
    const BackgroundSoundsView silent{{40, 120}, true, snapshot(true, 0)};
    // This slot has the size of the tall_very_long case, so the level exists and can be
    // dereferenced.
    const QRectF level = *silent.layout().volumeLevel;
    EXPECT_EQ(accentPixels(render(silent), level), 0);
    // Even one percent must leave a visible mark, which separates very quiet from silent.
    EXPECT_GT(accentPixels(render({{40, 120}, true, snapshot(true, 0.01)}), level), 0);
}

TEST(BackgroundSoundsFace, every_symbol_it_draws_resolves) {
    // Names listed by hand; a symbol newly drawn by the view has to be added here to be checked.
    // The symbols of the sounds come from the loop below.
    for (const char* name : {"ear", "ear.trianglebadge.exclamationmark", "speaker.fill", "speaker.slash.fill",
                             "speaker.wave.1.fill", "speaker.wave.2.fill", "speaker.wave.3.fill"})
        EXPECT_TRUE(SymbolCatalog::has(QString::fromLatin1(name))) << name;
    for (BackgroundSound sound : backgroundSound::all)
        EXPECT_TRUE(SymbolCatalog::has(backgroundSound::symbolName(sound))) << int(sound);
}

TEST(BackgroundSoundsFace, unavailable_shows_the_empty_state_alone) {
    // An empty snapshot counts as unavailable, and that wins over the size, which would otherwise
    // give a wide face.
    const BackgroundSoundsView view{{120, 40}, false, {}};
    EXPECT_EQ(view.kind(), Kind::unavailable);
    EXPECT_EQ(accentPixels(render(view), QRectF(0, 0, 120, 40)), 0);
    const QImage image = render(view);
    // Counts painted pixels of any colour. Without this, a blank image would pass the accent check
    // above.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(drawn, 0);
}

class BackgroundSoundsWidgetTest : public ::testing::Test {
protected:
    BackgroundSoundsWidgetTest() {
        // Has to come before install(), so that the model's first read finds ocean.
        m_sounds.setSelectedGroupValue(std::int64_t(4)); // ocean
        BackgroundSoundsModel::install(&m_desktop.platform());
    }
    // Runs before the members are destroyed, so the shared model is gone while the desktop it uses
    // still exists.
    ~BackgroundSoundsWidgetTest() override { BackgroundSoundsModel::install(nullptr); }
    BuiltInWidgetContext context(const char* sound, QSizeF size = {44, 44}) const {
        BuiltInWidgetContext context;
        context.size = size;
        context.instanceId = "one";
        context.options.descriptors = m_widget.optionDescriptors();
        // A null sound stores nothing and leaves the option to its descriptor's default.
        if (sound) context.options.stored["sound"] = WidgetOptionValue::fromString(QString::fromLatin1(sound));
        return context;
    }
    // Joins the system's state with the instance's preferred sound, the two inputs that decide
    // which sound the face shows.
    BackgroundSoundsSnapshot faceSnapshot(const char* sound) const {
        return BackgroundSoundsSnapshot::of(BackgroundSoundsModel::shared(),
                                            BackgroundSoundsWidget::preferredSound(context(sound)));
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    // Refers into m_desktop and so must be declared after it. The cast is unchecked and relies on
    // SimDesktop supplying the simulated sounds.
    platform::sim::SimBackgroundSounds& m_sounds =
        static_cast<platform::sim::SimBackgroundSounds&>(m_desktop.platform().backgroundSounds());
    BackgroundSoundsWidget m_widget;
};

TEST_F(BackgroundSoundsWidgetTest, off_with_rain_preferred_shows_rain_and_a_click_turns_rain_on) {
    // While off, the face previews what a click would play, whereas the tooltip names the sound
    // the system has selected, still ocean.
    EXPECT_EQ(faceSnapshot("rain").sound, BackgroundSound::rain);
    EXPECT_EQ(m_widget.tooltip(context("rain")), "Ocean is off");
    const BuiltInWidgetTap tap = m_widget.tap(context("rain"));
    ASSERT_EQ(tap.kind, BuiltInWidgetTap::Kind::perform);
    tap.action();
    // The system is on 4 and rain is 5, so the tap selects first and then turns on.
    EXPECT_EQ(m_sounds.writes(), (Writes{"sound 5", "enabled 1"}));
    EXPECT_EQ(m_widget.tooltip(context("rain")), "Rain is on");
    // On, the face shows the system's sound, whatever is preferred.
    m_sounds.setSelectedGroupValue(std::int64_t(7));
    m_sounds.post(platform::BackgroundSounds::selectedSoundChanged);
    EXPECT_EQ(faceSnapshot("rain").sound, BackgroundSound::night);
}

TEST_F(BackgroundSoundsWidgetTest, the_system_option_keeps_the_system_sound) {
    // An unknown word is treated like "system", and so is an option that was not stored.
    for (const char* sound : {"system", "nonsense", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(BackgroundSoundsWidget::preferredSound(context(sound))) << (sound ? sound : "default");
    BuiltInWidgetContext number = context(nullptr);
    // 5 is rain's group number, but the option is read as a word, so a number gives no preference.
    number.options.stored["sound"] = WidgetOptionValue::fromNumber(5);
    EXPECT_FALSE(BackgroundSoundsWidget::preferredSound(number));
    EXPECT_EQ(faceSnapshot("system").sound, BackgroundSound::ocean);
    m_widget.tap(context("system")).action();
    EXPECT_EQ(m_sounds.writes(), (Writes{"enabled 1"}));
    EXPECT_EQ(faceSnapshot("system").sound, BackgroundSound::ocean);
}

TEST_F(BackgroundSoundsWidgetTest, the_panel_grid_selects_without_turning_on_and_keeps_the_preferred_highlight) {
    std::unique_ptr<QWidget> widget(m_widget.panelView(context("rain"), {}));
    auto* live = qobject_cast<BackgroundSoundsLivePanel*>(widget.get());
    ASSERT_TRUE(live);
    // Shown, it rereads the system.
    m_sounds.setVolumeValue(0.3);
    widget->show();
    BackgroundSoundsPanel& panel = live->panel();
    EXPECT_EQ(panel.snapshot().volume, 0.3);
    EXPECT_FALSE(panel.unavailableState()->isVisibleTo(live));
    EXPECT_EQ(panel.toggleButton()->text(), "Turn On");
    // Collects each highlighted tile instead of looking for one, so a second highlight would fail
    // the comparison.
    const auto selected = [&] {
        std::vector<BackgroundSound> sounds;
        for (const auto* tile : panel.tiles())
            if (tile->isSelected()) sounds.push_back(tile->sound());
        return sounds;
    };
    EXPECT_EQ(selected(), std::vector{BackgroundSound::rain});
    // Tiles follow the group order from index 0, so index 3 is group 4.
    panel.tiles()[3]->click(); // ocean
    panel.tiles()[0]->click(); // balanced noise
    EXPECT_EQ(m_sounds.writes(), (Writes{"sound 4", "sound 1"}));
    // The system is now on balanced noise, but while off the highlight marks what Turn On would
    // play.
    EXPECT_EQ(selected(), std::vector{BackgroundSound::rain});
    panel.toggleButton()->click();
    // Turning on brings back the preference: the system is on 1, so "sound 5" precedes "enabled
    // 1".
    EXPECT_EQ(m_sounds.writes(), (Writes{"sound 4", "sound 1", "sound 5", "enabled 1"}));
    EXPECT_EQ(panel.toggleButton()->text(), "Turn Off");
    EXPECT_EQ(panel.soundLabel()->text(), "Rain");
    panel.tiles()[3]->click();
    // Once on, the highlight follows the system's sound and the preference no longer matters.
    EXPECT_EQ(selected(), std::vector{BackgroundSound::ocean});
    EXPECT_EQ(panel.soundLabel()->text(), "Ocean");
}

TEST_F(BackgroundSoundsWidgetTest, unavailable_a_click_opens_the_panel_with_only_its_message) {
    // Availability is settled when the model is created, so the old one is removed, the answer
    // changed and a new one installed.
    BackgroundSoundsModel::install(nullptr);
    m_sounds.setAvailableValue(false);
    BackgroundSoundsModel::install(&m_desktop.platform());
    // With nothing to turn on, the tap opens the panel instead of carrying an action.
    EXPECT_EQ(m_widget.tap(context("rain")).kind, BuiltInWidgetTap::Kind::showPanel);
    EXPECT_FALSE(m_widget.tooltip(context("rain")));
    std::unique_ptr<QWidget> widget(m_widget.panelView(context("rain"), {}));
    auto* live = qobject_cast<BackgroundSoundsLivePanel*>(widget.get());
    ASSERT_TRUE(live);
    widget->show();
    EXPECT_TRUE(live->panel().unavailableState()->isVisibleTo(live));
    EXPECT_FALSE(live->panel().toggleButton()->isVisibleTo(live));
    EXPECT_FALSE(live->panel().tiles()[0]->isVisibleTo(live));
    EXPECT_EQ(BackgroundSoundsView({44, 44}, false, faceSnapshot("rain")).kind(), Kind::unavailable);
}

TEST_F(BackgroundSoundsWidgetTest, placed_faces_out_of_sight_cause_no_wake_ups) {
    // One wide and one tall face, neither of them shown, both long enough for the volume parts.
    auto face = m_widget.dockView(context("rain", {120, 44}));
    auto other = m_widget.dockView(context("system", {44, 120}));
    // Lets the work left over from creating the faces die down, so the two seconds measured next
    // cover only what they do at rest.
    ASSERT_TRUE(test::waitForQuietSecond());
    const test::MainThreadWakeUps wakeUps = test::mainThreadWakeUpsOver(std::chrono::seconds(2));
    // On failure the message lists the receivers, which points to whatever is still waking the
    // thread.
    EXPECT_EQ(wakeUps.count, 0) << wakeUps.receivers.join(", ").toStdString();
}

} // namespace
