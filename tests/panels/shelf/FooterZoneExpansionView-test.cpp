/*
 * Checks how a dock bar's shelf opens, closes and picks its page, with time moved by a simulated
 * desktop instead of a real clock. A test writes settings, calls make(), sets a state on the
 * expansion controller and then advances the desktop so that scheduled growth or closing can run.
 * The view reports depth changes through a callback, which the fixture records and turns into the
 * widget's new size. Settings and controller states meant as starting conditions have to be in
 * place before make(). The parameterised tests at the end call the static reveal() geometry
 * directly and need no view.
 */
#include "panels/shelf/FooterZoneExpansionView.h"

#include "dock/bar/DockExpansionController.h"
#include "model/ShelfKeys.h"
#include "panels/shelf/FooterZonePageBuilders.h"
#include "panels/shelf/FooterZonePagedContentView.h"
#include "panels/shelf/FooterZoneScrollController.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "support/TemporarySettingsStore.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using namespace std::chrono_literals;
using State = DockExpansionController::ExpansionState;

class ExpansionViewTest : public ::testing::Test {
protected:
    // The callback dereferences m_view, so it may run only after make() has stored the view there.
    // A depth the view already has when it is constructed is therefore applied by make() itself
    // and does not appear in m_depths.
    ExpansionViewTest() {
        m_inputs.platform = &m_desktop.platform();
        m_inputs.expansionController = &m_controller;
        m_inputs.pager = &m_pager;
        m_inputs.iconSize = 48;
        m_inputs.seamPadding = 5;
        m_inputs.crossExtentChanged = [this] {
            ++m_extentChanges;
            m_depths.push_back(m_view->crossExtent());
            // The bar gives the shelf the depth it asks for.
            m_view->resize(600, int(std::ceil(m_view->crossExtent())));
        };
    }
    // The prewarm function is static and outlives a test, and one test installs a lambda that
    // refers to its own local vector. The view goes first, then the function is replaced, so
    // nothing can call into a finished test.
    ~ExpansionViewTest() override {
        m_view.reset();
        FooterZoneExpansionView::setPinnedFolderPrewarm({});
    }
    // Separate from the constructor so that a test can first write settings or open the controller
    // and see what a newly made bar does with them.
    void make() {
        m_host.resize(600, 200);
        m_host.show();
        m_view = std::make_unique<FooterZoneExpansionView>(m_inputs, &m_host);
        m_view->resize(600, int(std::ceil(m_view->crossExtent())));
    }
    // Depth of a fully open bottom shelf with the fixture's inputs: 48 for the icon, 33 around it
    // and 5 for the seam, 86 in all. The content takes 81 of that and starts at y 5.
    double full() const { return 48 + 33 + 5; }

    // Declaration order matters: the controller uses the desktop's scheduler, so the desktop comes
    // before it. The view is a child of m_host and is also owned by m_view, so it has to be
    // destroyed before the host, or it would be deleted twice.
    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    DockExpansionController m_controller{m_desktop.platform().scheduler()};
    FooterZoneScrollController m_pager;
    DockShelfInputs m_inputs;
    QWidget m_host;
    std::unique_ptr<FooterZoneExpansionView> m_view;
    int m_extentChanges = 0;
    std::vector<double> m_depths;
};

// Opening has two stages. The state change creates the content in the same call at progress 0, and
// growth starts when the desktop advances. Closing keeps the content until the animation is over
// and then removes it, which is why pagedContent() is null again at the end.
TEST_F(ExpansionViewTest, opening_inserts_the_shelf_hidden_and_grows_it_on_the_next_turn) {
    make();
    EXPECT_FALSE(m_view->showsFooter());
    EXPECT_EQ(m_view->crossExtent(), 0);
    EXPECT_EQ(m_view->pagedContent(), nullptr) << "a closed shelf has no views";
    m_controller.setState(State::superExpanded);
    EXPECT_TRUE(m_view->showsFooter());
    EXPECT_EQ(m_view->revealProgress(), 0) << "never at full size first";
    ASSERT_NE(m_view->pagedContent(), nullptr);
    ASSERT_TRUE(m_desktop.advance(100ms));
    const double midway = m_view->crossExtent();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, full());
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_DOUBLE_EQ(m_view->crossExtent(), full());
    // Checked before the close begins, because the closing depths are added to the same vector and
    // would break the ascending order.
    EXPECT_TRUE(std::is_sorted(m_depths.begin(), m_depths.end())) << "the shelf only grows while it opens";
    // The content keeps its whole depth against the screen edge, below the seam.
    EXPECT_EQ(m_view->pagedContent()->geometry(), QRect(0, 5, 600, 81));

    m_controller.setState(State::expanded);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_FALSE(m_view->showsFooter());
    EXPECT_EQ(m_view->crossExtent(), 0);
    EXPECT_EQ(m_view->pagedContent(), nullptr);
}

