// The dock's own built-in tiles inside a widget stack: which face each slot gets from the services the tile was
// given, the Trash pictures every Trash tile shares, and the drop-exclusion entry of a tile that takes drops.

#include "dock/cells/WidgetStackLegacyTiles.h"

#include "dock/bar/DockExpansionController.h"
#include "dock/bar/DropReceiverExclusionStore.h"
#include "dock/cells/AirDropWidgetContent.h"
#include "dock/cells/ClockWidgetContent.h"
#include "dock/cells/ControlPanelActionsWidgetContent.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "dock/cells/FileTrayWidgetContent.h"
#include "dock/cells/FileTrayWidgetPanel.h"
#include "dock/cells/ShowDesktopWidgetContent.h"
#include "dock/cells/TrashStatusMonitor.h"
#include "dock/cells/TrashWidgetContent.h"
#include "dock/cells/WidgetStackFaceNode.h"
#include "dock/cells/WidgetStackView.h"
#include "kit/DrawerActionRow.h"
#include "model/BuiltInWidgetSettings.h"
#include "platform/sim/SimDesktop.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/calendar/CalendarWidgetContent.h"
#include "widgets/calendar/DailyAgendaWidgetContent.h"
#include "widgets/weather/WeatherScene.h"
#include "widgets/weather/WeatherSceneCrossfade.h"
#include "widgets/weather/WeatherSky.h"
#include "widgets/weather/WeatherWidgetContent.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using platform::sim::SimDesktop;

// Builds a trash instance that always carries settings, even when both paths are nullopt. That
// differs from plainTrash(), which has no settings at all; the picture rules are tested with both
// forms.
WidgetInstance trashWith(std::optional<QString> empty, std::optional<QString> full) {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("trash"));
    TrashSettings settings;
    settings.emptyIconPath = std::move(empty);
    settings.fullIconPath = std::move(full);
    instance.builtInSettings = BuiltInWidgetSettings(settings);
    return instance;
}

// The fixed id "s1" is the key under which the drop-exclusion tests look up the tile's rectangle,
// so a change here must be matched there. With the default activeIndex of 0 the first instance is
// the one shown.
WidgetStackConfig stackOf(std::vector<WidgetInstance> instances, int activeIndex = 0) {
    WidgetStackConfig stack;
    stack.id = QStringLiteral("s1");
    stack.widgetInstances = std::move(instances);
    stack.activeIndex = activeIndex;
    return stack;
}

