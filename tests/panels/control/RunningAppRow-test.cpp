// The running app row offscreen: its height, the window count and hidden mark that follow the app's windows,
// and the accent of the frontmost app's row.

#include "panels/control/RunningAppRow.h"
#include "panels/control/RunningAppStatusCluster.h"

#include "kit/DockAccentColor.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSpacingMetrics.h"
#include "kit/PanelTextStyle.h"
#include "paneforge/facade/Paneforge.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimProcessTable.h"
#include "platform/sim/SimWorkspace.h"
#include "support/TemporarySettingsStore.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <chrono>

namespace quayline {
namespace {

using namespace std::chrono_literals;

// The inputs that decide a row's height, with the height they must give. The label names the
// generated test.
struct HeightCase {
    const char* label;
    double spacing;
    bool isNativeMenu;
    double textScale;
    double height;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.label;
}

class RunningAppRowHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(RunningAppRowHeight, is_twice_the_padding_and_a_text_line) {
    // Only the fields a case varies are set; the others keep their defaults.
    PanelSpacingMetrics spacing;
    spacing.spacing = GetParam().spacing;
    spacing.isNativeMenu = GetParam().isNativeMenu;
    PanelTextStyle text;
    text.scale = GetParam().textScale;
    // Compared with a tolerance because sums such as 24 + 22 * 1.695 are not exact in binary
    // floating point.
    EXPECT_NEAR(RunningAppRow::rowHeight(spacing, text), GetParam().height, 1e-9);
}

// The last case spells out the sum: 24 is twice the spacing of 12, and 1.695 is 1.13 times the
// text scale of 1.5. The defaults follow the same way: 16 + 22 * 1.13 = 40.86. At scale 0.8 the
// factor would be 0.904, but the line does not shrink below 22, so 16 + 22 = 38. The native menu
// keeps the 24.86 line and has 10 of padding in place of 16.
INSTANTIATE_TEST_SUITE_P(Cases, RunningAppRowHeight,
                         testing::Values(HeightCase{"Defaults", 8, false, 1.0, 40.86},
                                         HeightCase{"SmallTextKeepsTheLine", 8, false, 0.8, 38},
                                         HeightCase{"NativeMenuHalvesThePadding", 8, true, 1.0, 34.86},
                                         HeightCase{"WiderAndLarger", 12, false, 1.5, 24 + 22 * 1.695}),
                         [](const testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.label); });

// Two tracked apps, one with two windows and one with none, and a helper that builds the row of
// either. The rows made by a test are its locals, so they are gone before this fixture stops
// tracking.
class RunningAppRowTest : public testing::Test {
protected:
    test::TemporarySettingsStore store;
    platform::sim::SimDesktop desktop;
    std::unique_ptr<paneforge::Paneforge> facade;
    static constexpr pid_t mail = 901;
    static constexpr pid_t idle = 902;