// The close is interrupted after 50 ms, when the depth is already below 86 but the content still
// exists. Comparing the content pointers proves that the same widget was kept rather than a new
// one built at full size.
TEST_F(ExpansionViewTest, reopening_during_the_close_keeps_the_shelf_and_turns_back) {
    make();
    m_controller.setState(State::superExpanded);
    ASSERT_TRUE(m_desktop.advance(1s));
    FooterZonePagedContentView* content = m_view->pagedContent();
    m_controller.setState(State::expanded);
    ASSERT_TRUE(m_desktop.advance(50ms));
    EXPECT_LT(m_view->crossExtent(), full());
    m_controller.setState(State::superExpanded);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_TRUE(m_view->showsFooter());
    EXPECT_EQ(m_view->pagedContent(), content) << "it stayed inserted";
    EXPECT_DOUBLE_EQ(m_view->crossExtent(), full());
}

// Both state changes happen before the desktop advances, so the growth planned for the next turn
// must not run once the shelf is closed again. The check also holds if no depth was reported,
// since all_of is true for an empty vector.
TEST_F(ExpansionViewTest, closing_in_the_turn_it_opened_never_grows_the_shelf) {
    make();
    m_controller.setState(State::superExpanded);
    m_controller.setState(State::expanded);
    ASSERT_TRUE(m_desktop.advance(1s));
    EXPECT_FALSE(m_view->showsFooter());
    EXPECT_TRUE(std::all_of(m_depths.begin(), m_depths.end(), [](double depth) { return depth == 0; }));
}

// Without animation the opening still waits for the next turn, hence the advance by 0 ms before
// the depth is read. The close is complete as soon as setState returns, so no advance follows it.
TEST_F(ExpansionViewTest, at_the_no_animation_speed_it_appears_and_goes_at_once) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    make();
    m_controller.setState(State::superExpanded);
    ASSERT_TRUE(m_desktop.advance(0ms));
    EXPECT_DOUBLE_EQ(m_view->crossExtent(), full());
    m_controller.setState(State::expanded);
    EXPECT_FALSE(m_view->showsFooter());
}

// The controller is already open when the view is made, so there is no state change to react to.
// The constructor itself has to show the shelf at full depth and bring the pager to the stored
// page, here without any advance.
TEST_F(ExpansionViewTest, a_bar_made_while_its_shelf_is_open_shows_it_whole_with_the_pages_synced) {
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), FooterZonePageKind::runningApps);
    m_controller.setState(State::superExpanded);
    make();
    EXPECT_TRUE(m_view->showsFooter());
    EXPECT_DOUBLE_EQ(m_view->crossExtent(), full());
    EXPECT_EQ(m_pager.activePage(), FooterZonePageKind::runningApps);
}

TEST_F(ExpansionViewTest, opening_for_the_file_tray_selects_it_and_clears_the_request) {
    SettingsStore::write(SettingsKeys::footerZoneLastOpenedPage(), FooterZonePageKind::runningApps);
    make();
    m_controller.setState(State::superExpanded);
    EXPECT_EQ(m_pager.activePage(), FooterZonePageKind::runningApps) << "the last page comes back";
    m_controller.setState(State::expanded);
    // The request must be set before the state changes, because opening reads it and resets it. It
    // overrides the stored last page for that one opening; the first opening, without a request,
    // restores runningApps.
    m_controller.setFocusFileTrayOnOpen(true);
    m_controller.setState(State::superExpanded);
    EXPECT_EQ(m_pager.activePage(), FooterZonePageKind::fileTray);
    EXPECT_FALSE(m_controller.focusFileTrayOnOpen());
}

// Turning the tray off moves the controller itself back to expanded, not just the view. Turning it
// on again leaves that state alone. Each write is followed by a 0 ms advance so that work
// scheduled by the change has run before the checks.
TEST_F(ExpansionViewTest, switching_the_tray_off_closes_the_shelf_and_on_does_not_open_it) {
    SettingsStore::write(SettingsKeys::globalAnimationSpeed(), 4.0);
    make();
    m_controller.setState(State::superExpanded);
    SettingsStore::write(SettingsKeys::enableFileTray(), false);
    ASSERT_TRUE(m_desktop.advance(0ms));
    EXPECT_EQ(m_controller.state(), State::expanded);
    EXPECT_FALSE(m_view->showsFooter());
    SettingsStore::write(SettingsKeys::enableFileTray(), true);
    ASSERT_TRUE(m_desktop.advance(0ms));
    EXPECT_EQ(m_controller.state(), State::expanded);
}