// Places the node at the origin at its design size, paints it into an image of that size and stops
// at the first pixel that is not fully transparent. It leaves the node with that frame, so a
// caller that needs another one must set it afterwards.
bool paintsSomething(WidgetStackFaceNode& node) {
    node.setFrame({QPointF(0, 0), node.designSize()});
    QImage image(node.designSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill, leftover alpha could make the
    // scan succeed for a node that drew nothing.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read, so the painting is finished
        // by then.
        QPainter painter(&image);
        node.paintTree(painter);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

// Holds the real service objects that the tiles point to. The tray, the monitor and the expansion
// controller are built from the desktop's platform, so the desktop has to stay declared before
// them; it is then also destroyed after them.
class LegacyTilesTest : public testing::Test {
protected:
    // Returns a fresh set of pointers into the fixture on each call. A test can null or replace
    // one in its copy without touching the fixture, while a change to the pointed-to objects, such
    // as settings, is seen through every copy.
    WidgetStackLegacyTiles::Services services() {
        WidgetStackLegacyTiles::Services s;
        s.fileTrayState = &tray;
        s.expansionController = &expansion;
        s.trashMonitor = &monitor;
        s.platform = &desktop.platform();
        s.settings = &settings;
        return s;
    }

    test::TemporarySettingsStore store;
    SimDesktop desktop;
    FileTrayState tray{&desktop.platform()};
    TrashStatusMonitor monitor{desktop.platform()};
    DockExpansionController expansion{desktop.platform().scheduler()};
    WidgetStackSettings settings{};
};

// ---- Each slot's face, and the clear slot when a service it needs is missing.

enum class Missing { nothing, fileTray, expansion, trashMonitor, platform };

// One row of the slot table. The name becomes the test's suffix, so GoogleTest needs it to be
// unique and made of letters, digits and underscores.
struct SlotCase {
    const char* name;
    const char* typeId;
    Missing missing;
    // Whether the face made is the tile's own; none: the slot is clear.
    bool (*isFace)(BuiltInWidgetFace&);
};

// Each instantiation has the same signature, so its address fits SlotCase::isFace and the table
// can name a face type as plain data. The dynamic_cast would accept a subclass of T as well.
template <class T> bool is(BuiltInWidgetFace& face) {
    return dynamic_cast<T*>(&face) != nullptr;
}

class LegacySlotTest : public LegacyTilesTest, public testing::WithParamInterface<SlotCase> {};

// Takes at most one service away, asks for the slot's content and then checks one of two results:
// a plain node marked as clear, or a stack face node that wraps the expected face, keeps the
// slot's size and really paints.
TEST_P(LegacySlotTest, the_slot_gets_its_face_or_stays_clear_without_its_services) {
    const SlotCase& c = GetParam();
    WidgetStackLegacyTiles::Services s = services();
    // A single pointer is dropped per case, so a slot that turns clear can be traced to that one
    // service.
    switch (c.missing) {
    case Missing::nothing: break;
    case Missing::fileTray: s.fileTrayState = nullptr; break;
    case Missing::expansion: s.expansionController = nullptr; break;
    case Missing::trashMonitor: s.trashMonitor = nullptr; break;
    case Missing::platform: s.platform = nullptr; break;
    }
    const WidgetInstance instance = WidgetInstance::make(QString::fromLatin1(c.typeId));
    std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
        {QString::fromLatin1(c.typeId), instance, QSizeF(130, 42), false, QStringLiteral("t-face")}, s);
    // Even a slot without its services yields a node, so this check comes before the two outcomes
    // part.
    ASSERT_TRUE(node);
    auto* face = dynamic_cast<WidgetStackFaceNode*>(node.get());
    if (!c.isFace) {
        EXPECT_FALSE(face);
        // The clear node's identifier is the one passed in, "t-face", with "-clear" appended.
        EXPECT_EQ(node->identifier(), QStringLiteral("t-face-clear"));
        return;
    }
    ASSERT_TRUE(face);
    EXPECT_TRUE(c.isFace(face->face()));
    EXPECT_EQ(face->designSize(), QSizeF(130, 42));
    EXPECT_TRUE(paintsSomething(*face));
}

// Most tiles have a row with everything present and further rows with one service gone. Two rows
// remove a service and still expect the face: airDrop without the expansion controller and
// showDesktop without the platform. They pin down that these tiles must not start to depend on it.
INSTANTIATE_TEST_SUITE_P(
    Slots, LegacySlotTest,
    testing::Values(SlotCase{"trash", "trash", Missing::nothing, is<TrashWidgetContent>},
                    SlotCase{"trash_without_tray", "trash", Missing::fileTray, nullptr},
                    SlotCase{"trash_without_expansion", "trash", Missing::expansion, nullptr},
                    SlotCase{"trash_without_monitor", "trash", Missing::trashMonitor, nullptr},
                    SlotCase{"airDrop", "airDrop", Missing::nothing, is<AirDropWidgetContent>},
                    SlotCase{"airDrop_needs_no_expansion", "airDrop", Missing::expansion, is<AirDropWidgetContent>},
                    SlotCase{"airDrop_without_tray", "airDrop", Missing::fileTray, nullptr},
                    SlotCase{"showDesktop", "showDesktop", Missing::nothing, is<ShowDesktopWidgetContent>},
                    SlotCase{"showDesktop_needs_nothing", "showDesktop", Missing::platform,
                             is<ShowDesktopWidgetContent>},
                    SlotCase{"quickActions", "controlPanelActions", Missing::nothing,
                             is<ControlPanelActionsWidgetContent>},
                    SlotCase{"quickActions_without_tray", "controlPanelActions", Missing::fileTray, nullptr},
                    SlotCase{"quickActions_without_expansion", "controlPanelActions", Missing::expansion, nullptr},
                    SlotCase{"fileTray", "fileTray", Missing::nothing, is<FileTrayWidgetContent>},
                    SlotCase{"fileTray_without_tray", "fileTray", Missing::fileTray, nullptr},
                    SlotCase{"fileTray_without_expansion", "fileTray", Missing::expansion, nullptr},
                    SlotCase{"clock", "clock", Missing::nothing, is<ClockWidgetContent>},
                    SlotCase{"clock_without_platform", "clock", Missing::platform, nullptr},
                    SlotCase{"calendar", "calendar", Missing::nothing, is<CalendarWidgetContent>},
                    SlotCase{"calendar_without_platform", "calendar", Missing::platform, nullptr},
                    SlotCase{"dailyAgenda", "dailyAgenda", Missing::nothing, is<DailyAgendaWidgetContent>},
                    SlotCase{"dailyAgenda_without_platform", "dailyAgenda", Missing::platform, nullptr},
                    SlotCase{"weather", "weather", Missing::nothing, is<WeatherWidgetContent>},
                    SlotCase{"weather_without_platform", "weather", Missing::platform, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a forecast the weather tile shows the clear-day sky at 0.4 without text, over its whole card up to the
// card's corners, drawn still (no loop plays for it); on a grey card no pixel inside is the card's.
TEST_F(LegacyTilesTest, the_weather_tile_without_a_forecast_draws_the_faded_clear_day_sky_to_the_cards_corners) {
    // The grey makes untouched card easy to tell from sky. A blended channel is 0.6 * 60 = 36 plus
    // 0.4 of the sky's channel, so it comes back to 60 only where the sky's own channel is about
    // 60 too.
    const QColor card(60, 60, 60);
    QWindow window;
    window.resize(48, 48);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const WidgetInstance instance = WidgetInstance::make(QStringLiteral("weather"));
    WidgetStackLegacyTiles::Services s = services();
    // With a radius of 10 the centre of pixel (0, 0) lies about 13.4 from the corner circle's
    // centre at (10, 10), outside the rounded card, so the sky must not reach it.
    s.cardRadius = 10;
    for (const QSize size : {QSize(48, 48), QSize(96, 48), QSize(48, 96)}) {
        // Packs both sides into one number for the failure message: 96 by 48 reads as 96048.
        SCOPED_TRACE(size.width() * 1000 + size.height());
        std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
            {QStringLiteral("weather"), instance, QSizeF(size), size.height() > size.width(), QStringLiteral("t")}, s);
        auto* face = dynamic_cast<WidgetStackFaceNode*>(node.get());
        ASSERT_TRUE(face);
        face->setFrame({QPointF(0, 0), QSizeF(size)});
        auto& weather = dynamic_cast<WeatherWidgetContent&>(face->face());
        weather.visibility().attach(&window); // the sky is drawn once the tile is seen
        // Visibility arrives while events are processed, so the test spins the event loop here.
        // Painting earlier would find no sky, because the tile draws it only once it is seen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return weather.visibility().isVisible(); }));
        desktop.settle();
        EXPECT_EQ(weather.scene().scene(), nullptr) << "a loop plays for the placeholder";
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // The image starts as the card itself, since the sky is translucent and its result depends
        // on what lies beneath.
        image.fill(card);
        {
            QPainter painter(&image);
            face->paintTree(painter);
        }
        EXPECT_EQ(image.pixelColor(0, 0), card) << "the card's rounded corner stays the card's";
        // The expected colour of sky at 0.4 opacity over the card, channel by channel. A sky
        // channel of 160 gives 0.6 * 60 + 0.4 * 160 = 36 + 64 = 100.
        const auto mixed = [&](QColor sky) {
            return QColor(qRound(0.6 * card.red() + 0.4 * sky.red()), qRound(0.6 * card.green() + 0.4 * sky.green()),
                          qRound(0.6 * card.blue() + 0.4 * sky.blue()));
        };
        // Allows 3 per channel, because the sampled rows lie one pixel inside the edges, where the
        // gradient has already moved a little from its end colour, and because blending rounds.
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
                   std::abs(a.blue() - b.blue()) <= 3;
        };
        // Column 12 is past the 10 pixel corner, so the second row from the edge is full sky
        // there, at the bottom as well as at the top.
        const QColor bottom = image.pixelColor(12, size.height() - 2);
        EXPECT_TRUE(near(bottom, mixed(gradientColors(WeatherSky::clearDay)[1]))) << bottom.name().toStdString();
        const QColor top = image.pixelColor(12, 1);
        EXPECT_TRUE(near(top, mixed(gradientColors(WeatherSky::clearDay)[0]))) << top.name().toStdString();
        int cardPixels = 0;
        // The inset of 3 is the smallest that clears the rounded corners: the centre of pixel (3,
        // 3) is about 9.2 from the corner circle's centre, inside the radius of 10, while that of
        // (2, 2) is about 10.6 away and may still show card.
        for (int y = 3; y < size.height() - 3; ++y)
            for (int x = 3; x < size.width() - 3; ++x)
                cardPixels += image.pixelColor(x, y) == card;
        EXPECT_EQ(cardPixels, 0);
    }
}

// What a clock tile shows at a moment, by its settings.
struct ClockCase {
    const char* name;
    const char* utc; // the moment, in UTC
    const char* zone;
    bool use24Hour;
    bool showSeconds;
    ClockDateFormat dateFormat;
    const char* time;
    // Only whether there is a period text is compared, not its wording, which can differ between
    // locales.
    bool hasPeriod;
    const char* shortDate; // empty: not checked (the locale's own form)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes. The suite below passes no name generator, so its tests are numbered and this
// text is what identifies a failing one.
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockComponentsTest : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockComponentsTest, the_time_and_date_follow_the_zone_and_the_settings) {
    const ClockCase& c = GetParam();
    // The trailing Z makes Qt read the text as UTC, so the moment does not depend on the time zone
    // of the machine.
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate);
    ASSERT_TRUE(moment.isValid());
    const ClockWidgetContent::Components shown = ClockWidgetContent::components(
        moment, ClockWidgetContent::zone(QString::fromLatin1(c.zone)), c.use24Hour, c.dateFormat, c.showSeconds);
    EXPECT_EQ(shown.time, QString::fromLatin1(c.time));
    EXPECT_EQ(!shown.period.isEmpty(), c.hasPeriod);
    // Looks at the first character, so an empty string skips the check.
    if (*c.shortDate) EXPECT_EQ(shown.shortDate, QString::fromLatin1(c.shortDate));
}

// The rows cover the edges of the format. 00:05 reads 12:05 on a twelve-hour clock, 07:05 keeps
// its leading zero only in 24-hour form, and 20:30 UTC in Tokyo, nine hours ahead, is 05:30 on the
// next day, so the date has to move from 03/05 to 03/06 with the time.
INSTANTIATE_TEST_SUITE_P(
    Moments, ClockComponentsTest,
    testing::Values(
        ClockCase{"midnightIsTwelve", "2026-03-05T00:05:00Z", "UTC", false, false, ClockDateFormat::monthDay, "12:05",
                  true, "03/05"},
        ClockCase{"eveningTwelveHour", "2026-03-05T19:05:00Z", "UTC", false, false, ClockDateFormat::dayMonth, "7:05",
                  true, "05/03"},
        ClockCase{"morning24Hour", "2026-03-05T07:05:00Z", "UTC", true, false, ClockDateFormat::system, "07:05", false,
                  ""},
        ClockCase{"secondsTwelveHour", "2026-03-05T07:05:09Z", "UTC", false, true, ClockDateFormat::system, "7:05:09",
                  true, ""},
        ClockCase{"seconds24Hour", "2026-03-05T07:05:09Z", "UTC", true, true, ClockDateFormat::system, "07:05:09",
                  false, ""},
        ClockCase{"namedZoneMovesTimeAndDate", "2026-03-05T20:30:00Z", "Asia/Tokyo", true, false,
                  ClockDateFormat::monthDay, "05:30", false, "03/06"}));

// A zone that converts to false stands for the system's own. An unknown name gives the same result
// as an empty one, so a bad setting does not stop the clock.
TEST(ClockZoneTest, an_empty_or_unknown_zone_is_the_systems) {
    EXPECT_FALSE(ClockWidgetContent::zone(QString()));
    EXPECT_FALSE(ClockWidgetContent::zone(QStringLiteral("Nowhere/Atlantis")));
    EXPECT_TRUE(ClockWidgetContent::zone(QStringLiteral("Europe/Paris")));
}

// The clock draws its digits and then waits for the next whole minute: no frame in between.
TEST_F(LegacyTilesTest, the_clock_tile_draws_the_time_and_asks_again_only_at_the_next_minute) {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("clock"));
    std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
        {QStringLiteral("clock"), instance, QSizeF(48, 48), false, QStringLiteral("t")}, services());
    auto* face = dynamic_cast<WidgetStackFaceNode*>(node.get());
    ASSERT_TRUE(face);
    EXPECT_TRUE(paintsSomething(*face));
    auto& clock = static_cast<ClockWidgetContent&>(face->face());
    QWindow window;
    window.resize(48, 48);
    window.show();
    clock.visibility().attach(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.visibility().isVisible(); }));
    // The spy is attached after the tile has become visible, so repaints asked for on the way
    // there are not counted.
    QSignalSpy repaints(&clock, &BuiltInWidgetFace::repaintRequested);
    const QTime now = desktop.platform().clock().wallNow().time();
    // Whole seconds up to the next minute, from 1 to 60. At 12:00:20.300 this is 40, and the
    // advance below is 39 s less 300 ms, which lands on 12:00:59.000, one second short of the
    // change.
    const int toMinute = 60 - now.second();
    desktop.advance(std::chrono::seconds(toMinute - 1) - std::chrono::milliseconds(now.msec()));
    EXPECT_EQ(repaints.count(), 0);
    // Crosses the minute once, to one second past it in the example. The 30 seconds after that
    // stay within the same minute, so the count has to remain at 1.
    desktop.advance(std::chrono::seconds(2));
    EXPECT_EQ(repaints.count(), 1);
    desktop.advance(std::chrono::seconds(30));
    EXPECT_EQ(repaints.count(), 1);
}

