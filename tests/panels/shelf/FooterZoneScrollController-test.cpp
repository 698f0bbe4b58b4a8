/*
 * Checks how a footer pager picks its active page from the shelf page list and the remembered
 * page, both held in the settings. Tests write those settings, call syncPages so that the pager
 * takes them up, then move it with select, advance or focusFileTray. They read back the index, the
 * stored page, the animation response and the haptics recorded by the simulated desktop. Pagers
 * meet only through the settings, so one learns of a page chosen in another at its next sync.
 */
#include "panels/shelf/FooterZoneScrollController.h"

#include "core/HapticFeedback.h"
#include "model/ShelfKeys.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimHapticFeedback.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Kind = FooterZonePageKind;

// The id comes from using the kind's numeric value as an index, so the array must stay in the
// order of the enumerators and cover each kind passed in.
std::vector<ShelfPage> pageList(std::initializer_list<std::pair<Kind, bool>> entries) {
    static const char* ids[] = {"fileTray", "runningApps", "widgets"};
    std::vector<ShelfPage> pages;
    for (const auto& [kind, enabled] : entries)
        pages.push_back({QString::fromLatin1(ids[int(kind)]), kind, enabled});
    return pages;
}

class PagerTest : public ::testing::Test {
protected:
    PagerTest() { HapticFeedback::install(&m_desktop.platform().hapticFeedback()); }
    // The installed pointer refers into m_desktop. A destructor body runs before the members go,
    // so the pointer is cleared while its target still exists.
    ~PagerTest() override { HapticFeedback::install(nullptr); }

    const QList<platform::HapticPattern>& haptics() {
        return static_cast<platform::sim::SimHapticFeedback&>(m_desktop.platform().hapticFeedback()).performed();
    }
    void showAllThree() {
        SettingsStore::write(SettingsKeys::shelfPageList(),
                             pageList({{Kind::fileTray, true}, {Kind::runningApps, true}, {Kind::widgets, true}}));
        m_pager.syncPages();
    }
    Kind stored() const { return SettingsStore::read(SettingsKeys::footerZoneLastOpenedPage()); }
    // The typed read returns a Kind even when nothing was written, so only the raw domain value
    // can tell an untouched setting from one that holds a page.
    bool storedAtAll() { return m_store.domain().value(SettingsKeys::footerZoneLastOpenedPage().name()).has_value(); }

    // Declared first, so the store exists before the desktop and the pager are built and is
    // destroyed after them.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    FooterZoneScrollController m_pager;
};

TEST_F(PagerTest, starts_on_the_file_tray_alone_and_one_page_neither_moves_nor_writes) {
    EXPECT_EQ(m_pager.pages(), std::vector<Kind>{Kind::fileTray});
    QSignalSpy moved(&m_pager, &FooterZoneScrollController::activeIndexChanged);
    m_pager.advance();
    // With a single page, 5 and -3 both clamp to 0 and the advance above wraps from 0 to 0. The
    // index never changes, so there is no signal, no haptic and no write.
    m_pager.select(5);
    m_pager.select(-3);
    EXPECT_EQ(m_pager.activeIndex(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_TRUE(haptics().isEmpty());
    EXPECT_FALSE(storedAtAll());
}

// One step from a given start. The advance marker must stay clear of real arguments such as -1,
// which tests clamping below the first page.
struct StepCase {
    const char* name;
    int from;
    int select; // -100: advance
    int expected;
    Kind stored;
    bool haptic;
};

class PagerSteps : public PagerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PagerSteps, select_clamps_and_advance_wraps_recording_the_page) {
    const StepCase& c = GetParam();
    showAllThree();
    m_pager.select(c.from);
    // Moving to the starting page must not count, so the record is emptied just before the step
    // under test.
    static_cast<platform::sim::SimHapticFeedback&>(m_desktop.platform().hapticFeedback()).clear();
    if (c.select == -100)
        m_pager.advance();
    else
        m_pager.select(c.select);
    EXPECT_EQ(m_pager.activeIndex(), c.expected);
    EXPECT_EQ(m_pager.activePage(), m_pager.pages()[c.expected]);
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(haptics().size(), c.haptic ? 1 : 0);
}

// With three pages, advancing from 2 wraps to 0, while select(7) stops at 2 and select(-1) at 0. A
// haptic is expected for advance and not for select.
INSTANTIATE_TEST_SUITE_P(Pager, PagerSteps,
                         ::testing::Values(StepCase{"advance_wraps_from_the_last", 2, -100, 0, Kind::fileTray, true},
                                           StepCase{"advance_steps_on", 0, -100, 1, Kind::runningApps, true},
                                           StepCase{"select_past_the_end_clamps", 0, 7, 2, Kind::widgets, false},
                                           StepCase{"select_before_the_start_clamps", 2, -1, 0, Kind::fileTray, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagerTest, select_animates_with_the_global_speed_and_sync_only_inside_a_callers_animation) {
    showAllThree();
    m_pager.select(1);
    ASSERT_TRUE(m_pager.changeResponse());
    EXPECT_DOUBLE_EQ(*m_pager.changeResponse(), 0.3);
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 2.0);
    m_pager.select(2);
    // The response is 0.3 divided by the speed: 0.3 / 2.0 = 0.15. At 4.0 the optional is empty and
    // the page changes without animation.
    EXPECT_DOUBLE_EQ(*m_pager.changeResponse(), 0.15);
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    m_pager.select(0);
    EXPECT_FALSE(m_pager.changeResponse());
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), Kind::widgets);
    m_pager.syncPages();
    EXPECT_EQ(m_pager.activeIndex(), 2);
    EXPECT_FALSE(m_pager.changeResponse());
}

