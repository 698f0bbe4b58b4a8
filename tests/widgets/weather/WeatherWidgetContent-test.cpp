/*
 * Checks a weather tile at two levels. The static layout functions are called with plain sizes and
 * snapshots, with no window at all. The tile itself then runs on a simulated desktop whose clock
 * the fixture moves by hand, with a source that answers a fetch when the test says so. Tile tests
 * follow one order: set the cache, build the tile, make it visible, answer the pending fetch,
 * advance the clock, then look at the fetch count, the state or the painted pixels.
 */
#include "widgets/weather/WeatherSceneCrossfade.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QPainter>
#include <QThreadPool>
#include <QWindow>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

using Kind = WeatherWidgetContent::Readout::Kind;
using Role = WeatherWidgetContent::ReadoutItem::Role;

// One slot and the layout expected for it. The size is given as width and height whatever the
// dock's direction, so isVertical decides which of the two is the length.
struct ReadoutCase {
    const char* name;
    QSizeF size;
    bool isVertical;
    Kind kind;
    bool showsCondition;
    double spacing;
};

class WeatherTileReadout : public ::testing::TestWithParam<ReadoutCase> {};

// The readout depends on the slot's length along the dock divided by its thickness, so the cases
// sit on both sides of each limit.
TEST_P(WeatherTileReadout, lays_the_readout_out_by_the_slots_length_along_the_dock) {
    const ReadoutCase& c = GetParam();
    const WeatherWidgetContent::Readout readout = WeatherWidgetContent::readout(c.size, c.isVertical);
    EXPECT_EQ(readout.kind, c.kind);
    EXPECT_EQ(readout.showsCondition, c.showsCondition);
    EXPECT_DOUBLE_EQ(readout.spacing, c.spacing);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, WeatherTileReadout,
    ::testing::Values(ReadoutCase{"square", {44, 44}, false, Kind::compact, false, 0},
                      ReadoutCase{"one_and_four_tenths", {61.6, 44}, false, Kind::compact, false, 0},
                      ReadoutCase{"slightly_longer", {62, 44}, false, Kind::horizontalLong, false, 4},
                      ReadoutCase{"two_and_a_half", {110, 44}, false, Kind::horizontalLong, false, 4},
                      ReadoutCase{"beyond_two_and_a_half", {120, 44}, false, Kind::horizontalLong, true, 8},
                      ReadoutCase{"tall_slot_on_a_horizontal_dock", {44, 120}, false, Kind::compact, false, 0},
                      ReadoutCase{"vertical_square", {44, 44}, true, Kind::compact, false, 0},
                      ReadoutCase{"vertical_two_and_a_half", {44, 110}, true, Kind::verticalLong, false, 3.52},
                      ReadoutCase{"vertical_very_long", {44, 120}, true, Kind::verticalLong, true, 3.52}),
    [](const auto& info) { return std::string(info.param.name); });

// The text must differ whenever the option or a coordinate differs. Zero is written as 0.0, so a
// whole number keeps its fraction.
TEST(WeatherTileIdentity, joins_the_current_location_option_and_both_coordinates) {
    WeatherWidgetContent::Inputs inputs;
    inputs.useCurrentLocation = false;
    inputs.locationLat = 48.8566;
    inputs.locationLon = 2.3522;
    EXPECT_EQ(WeatherWidgetContent::locationIdentity(inputs), "false-48.8566,2.3522");
    inputs.useCurrentLocation = true;
    inputs.locationLat = 0;
    inputs.locationLon = 0;
    EXPECT_EQ(WeatherWidgetContent::locationIdentity(inputs), "true-0.0,0.0");
}

// Only the temperature and the condition vary; feelsLike follows at two degrees less, 19 for the
// default 21. Two calls with the same arguments give equal data, which the equal-answer test
// relies on.
WeatherSnapshot snapshot(double temperature = 21, WeatherCondition condition = WeatherCondition::rain) {
    WeatherSnapshot made;
    made.temperature = temperature;
    made.feelsLike = temperature - 2;
    made.highTemperature = 24;
    made.lowTemperature = 12;
    made.conditionDescription = QStringLiteral("Rain");
    made.symbolName = QStringLiteral("cloud.rain.fill");
    made.condition = condition;
    made.isDay = true;
    return made;
}