// Before any event is loaded the calendar tile shows today's weekday and day; a long tile also says there are no
// upcoming events, beside its accent bar (a wide one) or under it (a tall one).
TEST_F(LegacyTilesTest, the_calendar_tile_shows_today_and_in_a_long_slot_its_empty_message) {
    // Taken from the simulated clock in local time, not from the machine's date, because the tile
    // is expected to read the same clock.
    const QDate today = desktop.platform().clock().wallNow().toLocalTime().date();
    // The expected text is built from the default locale, so the check holds whatever language the
    // test runs in. The day number below has no leading zero: the 5th is "5".
    EXPECT_EQ(CalendarUpcomingLayout::weekdayText(today),
              QLocale().dayName(today.dayOfWeek(), QLocale::ShortFormat).toUpper());
    EXPECT_EQ(CalendarUpcomingLayout::dayText(QDate(2026, 3, 5)), QStringLiteral("5"));
    QString typeId;
    // Builds a tile of the given size, paints it and counts the pixels with any paint inside the
    // area. Comparing counts with a low threshold checks where something is drawn without tying
    // the test to a font.
    const auto painted = [&](QSize size, QRect area) {
        const WidgetInstance instance = WidgetInstance::make(typeId);
        std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
            {typeId, instance, QSizeF(size), size.height() > size.width(), QStringLiteral("t")}, services());
        auto* face = dynamic_cast<WidgetStackFaceNode*>(node.get());
        // A lambda that returns a number cannot use ASSERT_TRUE, which returns void. The value -1
        // fails each of the minimum counts below instead.
        if (!face) return -1;
        EXPECT_EQ(static_cast<CalendarWidgetContent&>(face->face()).shownDate(), today);
        face->setFrame({QPointF(0, 0), QSizeF(size)});
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            face->paintTree(painter);
        }
        int count = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence the inclusive
        // comparison: {0, 26, 48, 22} covers rows 26 to 47.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    for (const char* type : {"calendar"}) {
        SCOPED_TRACE(type);
        typeId = QString::fromLatin1(type);
        EXPECT_GT(painted({48, 48}, {0, 0, 48, 48}), 40) << "the block";
        EXPECT_GT(painted({48, 48}, {0, 26, 48, 22}), 20) << "the day, under the weekday";
        // The area is the right half of the wide tile, columns 75 to 149, so paint found there
        // cannot come from the date block at the left. The tall tile is checked the same way in
        // its lower half.
        EXPECT_GT(painted({150, 48}, {75, 0, 75, 48}), 40) << "the message beside the bar";
        EXPECT_GT(painted({48, 150}, {0, 75, 48, 75}), 40) << "the message under the bar";
    }
}