    RunningAppRowTest() {
        desktop.addDisplay({.name = QStringLiteral("Built-in"), .frame = {0, 0, 1440, 900}, .isMain = true});
        for (pid_t pid : {mail, idle}) {
            platform::sim::SimProcessTable::Process process;
            process.pid = pid;
            desktop.processTable().addProcess(process);
        }
        // The name holds markup on purpose, so that a label reading it as rich text can be told
        // from one showing it as typed.
        desktop.addApp({.pid = mail, .bundleIdentifier = "org.example.mail", .name = "<b>Mail</b>"});
        desktop.addApp({.pid = idle, .bundleIdentifier = "org.example.idle", .name = "Idle"});
        // These windows exist before tracking starts, so the first count a row shows already
        // includes them.
        addWindow(mail);
        addWindow(mail);
        facade = std::make_unique<paneforge::Paneforge>(desktop.platform());
        paneforge::Paneforge::setShared(facade.get());
        facade->startTracking();
        desktop.advance(1s);
    }
    ~RunningAppRowTest() override {
        // Tracking stops first, then the shared pointer is cleared while the facade it points to
        // still exists.
        facade->stopTracking();
        paneforge::Paneforge::setShared(nullptr);
        desktop.settle();
    }
    void addWindow(pid_t pid) {
        desktop.addWindow(
            {.ownerPid = pid, .title = QStringLiteral("w"), .frame = {80, 80, 600, 400}, .isOnScreen = true});
    }
    // Builds the row from the app as the workspace reports it, and gives null for a pid that is
    // not running. Whether the row is focused comes from the argument alone, not from the
    // desktop's frontmost app.
    std::unique_ptr<RunningAppRow> row(pid_t pid, bool focused = false) {
        for (const platform::RunningApp& app : desktop.platform().workspace().runningApplications())
            if (app.pid == pid) {
                auto made = std::make_unique<RunningAppRow>(
                    desktop.platform(),
                    RunningAppRow::Inputs{
                        RunningAppEntry::fromRunningApp(desktop.platform(), app), false, focused, {}, [this] {
                            // Counts into the fixture through the captured pointer, so the row
                            // must not outlive the fixture.
                            ++clicks;
                        }});
                // Only the width is chosen here; the height stays the one the row gave itself.
                made->resize(320, made->height());
                made->show();
                return made;
            }
        return nullptr;
    }
    int clicks = 0;
};

TEST_F(RunningAppRowTest, the_count_and_hidden_mark_follow_the_apps_windows) {
    const auto mailRow = row(mail);
    const auto idleRow = row(idle);
    EXPECT_EQ(mailRow->statusCluster().countText(), "2");
    EXPECT_FALSE(mailRow->statusCluster().showsHiddenMark());
    // An app without windows shows its count of 0, and is not "all hidden".
    EXPECT_EQ(idleRow->statusCluster().countText(), "0");
    EXPECT_FALSE(idleRow->statusCluster().showsHiddenMark());

    // The row is not rebuilt from here on, so each new value must reach the existing widget
    // through tracking, once the simulated second has passed.
    addWindow(mail);
    desktop.advance(1s);
    EXPECT_EQ(mailRow->statusCluster().windowCount(), 3);

    desktop.platform().workspace().hide(mail);
    desktop.advance(1s);
    EXPECT_TRUE(mailRow->statusCluster().showsHiddenMark());
    desktop.platform().workspace().unhide(mail);
    desktop.advance(1s);
    EXPECT_FALSE(mailRow->statusCluster().showsHiddenMark());
}

TEST_F(RunningAppRowTest, shows_the_apps_name_as_plain_text_and_runs_its_action_when_clicked) {
    const auto mailRow = row(mail);
    EXPECT_EQ(mailRow->row().title(), "<b>Mail</b>");
    // Checks the labels that carry the name, since other labels in the row may use another format.
    for (const QLabel* label : mailRow->findChildren<QLabel*>())
        if (label->text() == "<b>Mail</b>") EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The default row height of 40.86, taken to a whole pixel.
    EXPECT_EQ(mailRow->height(), 41);
    // Runs the row's action directly, without a mouse event.
    mailRow->row().trigger();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RunningAppRowTest, only_the_frontmost_apps_row_is_tinted_and_backed_in_the_accent_colour) {
    const auto focused = row(mail, true);
    const auto plain = row(idle, false);
    // The accent depends on the palette, so it is read from the row under test.
    const QColor accent = dockAccentColor(focused->palette());
    const auto titleColour = [](const RunningAppRow& r) {
        for (const QLabel* label : r.findChildren<QLabel*>())
            if (label->text() == r.inputs().entry.name) return label->palette().color(QPalette::WindowText);
        // With no matching label the colour is invalid and equals no accent, so the focused row's
        // check would fail.
        return QColor();
    };
    EXPECT_EQ(titleColour(*focused), accent);
    EXPECT_NE(titleColour(*plain), accent);

    // Left of the icon, inside the rounded background.
    const QPoint inside(3, focused->height() / 2);
    const QImage focusedPixels = focused->grab().toImage();
    const QImage plainPixels = plain->grab().toImage();
    // Both rows are sampled at the same point, so the accent background is what has to set them
    // apart.
    EXPECT_NE(focusedPixels.pixelColor(inside), plainPixels.pixelColor(inside));
    // Corners stay clear: the background is rounded.
    EXPECT_EQ(focusedPixels.pixelColor(0, 0), plainPixels.pixelColor(0, 0));
}

} // namespace
} // namespace quayline
