/*
 * Exercises the weather panel without a network: its layout, labels, loading and painting. The
 * fixture builds panels on a simulated desktop and hands them a loader that only stores the
 * callbacks, so the test decides when a load delivers data, fails or finishes. Showing a panel
 * starts a load and hiding it abandons that load, so the tests hide and show again to get another
 * one. The painting tests render into an image and count pixels instead of comparing pictures.
 */
#include "widgets/weather/WeatherPanel.h"
#include "widgets/weather/WeatherSceneCrossfade.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

// Makes a forecast with the given number of hours and days from the start. Temperatures rise by
// one degree an hour, so five hours run from 10 to 14. The current condition is cloudy, which lets
// a test tell this forecast from one changed to rain.
WeatherForecastData forecast(int hours, int days, const QDateTime& start) {
    WeatherForecastData data;
    data.current.temperature = 18;
    data.current.feelsLike = 16;
    data.current.conditionDescription = QStringLiteral("Cloudy");
    data.current.symbolName = QStringLiteral("cloud.fill");
    data.current.condition = WeatherCondition::cloudy;
    for (int i = 0; i < hours; ++i) {
        HourForecast hour;
        hour.date = start.addSecs(3600 * i);
        hour.temperature = 10 + i;
        hour.symbolName = QStringLiteral("cloud.fill");
        data.hourly.push_back(hour);
    }
    for (int i = 0; i < days; ++i) {
        DayForecast day;
        day.date = start.addDays(i);
        day.symbolName = QStringLiteral("sun.max.fill");
        day.highTemperature = 20;
        day.lowTemperature = 9;
        data.daily.push_back(day);
    }
    return data;
}

class WeatherPanelTest : public ::testing::Test {
protected:
    WeatherPanelTest() {
        desktop.scheduler().takeControl();
        // The labels contain day names and hour formats, so the locale is fixed and the results do
        // not depend on the machine's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    ~WeatherPanelTest() override {
        // Work left in the global pool has to end here, because the store and the desktop are
        // destroyed right after this body.
        QThreadPool::globalInstance()->waitForDone();
        QLocale::setDefault(m_previous);
    }

    // Loads answered by the test, counted.
    WeatherPanel::Load load() {
        // Nothing is answered here: a load stays open until the test calls its callbacks, and the
        // size of pending is the number of loads started.
        return [this](WeatherPanel::LoadCallbacks callbacks) { pending.push_back(std::move(callbacks)); };
    }
    std::unique_ptr<WeatherPanel> panel(std::optional<WeatherForecastData> data, std::optional<QString> name,
                                        WeatherPanel::Load loader = {}) {
        WeatherPanel::Settings settings;
        settings.temperatureUnit = WidgetTemperatureUnit::celsius;
        return std::make_unique<WeatherPanel>(desktop.platform(), settings, std::move(data), std::move(name),
                                              QStringLiteral("--°"), std::move(loader));
    }
    QDateTime now() const { return desktop.platform().clock().wallNow(); }

    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::vector<WeatherPanel::LoadCallbacks> pending;

private:
    // A default-constructed QLocale is a copy of the current default. Members are initialized
    // before the constructor's body runs, so this holds the locale from before the change, ready
    // for the destructor to restore.
    QLocale m_previous;
};