// Returns a pointer into the caller's vector, or null if no item has the role. The vector must
// therefore stay alive and unchanged while the result is in use, which is why the tests keep it in
// a named variable.
const WeatherWidgetContent::ReadoutItem* find(const std::vector<WeatherWidgetContent::ReadoutItem>& items, Role role) {
    for (const auto& item : items)
        if (item.role == role) return &item;
    return nullptr;
}

TEST(WeatherTileReadoutItems, a_very_wide_slot_puts_high_and_low_side_by_side_under_the_condition) {
    WeatherWidgetContent::Inputs inputs;
    inputs.temperatureUnit = WidgetTemperatureUnit::celsius;
    inputs.size = QSizeF(120, 44);
    const auto items = WeatherWidgetContent::readoutItems(snapshot(), inputs);
    const auto* temperature = find(items, Role::temperature);
    const auto* condition = find(items, Role::condition);
    const auto* high = find(items, Role::high);
    const auto* low = find(items, Role::low);
    ASSERT_TRUE(temperature && condition && high && low);
    EXPECT_EQ(temperature->text, "21°");
    EXPECT_EQ(high->text, "24°");
    EXPECT_EQ(high->symbol, "arrow.up");
    EXPECT_EQ(low->symbol, "arrow.down");
    EXPECT_NEAR(low->rect.left() - high->rect.right(), 6, 0.01) << "6 pt between the labels";
    EXPECT_DOUBLE_EQ(high->rect.top(), low->rect.top());
    EXPECT_NEAR(condition->rect.left() - temperature->rect.right(), 8, 0.01);
    // The condition has to end above the high and low row; the 0.01 leaves room for floating-point
    // error.
    EXPECT_LT(condition->rect.bottom(), high->rect.top() + 0.01);
    for (const auto& item : items)
        EXPECT_TRUE(QRectF(0, 0, 120, 44).contains(item.rect)) << int(item.role);

    // 110 by 44 is the 2.5 ratio itself, the longest slot without a condition. The gap after the
    // temperature drops from 8 to 4 there.
    inputs.size = QSizeF(110, 44);
    const auto stacked = WeatherWidgetContent::readoutItems(snapshot(), inputs);
    EXPECT_FALSE(find(stacked, Role::condition));
    EXPECT_GT(find(stacked, Role::low)->rect.top(), find(stacked, Role::high)->rect.top()) << "stacked at 2.5";
    EXPECT_NEAR(find(stacked, Role::high)->rect.left() - find(stacked, Role::temperature)->rect.right(), 4, 0.01);
}

TEST(WeatherTileReadoutItems, a_long_slot_on_a_vertical_dock_stacks_everything_centred) {
    WeatherWidgetContent::Inputs inputs;
    inputs.size = QSizeF(44, 120);
    inputs.isVertical = true;
    const auto items = WeatherWidgetContent::readoutItems(snapshot(), inputs);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].role, Role::temperature);
    EXPECT_EQ(items[1].role, Role::condition);
    EXPECT_EQ(items[1].maximumLines, 2);
    // Starts at the second item and compares each with the one before it, so any overlap down the
    // column fails whichever texts are involved.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_GE(items[i].rect.top(), items[i - 1].rect.bottom() - 0.01);
    EXPECT_DOUBLE_EQ(items[0].rect.left(), 2) << "padded 2 pt on each side";
    // A square slot has room for a single text.
    inputs.size = QSizeF(44, 44);
    EXPECT_EQ(WeatherWidgetContent::readoutItems(snapshot(), inputs).size(), 1u);
}

// A source the test answers by hand.
struct FakeSource {
    std::optional<WeatherSnapshot> cache;
    std::vector<std::function<void(std::optional<WeatherSnapshot>)>> pending;
    int fetches = 0;

    // The callbacks hold a pointer to this object, so it must outlive the tile and must not move.
    // The fixture keeps it as a member, while the tiles are locals of the test bodies and go
    // first.
    WeatherWidgetContent::Source source() {
        WeatherWidgetContent::Source made;
        made.cached = [this] { return cache; };
        // Counts the request and keeps its callback without calling it, so a load stays under way
        // until answer() is called.
        made.fetch = [this](std::function<void(std::optional<WeatherSnapshot>)> answer) {
            ++fetches;
            pending.push_back(std::move(answer));
        };
        return made;
    }
    // Answers the oldest request first. The callback is taken out of the list before it runs, so
    // it may start another fetch, which adds to the same list, without disturbing the one being
    // answered.
    void answer(std::optional<WeatherSnapshot> snapshot) {
        ASSERT_FALSE(pending.empty());
        auto next = std::move(pending.front());
        pending.erase(pending.begin());
        next(std::move(snapshot));
    }
};