TEST_F(PagerTest, a_remembered_page_that_is_gone_leaves_the_first_page_and_the_setting_alone) {
    SettingsStore::write(SettingsKeys::shelfPageList(),
                         pageList({{Kind::runningApps, true}, {Kind::widgets, true}, {Kind::fileTray, false}}));
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), Kind::fileTray);
    // Created after the settings are written but before the first sync, so the expected count of 1
    // is that sync's change of list.
    QSignalSpy pagesChanged(&m_pager, &FooterZoneScrollController::pagesChanged);
    m_pager.syncPages();
    EXPECT_EQ(m_pager.pages(), (std::vector<Kind>{Kind::runningApps, Kind::widgets}));
    // The disabled file tray is dropped from the pages, so the remembered kind has no match and
    // index 0 stands. The sync does not overwrite the setting, which lets the page be found again
    // once it is enabled.
    EXPECT_EQ(m_pager.activeIndex(), 0);
    EXPECT_EQ(stored(), Kind::fileTray);
    m_pager.syncPages();
    EXPECT_EQ(pagesChanged.count(), 1) << "an equal list notifies nobody";
    // No file tray page: focusing it changes nothing, not even the setting.
    m_pager.select(1);
    m_pager.focusFileTray();
    EXPECT_EQ(m_pager.activeIndex(), 1);
    EXPECT_EQ(stored(), Kind::widgets);
}

TEST_F(PagerTest, a_kind_listed_twice_is_found_at_its_first_place_and_focus_applies_at_once) {
    // The second entry pairs the id "widgets" with the file tray kind. The pages become
    // runningApps, fileTray, fileTray, which shows that the lookup goes by kind and not by id.
    SettingsStore::write(SettingsKeys::shelfPageList(), std::vector<ShelfPage>{{"runningApps", Kind::runningApps, true},
                                                                               {"widgets", Kind::fileTray, true},
                                                                               {"fileTray", Kind::fileTray, true}});
    m_pager.syncPages();
    m_pager.select(2);
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), Kind::fileTray);
    m_pager.syncPages();
    // Index 2 was active and also holds a file tray, yet the sync settles on 1, the first match.
    EXPECT_EQ(m_pager.activeIndex(), 1);
    m_pager.select(0);
    m_pager.focusFileTray();
    EXPECT_EQ(m_pager.activeIndex(), 1);
    // The animation speed was not changed in this test, so the empty response comes from
    // focusFileTray itself.
    EXPECT_FALSE(m_pager.changeResponse());
    EXPECT_EQ(stored(), Kind::fileTray);
}

TEST_F(PagerTest, two_bars_share_the_remembered_page) {
    showAllThree();
    FooterZoneScrollController other;
    other.syncPages();
    m_pager.select(2);
    // The other pager holds its old index until its own syncPages reads the page that m_pager
    // recorded.
    EXPECT_EQ(other.activeIndex(), 0);
    other.syncPages();
    EXPECT_EQ(other.activePage(), Kind::widgets);
}

} // namespace
} // namespace quayline