TEST_F(LegacyTilesTest, show_desktop_draws_the_instances_symbol_and_the_default_without_settings) {
    WidgetInstance chosen = WidgetInstance::make(QStringLiteral("showDesktop"));
    ShowDesktopSettings own;
    own.symbol = QStringLiteral("desktopcomputer");
    chosen.builtInSettings = BuiltInWidgetSettings(own);
    WidgetInstance bare = WidgetInstance::make(QStringLiteral("showDesktop"));
    // Removes whatever settings make() supplied, so the symbol drawn for this instance has to be
    // the default.
    bare.builtInSettings.reset();

    // The symbol is returned by value, because the node and its face are destroyed when the lambda
    // ends.
    const auto symbolOf = [&](const WidgetInstance& instance) {
        std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
            {QStringLiteral("showDesktop"), instance, QSizeF(42, 42), false, QStringLiteral("t")}, services());
        auto& face = static_cast<ShowDesktopWidgetContent&>(static_cast<WidgetStackFaceNode&>(*node).face());
        return face.tile().symbol;
    };
    EXPECT_EQ(symbolOf(chosen), QStringLiteral("desktopcomputer"));
    EXPECT_EQ(symbolOf(bare), QStringLiteral("window.awning"));
}

TEST_F(LegacyTilesTest, quick_actions_take_their_buttons_and_spacing_from_the_settings) {
    settings.showActionButtonBackgrounds = false;
    settings.actionButtonSpacing = 6;
    settings.actionButtonConfig = ActionButtonConfiguration::defaultConfiguration();
    // Starts with a value, so an empty result at the end proves that the callback ran.
    std::optional<QString> hovered = QStringLiteral("stale");
    WidgetStackLegacyTiles::Services s = services();
    s.hoveredButtonNameChanged = [&](const std::optional<QString>& name) { hovered = name; };
    const WidgetInstance instance = WidgetInstance::make(QStringLiteral("controlPanelActions"));
    std::unique_ptr<DockNode> node = WidgetStackLegacyTiles::content(
        {QStringLiteral("controlPanelActions"), instance, QSizeF(42, 42), false, QStringLiteral("t")}, s);
    auto& face = static_cast<ControlPanelActionsWidgetContent&>(static_cast<WidgetStackFaceNode&>(*node).face());
    EXPECT_EQ(face.inputs().config, settings.actionButtonConfig);
    EXPECT_FALSE(face.inputs().showBackgrounds);
    EXPECT_EQ(face.inputs().buttonSpacing, 6);
    EXPECT_EQ(face.inputs().expansion, static_cast<DockExpansionProtocol*>(&expansion));
    ASSERT_TRUE(face.inputs().hoveredButtonNameChanged);
    // Calls the callback through the face's own inputs, which shows that the one set in the
    // services reached the face.
    face.inputs().hoveredButtonNameChanged(std::nullopt);
    EXPECT_FALSE(hovered);
}