// Members are destroyed in reverse order: the window, the source, the desktop, then the settings
// store, which was also there before the desktop was built.
class WeatherTileTest : public ::testing::Test {
protected:
    // From here on the tile's timers depend on advance(), so waits of minutes cost no real time
    // and fetch counts are exact.
    WeatherTileTest() { desktop.scheduler().takeControl(); }
    // Waits for work on the global thread pool while the members still exist; they are destroyed
    // after this body.
    ~WeatherTileTest() override { QThreadPool::globalInstance()->waitForDone(); }

    std::unique_ptr<WeatherWidgetContent> tile(QSizeF size, bool isVertical = false) {
        WeatherWidgetContent::Inputs inputs;
        inputs.size = size;
        inputs.isVertical = isVertical;
        inputs.temperatureUnit = WidgetTemperatureUnit::celsius;
        return std::make_unique<WeatherWidgetContent>(desktop.platform(), inputs, fake.source());
    }
    // The window only supplies visibility, so its 40 by 40 size has nothing to do with the slot's.
    // Exposure and the tile's own visibility arrive through events, hence the two waits. Seeing
    // the tile starts a fetch even when a cached snapshot is shown.
    void showTile(WeatherWidgetContent& content) {
        window.resize(40, 40);
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return window.isExposed(); }));
        content.visibility().attach(&window);
        ASSERT_TRUE(test::waitUntil([&] { return content.visibility().isVisible(); }));
    }
    // Settles the desktop before painting. The black ground keeps areas the tile leaves unpainted
    // from counting as white.
    QImage draw(WeatherWidgetContent& content, QSize size) {
        desktop.settle();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        content.paint(painter, QSizeF(size));
        return image;
    }
    // A pixel counts when all three channels exceed 235, which leaves out grey cloud and most
    // softened text edges. QRect's bottom() and right() are the last row and column inside it, so
    // the loops include them.
    static int whitePixels(const QImage& image, QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 235 && c.green() > 235 && c.blue() > 235;
            }
        return count;
    }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    FakeSource fake;
    QWindow window;
};

TEST_F(WeatherTileTest, draws_the_readout_in_white_over_the_scene_at_each_slot_shape) {
    fake.cache = snapshot(21, WeatherCondition::cloudy);
    for (const auto& [size, vertical] : {std::pair{QSize(44, 44), false}, {QSize(120, 44), false}, {QSize(44, 120), true}}) {
        // Names the slot in a failure message as one number: 120 by 44 gives 120044.
        SCOPED_TRACE(size.width() * 1000 + size.height());
        auto content = tile(QSizeF(size), vertical);
        showTile(*content);
        const QImage image = draw(*content, size);
        ASSERT_TRUE(content->scene().scene()->view().hasFrames());
        const auto items = WeatherWidgetContent::readoutItems(*content->shown(), content->inputs());
        for (const auto& item : items) {
            // toAlignedRect() rounds outwards to whole pixels and may pass the image's edge, so
            // the area is cut back to pixels that exist.
            const QRect area = item.rect.toAlignedRect().intersected(image.rect());
            EXPECT_GT(whitePixels(image, area), 3) << "white text of role " << int(item.role);
        }
        // Outside every text only the sky shows: grey cloud tones, never white text.
        const QRect corner(0, image.height() - 3, 3, 3);
        EXPECT_EQ(whitePixels(image, corner), 0);
        if (size.width() > size.height()) {
            EXPECT_EQ(items.size(), 4u) << "the very wide slot shows all four texts";
        }
    }
}