// Five folders are pinned and each request carries the first three, folder0 to folder2, in their
// stored order. The count goes from 1 to 2 to 3 as the bar is made, the shelf opens and a folder
// setting changes, and the last request already holds the new sort flag.
TEST_F(ExpansionViewTest, only_the_first_three_pinned_folders_are_prepared) {
    std::vector<FooterZoneExpansionView::PinnedFolderPrewarm> requests;
    FooterZoneExpansionView::setPinnedFolderPrewarm([&](const auto& request) { requests.push_back(request); });
    std::vector<FileTrayPinnedFolder> folders;
    for (int i = 0; i < 5; ++i) {
        FileTrayPinnedFolder folder;
        folder.path = QStringLiteral("/tmp/folder%1").arg(i);
        folders.push_back(folder);
    }
    SettingsStore::write(SettingsKeys::fileTrayPinnedFolders(), folders);
    make();
    ASSERT_EQ(requests.size(), 1u) << "prepared when the bar comes on screen";
    EXPECT_EQ(requests[0].folders.size(), 3u);
    EXPECT_EQ(requests[0].folders[2].path, QStringLiteral("/tmp/folder2"));
    EXPECT_EQ(requests[0].limit, 12);
    m_controller.setState(State::superExpanded);
    EXPECT_EQ(requests.size(), 2u) << "and each time the shelf opens";
    SettingsStore::write(SettingsKeys::folderSortReversed(),
                         SettingsKeys::FolderFlags{{QStringLiteral("/tmp/folder0"), true}});
    ASSERT_TRUE(m_desktop.advance(0ms));
    ASSERT_EQ(requests.size(), 3u) << "and when a folder setting changes";
    EXPECT_TRUE(requests[2].sortReversed.at(QStringLiteral("/tmp/folder0")));
}

struct RevealCase {
    const char* name;
    DockPosition position;
    double progress;
    double depth;
    QRectF content; // in a 600-long shelf as deep as the full reveal
};

class RevealGeometry : public ::testing::TestWithParam<RevealCase> {};

// reveal() is called twice: first with an empty size to learn the depth, then with a widget size
// built from that depth to learn where the content lies. The content rectangle keeps its full
// depth at every progress; only its offset changes.
TEST_P(RevealGeometry, the_band_grows_with_the_progress_its_content_against_the_screen_edge) {
    const RevealCase& c = GetParam();
    const bool horizontal = isHorizontal(c.position);
    const double depth = FooterZoneExpansionView::reveal(c.progress, {}, c.position, 48, 10).depth;
    EXPECT_DOUBLE_EQ(depth, c.depth);
    const QSizeF size = horizontal ? QSizeF(600, depth) : QSizeF(depth, 600);
    EXPECT_EQ(FooterZoneExpansionView::reveal(c.progress, size, c.position, 48, 10).content, c.content);
}

// With icon 48 and seam 10 a horizontal shelf is 81 + 10 = 91 deep and a vertical one 56 + 10 =
// 66. At half progress the bottom shelf is 45.5 deep and its content starts at 45.5 - 81 = -35.5,
// so its lower edge stays on the screen edge. Top and left shelves touch the screen at 0 and need
// no negative offset. Progress is clamped to 0 to 1 first, so 1.4 gives 91 and -0.2 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Shelf, RevealGeometry,
    ::testing::Values(RevealCase{"bottom_full", DockPosition::bottom, 1, 91, QRectF(0, 10, 600, 81)},
                      RevealCase{"bottom_half", DockPosition::bottom, 0.5, 45.5, QRectF(0, -35.5, 600, 81)},
                      RevealCase{"top_half", DockPosition::top, 0.5, 45.5, QRectF(0, 0, 600, 81)},
                      RevealCase{"left_half", DockPosition::left, 0.5, 33, QRectF(0, 0, 56, 600)},
                      RevealCase{"right_full", DockPosition::right, 1, 66, QRectF(10, 0, 56, 600)},
                      RevealCase{"past_one_is_clamped", DockPosition::bottom, 1.4, 91, QRectF(0, 10, 600, 81)},
                      RevealCase{"below_zero_is_nothing", DockPosition::left, -0.2, 0, QRectF(0, 0, 56, 600)}),
    [](const auto& info) { return std::string(info.param.name); });

// The last two arguments extend the content beyond the start and the end of the shelf: it begins
// at -20 and is 600 + 20 + 30 = 650 long. Depth and seam offset stay as they are without the
// stretch.
TEST(RevealStretch, the_content_follows_the_magnified_row_past_both_ends) {
    EXPECT_EQ(FooterZoneExpansionView::reveal(1, QSizeF(600, 91), DockPosition::bottom, 48, 10, 20, 30).content,
              QRectF(-20, 10, 650, 81));
}

} // namespace
} // namespace quayline