// ---- The Trash pictures.

struct IconPathCase {
    const char* name;
    std::optional<std::vector<WidgetInstance>> dockTrash; // none: no dock Trash stack
    WidgetInstance drawn;
    TrashSettings expected;
};

// Gives the bare settings that trashIconPaths() should return, with the arguments in the same
// order as in trashWith().
TrashSettings paths(std::optional<QString> empty, std::optional<QString> full) {
    TrashSettings settings;
    settings.emptyIconPath = std::move(empty);
    settings.fullIconPath = std::move(full);
    return settings;
}

class TrashIconPathTest : public testing::TestWithParam<IconPathCase> {};

TEST_P(TrashIconPathTest, the_dock_trash_pictures_come_first) {
    const IconPathCase& c = GetParam();
    const std::optional<WidgetStackConfig> stack =
        c.dockTrash ? std::optional(stackOf(*c.dockTrash)) : std::nullopt;
    EXPECT_EQ(WidgetStackLegacyTiles::trashIconPaths(stack, c.drawn), c.expected);
}

// A trash instance without any settings, as opposed to one whose settings hold no paths.
WidgetInstance plainTrash() {
    WidgetInstance instance = WidgetInstance::make(QStringLiteral("trash"));
    instance.builtInSettings.reset();
    return instance;
}