TEST_F(WeatherPanelTest, a_click_switches_between_five_hours_with_the_days_and_the_grid_of_every_hour) {
    auto shown = panel(forecast(24, 5, now()), QStringLiteral("Lisbon"));
    EXPECT_EQ(shown->width(), 280);
    EXPECT_EQ(shown->hourCellCount(), 5);
    EXPECT_EQ(shown->dayRowCount(), 5);
    const int compactHeight = shown->height();

    QTest::mouseClick(shown.get(), Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_TRUE(shown->showHourly());
    EXPECT_EQ(shown->hourCellCount(), 24);
    EXPECT_EQ(shown->dayRowCount(), 0) << "no day list in the grid";
    // With five cells to a row, 24 hours fill rows 0–4, 5–9, 10–14, 15–19 and 20–23. Cell 23 is
    // therefore in the fourth column, under cell 3.
    const std::vector<QRectF> cells = shown->hourCellRects();
    EXPECT_DOUBLE_EQ(cells[4].top(), cells[0].top());
    EXPECT_GT(cells[5].top(), cells[4].top()) << "rows of five";
    EXPECT_DOUBLE_EQ(cells[20].top(), cells[23].top()) << "the fifth row holds four";
    EXPECT_DOUBLE_EQ(cells[23].left(), cells[3].left());
    // The panel has to grow along with the grid, or the last row would be cut off.
    EXPECT_LE(cells.back().bottom(), shown->height());

    QTest::mouseClick(shown.get(), Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_FALSE(shown->showHourly());
    EXPECT_EQ(shown->height(), compactHeight);

    // With fewer than five hours there are as many cells as hours, not five with blanks.
    EXPECT_EQ(panel(forecast(3, 2, now()), {})->hourCellCount(), 3);
    auto empty = panel(std::nullopt, std::nullopt);
    EXPECT_EQ(empty->hourCellCount(), 0) << "no rows of placeholders";
    EXPECT_EQ(empty->dayRowCount(), 0);
    EXPECT_EQ(empty->height(), WeatherPanel::headerHeight);
    EXPECT_EQ(empty->title(), "Loading…");
    EXPECT_FALSE(empty->unavailableText()) << "nothing failed yet";
    // Without a forecast there is still a sky: the clear scene, faded to 0.4. The first part of
    // the identity follows the condition, as rain does in a later test.
    EXPECT_EQ(empty->scene().scene()->identity(), "clear-true");
    EXPECT_DOUBLE_EQ(empty->scene().opacity(), 0.4);
}

TEST_F(WeatherPanelTest, labels_the_current_hour_now_other_hours_by_their_hour_and_today_by_name) {
    const QDateTime present = QDateTime(QDate(2026, 6, 3), QTime(14, 20)); // local time, a Wednesday
    // 14:00 counts as the current hour at 14:20, so the minutes are ignored. The date must match
    // as well, as the next check shows.
    EXPECT_EQ(WeatherPanel::hourLabel(QDateTime(QDate(2026, 6, 3), QTime(14, 0)), present), "Now");
    EXPECT_EQ(WeatherPanel::hourLabel(QDateTime(QDate(2026, 6, 4), QTime(14, 0)), present), "14 h")
        << "the same hour tomorrow";
    EXPECT_EQ(WeatherPanel::hourLabel(QDateTime(QDate(2026, 6, 3), QTime(9, 0)), present), "09 h");
    EXPECT_EQ(WeatherPanel::dayLabel(QDateTime(QDate(2026, 6, 3), QTime(0, 0)), present), "Today");
    EXPECT_EQ(WeatherPanel::dayLabel(QDateTime(QDate(2026, 6, 4), QTime(0, 0)), present), "Thursday");
}

TEST_F(WeatherPanelTest, a_failing_load_is_not_retried_by_the_panel_and_titles_only_an_unnamed_place) {
    auto unnamed = panel(std::nullopt, std::nullopt, load());
    unnamed->show();
    ASSERT_EQ(pending.size(), 1u) << "shown: the load";
    // With neither a name nor a forecast, the load's own message becomes the title, while the text
    // in the body stays the fixed wording.
    pending.back().finish(QStringLiteral("Location access denied"));
    EXPECT_EQ(unnamed->title(), "Location access denied");
    EXPECT_EQ(unnamed->unavailableText(), "Weather unavailable") << "the tile's words";
    desktop.scheduler().advance(10s);
    EXPECT_EQ(pending.size(), 1u) << "when to ask again is the client's";
    EXPECT_FALSE(unnamed->forecastData());
    unnamed->hide();

    // Emptied so that the counts below are those of the second panel alone.
    pending.clear();
    const WeatherForecastData old = forecast(5, 5, now());
    auto named = panel(old, QStringLiteral("Oslo"), load());
    named->show();
    pending.back().finish(QStringLiteral("Weather unavailable"));
    EXPECT_EQ(named->title(), "Oslo") << "the name stays";
    EXPECT_EQ(named->forecastData(), old) << "cached data stays on screen";
    EXPECT_FALSE(named->unavailableText());

    // The next showing succeeds: the forecast and name come in and the error is cleared.
    named->hide();
    // Only a new showing starts another load, so pending now holds the failed one and this one.
    named->show();
    ASSERT_EQ(pending.size(), 2u);
    WeatherForecastData fresh = forecast(5, 5, now());
    fresh.current.condition = WeatherCondition::rain;
    pending.back().update(fresh, QStringLiteral("Oslo"));
    pending.back().finish(std::nullopt);
    EXPECT_EQ(named->forecastData(), fresh);
    EXPECT_FALSE(named->loadErrorMessage());
    EXPECT_EQ(named->scene().scene()->identity(), "rain-true");
}

TEST_F(WeatherPanelTest, without_a_forecast_draws_the_tiles_unavailable_state_and_no_credit) {
    auto empty = panel(std::nullopt, std::nullopt, load());
    empty->setCredit(QStringLiteral("Weather data from MET Norway"));
    empty->show();
    // The name arrives without a forecast, and then the load fails. A known name alone must not
    // bring rows or the credit line.
    pending.back().update(std::nullopt, QStringLiteral("Oslo"));
    pending.back().finish(QStringLiteral("Weather unavailable"));
    desktop.settle();
    EXPECT_EQ(empty->height(), WeatherPanel::headerHeight) << "no credit line, no rows";
    QImage image(empty->size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from full transparency, any alpha found later was painted by the panel.
    image.fill(Qt::transparent);
    empty->render(&image);
    // White of the cloud and the words across the middle; nothing white in the lower corners, where rows were.
    const auto whiteIn = [&](QRect area) {
        int count = 0;
        // QRect's bottom and right are inclusive, hence the <=. QRect(0, 110, 50, 20) covers rows
        // 110 to 129 and columns 0 to 49.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.alpha() > 200 && c.red() > 230 && c.green() > 230 && c.blue() > 230;
            }
        return count;
    };
    EXPECT_GT(whiteIn(QRect(60, 40, 160, 80)), 40) << "the cloud and Weather unavailable";
    EXPECT_EQ(whiteIn(QRect(0, 110, 50, 20)), 0);
    EXPECT_EQ(whiteIn(QRect(230, 110, 50, 20)), 0);

    // Inside its rounded corners every pixel is its own: nothing behind the panel reads through the faded sky.
    int seeThrough = 0;
    // A margin of 24 pixels on each side keeps the transparent corners out of the count.
    for (int y = 24; y < image.height() - 24; ++y)
        for (int x = 24; x < image.width() - 24; ++x)
            seeThrough += qAlpha(image.pixel(x, y)) < 255;
    EXPECT_EQ(seeThrough, 0) << "pixels that let the window beneath through";

    // With a forecast the rows and the credit come back.
    pending.clear();
    empty->hide();
    // The showing puts a new load into the emptied list, and back() below relies on it.
    empty->show();
    pending.back().update(forecast(5, 5, now()), std::nullopt);
    pending.back().finish(std::nullopt);
    EXPECT_GT(empty->height(), WeatherPanel::headerHeight + 200);
    EXPECT_EQ(empty->hourCellCount(), 5);
}

TEST_F(WeatherPanelTest, closing_the_panel_drops_the_answer_of_its_load) {
    auto shown = panel(std::nullopt, std::nullopt, load());
    shown->show();
    ASSERT_EQ(pending.size(), 1u);
    shown->hide();
    // The stored callbacks can still be called after the panel is hidden, but they must change
    // nothing: neither the forecast nor the error appears, and the title still says it is loading.
    pending.back().update(forecast(5, 5, now()), QStringLiteral("Late"));
    pending.back().finish(QStringLiteral("Weather unavailable"));
    EXPECT_FALSE(shown->forecastData());
    EXPECT_EQ(shown->title(), "Loading…");
    desktop.scheduler().advance(10s);
    EXPECT_EQ(pending.size(), 1u);
    shown->show();
    // The list was not cleared, so this is the dropped load plus the new one.
    EXPECT_EQ(pending.size(), 2u) << "each showing loads once";
}

TEST_F(WeatherPanelTest, draws_the_header_in_white_over_the_scene_and_the_hours_below) {
    auto shown = panel(forecast(24, 5, now()), QStringLiteral("Lisbon"));
    desktop.settle();
    QImage image(shown->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    shown->render(&image);
    const auto whiteIn = [&](QRect area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Stricter than a faded drawing would allow: with a forecast, the text must be
                // fully opaque white.
                count += c.alpha() == 255 && c.red() > 230 && c.green() > 230 && c.blue() > 230;
            }
        return count;
    };
    EXPECT_GT(whiteIn(QRect(12, 30, 120, 60)), 30) << "the big temperature";
    // toAlignedRect rounds outwards to whole pixels, so no edge of the cell is missed.
    EXPECT_GT(whiteIn(shown->hourCellRects()[0].toAlignedRect()), 5) << "the first hour";
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "the rounded corner";
    EXPECT_EQ(image.pixelColor(140, 60).alpha(), 255) << "the scene fills the panel";
}

} // namespace
} // namespace quayline