// The retry timeline in virtual seconds: fetches at 0, 30 and 60, with nothing more up to 180.
TEST_F(WeatherTileTest, with_nothing_cached_it_shows_the_faded_clear_day_which_says_weather_unavailable_on_failures) {
    auto content = tile(QSizeF(44, 44));
    const QImage empty = draw(*content, QSize(44, 44));
    // No text may be drawn yet, neither a readout nor the failure words.
    EXPECT_EQ(whitePixels(empty, empty.rect()), 0);
    EXPECT_EQ(content->scene().scene(), nullptr) << "the faded sky is drawn still: no loop plays for it";
    EXPECT_NE(empty.pixel(22, 22), QColor(Qt::transparent).rgba()) << "the faded clear sky is drawn";

    EXPECT_EQ(fake.fetches, 0) << "nothing is fetched before the tile is seen";
    showTile(*content);
    EXPECT_EQ(fake.fetches, 1);
    EXPECT_FALSE(content->failure()) << "nothing said while the first load runs";
    fake.answer(std::nullopt);
    EXPECT_EQ(content->failure(), "Weather unavailable");
    const QImage failed = draw(*content, QSize(44, 44));
    EXPECT_GT(whitePixels(failed, failed.rect()), 0) << "the words over the faded sky";
    // Stopping at 29 s and then adding one second pins the delay to 30 s from the failed answer.
    desktop.scheduler().advance(29s);
    EXPECT_EQ(fake.fetches, 1);
    desktop.scheduler().advance(1s);
    EXPECT_EQ(fake.fetches, 2) << "the first retry 30 s later";
    fake.answer(std::nullopt);
    desktop.scheduler().advance(30s);
    EXPECT_EQ(fake.fetches, 3);
    fake.answer(std::nullopt);
    desktop.scheduler().advance(120s);
    EXPECT_EQ(fake.fetches, 3) << "three tries, then quiet until the next tick";
    EXPECT_FALSE(content->shown());

    // The clock goes from 180 s to 1080 s, and exactly one further fetch may fall in that span. It
    // stays unanswered during the advance, so no retry can add to the count.
    desktop.scheduler().advance(900s);
    EXPECT_EQ(fake.fetches, 4) << "the next tick tries again";
    fake.answer(snapshot(5, WeatherCondition::snow));
    ASSERT_TRUE(content->shown());
    EXPECT_FALSE(content->failure());
    // The identity joins the condition and the day flag, which snapshot() sets to true.
    EXPECT_EQ(content->scene().scene()->identity(), "snow-true");
    // The clock has not moved since the answer, so the fade is still running. Opacity is already 1
    // at this point, so it does not measure the fade's progress.
    EXPECT_TRUE(content->scene().isFading()) << "the new sky fades in";
    EXPECT_DOUBLE_EQ(content->scene().opacity(), 1.0);
}

TEST_F(WeatherTileTest, a_failed_refresh_keeps_what_is_shown_and_an_equal_answer_changes_nothing) {
    fake.cache = snapshot(21);
    auto content = tile(QSizeF(44, 44));
    ASSERT_TRUE(content->shown()) << "the cached snapshot shows in the first frame";
    showTile(*content);
    int repaints = 0;
    // Connected after the tile is visible, so that repaints caused by showing it are not counted.
    QObject::connect(content.get(), &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    fake.answer(snapshot(21));
    EXPECT_EQ(repaints, 0) << "equal data: no redraw";
    desktop.scheduler().advance(900s);
    fake.answer(std::nullopt);
    // 60 s would cover two 30 s retries if the failure had started any.
    desktop.scheduler().advance(60s);
    EXPECT_EQ(fake.fetches, 2) << "no retry while something is shown";
    EXPECT_EQ(content->shown()->temperature, 21);
}

// Hiding has to drop the waiting retry: 120 s pass without a fetch. Showing the tile again fetches
// with no advance of the clock, so the new request comes from visibility and not from the old
// timer.
TEST_F(WeatherTileTest, hiding_the_tile_during_a_retry_wait_cancels_it_until_it_is_seen_again) {
    auto content = tile(QSizeF(44, 44));
    showTile(*content);
    fake.answer(std::nullopt);
    window.hide();
    ASSERT_TRUE(test::waitUntil([&] { return !content->visibility().isVisible(); }));
    desktop.scheduler().advance(120s);
    EXPECT_EQ(fake.fetches, 1);
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return content->visibility().isVisible(); }));
    EXPECT_EQ(fake.fetches, 2) << "seen again: at once";
}

} // namespace
} // namespace quayline
