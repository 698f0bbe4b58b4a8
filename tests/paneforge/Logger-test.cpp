/*
 * Checks the logger's switch, its line format, its level names and its timing of a body of code.
 * The logger's state is shared by the whole process, so the fixture resets the switch, the handler
 * and the clock after each test. Handlers come in two forms, one taking a level value with
 * optional details and one taking plain texts, and both are covered.
 */
#include "paneforge/Logger.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace paneforge {
namespace {

struct Line {
    Logger::Level level;
    QString message;
    std::optional<QString> details;
};

class LoggerTest : public ::testing::Test {
protected:
    ~LoggerTest() override {
        Logger::setEnabled(false);
        // The captured handler refers to this fixture, so it must not stay installed after the
        // fixture is gone.
        Logger::setHandler(Logger::Handler());
        Logger::setClockForTesting(nullptr);
    }
    void capture() {
        Logger::setHandler(
            Logger::Handler([this](Logger::Level level, const QString& message, const std::optional<QString>& details) {
                lines.push_back({level, message, details});
            }));
    }
    std::vector<Line> lines;
};

TEST_F(LoggerTest, nothing_reaches_the_handler_while_switched_off) {
    capture();
    Logger::warning(QStringLiteral("Dropped"), QStringLiteral("pid=1"));
    EXPECT_TRUE(lines.empty());
    Logger::setEnabled(true);
    Logger::info(QStringLiteral("Kept"), QStringLiteral("pid=1"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Logger::Level::info);
    EXPECT_EQ(lines[0].details, QStringLiteral("pid=1"));
}

TEST_F(LoggerTest, a_line_without_handler_has_time_level_message_and_details_when_given) {
    const QRegularExpression shape(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\] \\[WARN\\] Sweep paused$"));
    EXPECT_TRUE(shape.match(Logger::formatLine(Logger::Level::warning, QStringLiteral("Sweep paused"), std::nullopt))
                    .hasMatch());
    // A null text still counts as details given, so the separator is written with nothing behind
    // it. With nullopt above, the line ends at the message.
    EXPECT_TRUE(
        Logger::formatLine(Logger::Level::error, QStringLiteral("m"), QString()).endsWith(QStringLiteral("] m | ")));
    EXPECT_TRUE(Logger::formatLine(Logger::Level::debug, QStringLiteral("m"), QStringLiteral("pid=3"))
                    .endsWith(QStringLiteral("[DEBUG] m | pid=3")));
}

TEST_F(LoggerTest, a_level_is_built_only_from_its_exact_raw_value) {
    EXPECT_EQ(Logger::levelFromRawValue(QStringLiteral("WARN")), Logger::Level::warning);
    EXPECT_EQ(Logger::levelFromRawValue(QStringLiteral("DEBUG")), Logger::Level::debug);
    EXPECT_EQ(Logger::levelFromRawValue(QStringLiteral("ERROR")), Logger::Level::error);
    // Only the exact text counts: a longer name, lower case and a null text all give no level.
    EXPECT_FALSE(Logger::levelFromRawValue(QStringLiteral("WARNING")));
    EXPECT_FALSE(Logger::levelFromRawValue(QStringLiteral("warn")));
    EXPECT_FALSE(Logger::levelFromRawValue(QString()));
}

double fakeNow = 0;
int clockReads = 0;
// Stands in for the clock, in seconds. It is a plain function without captures, so its time and
// read count live in globals that the test sets before use.
double fakeClock() {
    ++clockReads;
    return fakeNow;
}

TEST_F(LoggerTest, measure_warns_only_when_the_body_takes_longer_than_the_threshold) {
    Logger::setClockForTesting(&fakeClock);
    capture();
    clockReads = 0;
    EXPECT_EQ(Logger::measure(QStringLiteral("Scan"), std::nullopt, 10, [] { return 7; }), 7);
    EXPECT_EQ(clockReads, 0); // off: no clock

    Logger::setEnabled(true);
    fakeNow = 0;
    // The body moves the clock by exactly 10 ms, equal to the threshold, and no warning follows.
    // With 11 ms the warning appears and reports 11.0ms. Starting from 0 each time keeps the
    // differences free of earlier sums.
    Logger::measure(QStringLiteral("Scan"), QStringLiteral("pid=2"), 10, [] { fakeNow += 0.010; });
    EXPECT_TRUE(lines.empty());
    fakeNow = 0;
    Logger::measure(QStringLiteral("Scan"), QStringLiteral("pid=2"), 10, [] { fakeNow += 0.011; });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Logger::Level::warning);
    EXPECT_EQ(lines[0].message, QStringLiteral("Scan took 11.0ms"));
    EXPECT_EQ(lines[0].details, QStringLiteral("pid=2"));
}

TEST_F(LoggerTest, a_handler_of_level_texts_gets_the_raw_value_and_a_null_text_without_details) {
    QStringList seen;
    // Starts as false, so a true value at the end proves that the handler ran and received a null
    // text.
    bool detailsNull = false;
    Logger::setHandler([&](const QString& level, const QString& message, const QString& details) {
        seen << level << message;
        detailsNull = details.isNull();
    });
    Logger::setEnabled(true);
    Logger::error(QStringLiteral("Failed"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ERROR"), QStringLiteral("Failed")}));
    EXPECT_TRUE(detailsNull);
}

} // namespace
} // namespace paneforge