// The first trash in the dock's stack decides, even when it stands behind a clock. If it has no
// settings the answer is no pictures, not the drawn tile's own ones. The drawn tile's paths count
// only when the dock stack has no trash or does not exist, and they are taken as they are: a
// missing full picture stays missing.
INSTANTIATE_TEST_SUITE_P(
    Rules, TrashIconPathTest,
    testing::Values(
        IconPathCase{"dock_trash_pictures_win",
                     std::vector{WidgetInstance::make(QStringLiteral("clock")), trashWith("/e.png", "/f.png")},
                     trashWith("/own-e.png", "/own-f.png"), paths("/e.png", "/f.png")},
        IconPathCase{"dock_trash_without_settings_gives_none", std::vector{plainTrash()},
                     trashWith("/own-e.png", "/own-f.png"), paths(std::nullopt, std::nullopt)},
        IconPathCase{"no_trash_in_the_dock_stack_uses_the_drawn_one",
                     std::vector{WidgetInstance::make(QStringLiteral("clock"))}, trashWith("/own-e.png", std::nullopt),
                     paths("/own-e.png", std::nullopt)},
        IconPathCase{"no_dock_stack_and_no_settings", std::nullopt, plainTrash(), paths(std::nullopt, std::nullopt)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The stack tile's drop-exclusion entry.

class LegacyStackTileTest : public LegacyTilesTest {
protected:
    // The tile, placed in a bar root at (30, 4).
    WidgetStackView& tile(DropReceiverExclusionStore* into) {
        WidgetStackView::Inputs in;
        in.platform = &desktop.platform();
        // The tile gets the stack twice: a copy of its present state here, and a callback that
        // reads the fixture's current stack again. That is why a test can change current and then
        // call refresh().
        in.resolvedStack = current;
        in.stack = [this] { return current; };
        in.dropExclusionStore = into;
        in.fileTrayState = &tray;
        in.expansionController = &expansion;
        in.trashMonitor = &monitor;
        auto view = std::make_unique<WidgetStackView>(std::move(in));
        // Moves the tile but keeps the size it worked out for itself, so tests compare against
        // view->frame().size() and not a fixed number.
        view->setFrame({QPointF(30, 4), view->frame().size()});
        // The root owns the view from here on, so the returned reference is good only until the
        // view is taken out or the children are cleared.
        return static_cast<WidgetStackView&>(root.addChild(std::move(view)));
    }

    // Declared before root so that it is destroyed after it: a tile still in the tree at the end
    // of a test holds a pointer to this store.
    DropReceiverExclusionStore exclusions;
    DockNode root{QStringLiteral("root")};
    // The order matters, because the exclusion test switches by index: 0 is trash, 1 is show
    // desktop, 2 is airDrop.
    WidgetStackConfig current = stackOf({WidgetInstance::make(QStringLiteral("trash")),
                                         WidgetInstance::make(QStringLiteral("showDesktop")),
                                         WidgetInstance::make(QStringLiteral("airDrop"))});
};

TEST_F(LegacyStackTileTest, a_tile_showing_a_drop_target_keeps_its_frame_in_the_store_while_it_shows_it) {
    WidgetStackView* view = &tile(&exclusions);
    view->captureFrame();
    ASSERT_TRUE(exclusions.globalRects().contains(QStringLiteral("s1")));
    // The stored rectangle includes the tile's offset of (30, 4) in the root; it is not relative
    // to the tile.
    EXPECT_EQ(exclusions.globalRects().value(QStringLiteral("s1")), QRectF(QPointF(30, 4), view->frame().size()));
    EXPECT_TRUE(dynamic_cast<TrashWidgetContent*>(&view->faceNode()->face()));

    current.activeIndex = 1; // show desktop takes no drops
    view->refresh();
    EXPECT_FALSE(exclusions.globalRects().contains(QStringLiteral("s1")));
    EXPECT_TRUE(dynamic_cast<ShowDesktopWidgetContent*>(&view->faceNode()->face()));

    current.activeIndex = 2;
    // The refresh alone brings the entry back for the second drop target, with no further
    // captureFrame().
    view->refresh();
    EXPECT_TRUE(exclusions.globalRects().contains(QStringLiteral("s1")));

    // Taking the tile out of the tree must also withdraw its entry, or the store would go on
    // excluding an area where no tile is.
    root.takeChild(view);
    EXPECT_TRUE(exclusions.globalRects().isEmpty());
}

TEST_F(LegacyStackTileTest, a_drag_that_leaves_for_the_bars_receivers_no_longer_targets_the_trash) {
    WidgetStackView& view = tile(nullptr);
    auto* trash = dynamic_cast<TrashWidgetContent*>(&view.faceNode()->face());
    ASSERT_TRUE(trash);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dragged.txt"))});
    // There is no separate enter call: the first dragMoved() after a leave counts as the entry and
    // returns true when the face takes the data.
    ASSERT_TRUE(view.dragMoved(data));
    EXPECT_TRUE(trash->isDropTargeted());
    view.dragLeft();
    EXPECT_FALSE(trash->isDropTargeted());
    view.dragLeft(); // a second leave changes nothing

    // The drag coming back is a new entry.
    ASSERT_TRUE(view.dragMoved(data));
    EXPECT_TRUE(trash->isDropTargeted());
    view.dragLeft();
    EXPECT_FALSE(trash->isDropTargeted());
    root.clearChildren();
}

TEST_F(LegacyStackTileTest, a_new_store_takes_the_entry_from_the_old_one) {
    DropReceiverExclusionStore other;
    WidgetStackView* view = &tile(&exclusions);
    view->captureFrame();
    // Copies the present inputs and changes only the store, so the move of the entry can have no
    // other cause.
    WidgetStackView::Inputs moved = view->inputs();
    moved.dropExclusionStore = &other;
    view->setInputs(std::move(moved));
    view->captureFrame();
    EXPECT_TRUE(exclusions.globalRects().isEmpty());
    EXPECT_TRUE(other.globalRects().contains(QStringLiteral("s1")));
    root.clearChildren(); // before the store it writes into
}

TEST_F(LegacyStackTileTest, changed_quick_action_buttons_draw_the_face_anew_and_unchanged_ones_keep_it) {
    current = stackOf({WidgetInstance::make(QStringLiteral("controlPanelActions"))});
    WidgetStackView* view = &tile(nullptr);
    const DockNode* before = view->contentNode();
    // Inputs that are equal to the present ones must not rebuild the content, which the unchanged
    // node address shows.
    view->setInputs(view->inputs());
    EXPECT_EQ(view->contentNode(), before);

    WidgetStackView::Inputs changed = view->inputs();
    changed.settings.actionButtonSpacing = 9;
    view->setInputs(std::move(changed));
    ASSERT_TRUE(view->faceNode());
    EXPECT_NE(view->contentNode(), before);
    EXPECT_EQ(static_cast<ControlPanelActionsWidgetContent&>(view->faceNode()->face()).inputs().buttonSpacing, 9);
}

// ---- The file tray tile, its panel and the panel's actions.

void fillTray(FileTrayState& tray, int count) {
    QList<FileItem> items;
    for (int i = 0; i < count; ++i)
        items << FileItem::make(QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/tmp/f%1.txt").arg(i)),
                                QDateTime::currentDateTimeUtc());
    tray.storage().setStoredFiles(items);
}

struct StripCase {
    const char* name;
    QSizeF size;
    int files;
    // Expected values in the order shown, iconSide, rest.
    FileTrayWidgetContent::Strip strip;
};

class FileTrayStripTest : public testing::TestWithParam<StripCase> {};

TEST_P(FileTrayStripTest, the_slot_shape_decides_how_many_icons_show) {
    const StripCase& c = GetParam();
    const FileTrayWidgetContent::Strip strip = FileTrayWidgetContent::strip(c.size, c.files);
    EXPECT_EQ(strip.shown, c.strip.shown);
    EXPECT_EQ(strip.iconSide, c.strip.iconSide);
    EXPECT_EQ(strip.rest, c.strip.rest);
}

// Shown and rest add up to the number of files: five files in a 130 by 42 slot give 3 icons and 2
// left over. A slot of 50 by 60 has a height of exactly 1.2 times its width and still gets the
// row's result, while 42 by 100 gets two smaller icons. An empty tray gives an icon side of 0 as
// well.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FileTrayStripTest,
    testing::Values(StripCase{"row_of_five", {130, 42}, 5, {3, 20, 2}},
                    StripCase{"column_of_five", {42, 100}, 5, {2, 14, 3}},
                    StripCase{"exactly_one_point_two_is_a_row", {50, 60}, 5, {3, 20, 2}},
                    StripCase{"one_file", {130, 42}, 1, {1, 20, 0}},
                    StripCase{"empty", {130, 42}, 0, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacyTilesTest, the_file_tray_tile_names_its_count_by_the_slot_length_and_follows_the_tray) {
    FileTrayWidgetContent compact(QSizeF(100, 42), false, tray, nullptr);
    EXPECT_EQ(compact.tile().symbol, QStringLiteral("tray"));
    EXPECT_EQ(compact.tile().title, QStringLiteral("File Tray"));
    EXPECT_EQ(compact.tile().hint, QStringLiteral("Drop files here"));
    EXPECT_FALSE(compact.tile().trailing);

    int repaints = 0;
    QObject::connect(&compact, &BuiltInWidgetFace::repaintRequested, [&] { ++repaints; });
    fillTray(tray, 2);
    // At least one, because the tray may announce a single fill through more than one change.
    EXPECT_GE(repaints, 1);
    EXPECT_EQ(compact.tile().symbol, QStringLiteral("tray.full"));
    EXPECT_EQ(compact.tile().title, QStringLiteral("2 files"));
    EXPECT_EQ(compact.tile().hint, QStringLiteral("2 files"));
    EXPECT_TRUE(compact.tile().trailing);

    // At 130 wide the title stays the tile's name and the count appears only in the hint, whereas
    // the 100 wide tile above puts the count in both.
    FileTrayWidgetContent wide(QSizeF(130, 42), false, tray, nullptr);
    EXPECT_EQ(wide.tile().title, QStringLiteral("File Tray"));
    EXPECT_EQ(wide.tile().hint, QStringLiteral("2 files"));
}

TEST_F(LegacyTilesTest, the_file_tray_panel_offers_clear_all_only_with_files_and_closes_after_each_row) {
    std::vector<QString> calls;
    // Makes a callback that appends its name to calls. All rows write to one list, so the order
    // across different callbacks can be checked too.
    const auto record = [&](const char* name) { return [&calls, name] { calls.push_back(QString::fromLatin1(name)); }; };
    FileTrayWidgetPanel empty(0, record("open"), record("clear"), record("dismiss"));
    EXPECT_FALSE(empty.clearAllRow());
    ASSERT_TRUE(empty.openTrayRow());
    EXPECT_EQ(empty.openTrayRow()->title(), QStringLiteral("Open Tray"));

    FileTrayWidgetPanel four(4, record("open"), record("clear"), record("dismiss"));
    ASSERT_TRUE(four.clearAllRow());
    EXPECT_EQ(four.clearAllRow()->title(), QStringLiteral("Clear All (4)"));
    EXPECT_TRUE(four.clearAllRow()->isDestructive());
    four.clearAllRow()->trigger();
    four.openTrayRow()->trigger();
    // Each row runs its own action first and dismisses the panel afterwards.
    EXPECT_EQ(calls, (std::vector<QString>{"clear", "dismiss", "open", "dismiss"}));
}

TEST_F(LegacyStackTileTest, the_file_tray_panel_counts_the_tray_and_its_rows_open_the_shelf_or_empty_the_tray) {
    current = stackOf({WidgetInstance::make(QStringLiteral("fileTray"))});
    WidgetStackView& view = tile(nullptr);
    fillTray(tray, 3);
    // Selects one file so that clearing the tray can be seen to drop the selection as well as the
    // files.
    tray.setSelectedFileIds({tray.storage().storedFiles().first().id});
    int dismissed = 0;
    // The caller owns the returned widget. It is made after the tray was filled, so its count of 3
    // comes from the tray and not from the time the tile was built.
    std::unique_ptr<QWidget> content(view.fileTrayPanelContent([&] { ++dismissed; }));
    auto* panel = dynamic_cast<FileTrayWidgetPanel*>(content.get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->fileCount(), 3);

    panel->openTrayRow()->trigger();
    EXPECT_EQ(expansion.state(), DockExpansionController::ExpansionState::superExpanded);
    EXPECT_FALSE(expansion.focusFileTrayOnOpen());
    panel->clearAllRow()->trigger();
    EXPECT_TRUE(tray.selectedFileIds().isEmpty());
    EXPECT_TRUE(tray.storage().storedFiles().isEmpty());
    // Two rows were triggered, and each dismisses once.
    EXPECT_EQ(dismissed, 2);
}

} // namespace
} // namespace quayline
