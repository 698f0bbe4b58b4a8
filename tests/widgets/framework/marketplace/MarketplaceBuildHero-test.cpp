/*
 * Drives a build card the way a user would, by showing, hiding, clicking and resizing it, and
 * checks what its chips, steps and buttons report. The fixture fills a folder with fake tools, so
 * each test decides which tool is found. Probing is asynchronous: a test shows the card, waits
 * until toolchain() holds a value, and then reads the final chip states. What a click opened is
 * read from the calls recorded by the simulated file viewer.
 */
#include "widgets/framework/marketplace/MarketplaceBuildHero.h"

#include "FakeToolFolder.h"
#include "MarketplaceBundles.h"
#include "platform/BlockingCallPool.h"
#include "platform/sim/SimFileViewer.h"
#include "support/WaitUntil.h"
#include "widgets/framework/marketplace/BuildStep.h"
#include "widgets/framework/marketplace/PrerequisiteChip.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

namespace quayline {
namespace {

using platform::sim::SimFileViewer;
using State = WidgetPrerequisite::State;

const QUrl guide(QStringLiteral("https://guide.example/widgets"));

class MarketplaceBuildHeroTest : public test::MarketplaceFixture {
protected:
    // With this set the chips settle as installed, missing, installed, since CMake is the middle
    // chip. Tests that need another outcome add to the folder themselves.
    void SetUp() override {
        // A compiler and Python 3, but no CMake.
        tools.add(QStringLiteral("c++"), "c++ 12.2.0\\n");
        tools.add(QStringLiteral("python3"), "Python 3.11.2\\n");
    }
    // The guide address is set through a static function and outlives any card, so it is reset
    // here to keep it from the next test. Passing nullopt ends the override, whereas an empty QUrl
    // is itself an override that means no guide.
    void TearDown() override { MarketplaceBuildHero::setGuideUrlForTesting(std::nullopt); }

    // Keeps the order of the chips, so a test can compare the whole row at once or index a single
    // tool.
    std::vector<State> chipStates(const MarketplaceBuildHero& hero) const {
        std::vector<State> states;
        for (const PrerequisiteChip* chip : hero.chips())
            states.push_back(chip->prerequisite().state);
        return states;
    }

    // Every test gets its own fixture object, so a tool added in one test is not found in another.
    test::FakeToolFolder tools;
};

TEST_F(MarketplaceBuildHeroTest, showing_the_card_probes_the_tools_and_only_a_missing_tool_links_to_the_guide) {
    MarketplaceBuildHero::setGuideUrlForTesting(guide);
    MarketplaceBuildHero hero(marketplace);
    // Asserted, not expected, because the lines below index up to the third chip.
    ASSERT_EQ(hero.chips().size(), 3u);
    EXPECT_EQ(chipStates(hero), (std::vector{State::checking, State::checking, State::checking}));
    EXPECT_FALSE(hero.toolchain());

    hero.resize(900, 140);
    hero.show();

    ASSERT_TRUE(test::waitUntil([&] { return hero.toolchain().has_value(); }));
    EXPECT_EQ(chipStates(hero), (std::vector{State::installed, State::missing, State::installed}));
    EXPECT_EQ(hero.chips()[0]->prerequisite().name, QStringLiteral("C++ Compiler"));
    EXPECT_EQ(hero.chips()[1]->prerequisite().name, QStringLiteral("CMake")) << "no version known";
    EXPECT_FALSE(hero.chips()[0]->isEnabled());
    EXPECT_TRUE(hero.chips()[1]->isEnabled());
    EXPECT_FALSE(hero.chips()[2]->isEnabled());

    // A disabled button ignores click(), so this must leave no call behind. The exact list
    // compared at the end would show one too.
    hero.chips()[0]->click();
    EXPECT_TRUE(desktop.fileViewer().calls().empty()) << "a present tool's chip does nothing";
    hero.chips()[1]->click();
    hero.readGuideButton()->click();
    QUrl prerequisites = guide;
    prerequisites.setFragment(QStringLiteral("prerequisites"));
    // The calls stand in click order: the missing tool's chip opens the guide at its prerequisites
    // fragment, the button opens the guide itself.
    const std::vector<SimFileViewer::Call> expected{
        {SimFileViewer::Request::openWithDefaultApplication, {prerequisites}, {}},
        {SimFileViewer::Request::openWithDefaultApplication, {guide}, {}}};
    EXPECT_EQ(desktop.fileViewer().calls(), expected);
}

TEST_F(MarketplaceBuildHeroTest, each_visit_shows_the_tools_as_checking_until_its_own_probe_answers) {
    MarketplaceBuildHero hero(marketplace);
    hero.show();
    ASSERT_TRUE(test::waitUntil([&] { return hero.toolchain().has_value(); }));
    EXPECT_EQ(chipStates(hero)[1], State::missing);

    // CMake installed while the page was away.
    hero.hide();
    tools.add(QStringLiteral("cmake"), "cmake version 3.25.1\\n");
    hero.show();
    // Read straight after show() with no wait between: the earlier answer is dropped at once. If
    // it stayed, the wait below would end immediately on the first visit's result.
    EXPECT_FALSE(hero.toolchain());
    EXPECT_EQ(chipStates(hero), (std::vector{State::checking, State::checking, State::checking}));
    ASSERT_TRUE(test::waitUntil([&] { return hero.toolchain().has_value(); }));
    EXPECT_EQ(chipStates(hero), (std::vector{State::installed, State::installed, State::installed}));
}

TEST_F(MarketplaceBuildHeroTest, visits_while_a_probe_runs_wait_for_it_and_start_no_other) {
    // A compiler that answers only once it is let go, counting how often it is asked.
    const QByteArray folder = QFile::encodeName(tools.path());
    // Each run appends one line to the file asked, then polls until the file go exists. The sleep
    // is named by its full path so the script does not depend on the search path. The doubled
    // backslash leaves the newline escape for the shell's printf.
    tools.addScript(QStringLiteral("c++"), "echo asked >> '" + folder + "/asked'\nwhile [ ! -e '" + folder +
                                               "/go' ]; do /bin/sleep 0.02; done\nprintf 'c++ 12.2.0\\n'\n");
    // A file that does not exist yet counts as zero runs.
    const auto asked = [&] {
        QFile file(tools.path() + QStringLiteral("/asked"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
    };
    MarketplaceBuildHero first(marketplace);
    first.show();
    // The probe has to be inside the script before the visits begin, or they would not overlap
    // with it.
    ASSERT_TRUE(test::waitUntil([&] { return asked() == 1; }));
    // Many visits, on this card and on another, while that probe waits.
    MarketplaceBuildHero second(marketplace);
    // With the shows before and after the loop each card is shown six times, so one probe per
    // visit would leave twelve lines in asked.
    for (int visit = 0; visit < 5; ++visit) {
        first.hide();
        first.show();
        second.show();
        second.hide();
    }
    second.show();
    // Creating the file lets the script go on; the temporary QFile closes it at the end of the
    // statement.
    QFile(tools.path() + QStringLiteral("/go")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(test::waitUntil([&] { return first.toolchain() && second.toolchain(); }));
    EXPECT_EQ(chipStates(first)[0], State::installed);
    EXPECT_EQ(chipStates(second)[0], State::installed);
    // Waits until every pool is idle before counting. A further probe that was still queued or
    // starting would otherwise write its line after the count and go unnoticed.
    ASSERT_TRUE(test::waitUntil([] {
        const QList<QThreadPool*> pools = platform::BlockingCallPool::all() << QThreadPool::globalInstance();
        return std::all_of(pools.begin(), pools.end(), [](QThreadPool* pool) { return pool->activeThreadCount() == 0; });
    }));
    EXPECT_EQ(asked(), 1) << "one probe for every visit while it ran";
}

TEST_F(MarketplaceBuildHeroTest, without_a_guide_address_nothing_links_to_it) {
    // The same address as the guide apart from its scheme, so the scheme alone is the reason it is
    // turned down.
    MarketplaceBuildHero::setGuideUrlForTesting(QUrl(QStringLiteral("http://guide.example/widgets")));
    EXPECT_TRUE(MarketplaceBuildHero::guideUrl().isEmpty()) << "only https";
    EXPECT_TRUE(MarketplaceBuildHero::submittingUrl().isEmpty());
    MarketplaceBuildHero::setGuideUrlForTesting(QUrl());
    MarketplaceBuildHero hero(marketplace);
    hero.show();
    ASSERT_TRUE(test::waitUntil([&] { return hero.toolchain().has_value(); }));

    EXPECT_FALSE(hero.readGuideButton()->isEnabled());
    // The tool is missing, yet its chip stays disabled: a chip is clickable when its tool is
    // missing and there is also a guide to open.
    EXPECT_EQ(hero.chips()[1]->prerequisite().state, State::missing);
    EXPECT_FALSE(hero.chips()[1]->isEnabled());
    hero.chips()[1]->click();
    EXPECT_TRUE(desktop.fileViewer().calls().empty());
}

TEST_F(MarketplaceBuildHeroTest, open_widgets_folder_creates_it_and_narrow_cards_put_the_chips_below_the_steps) {
    MarketplaceBuildHero hero(marketplace);
    ASSERT_EQ(hero.steps().size(), 3u);
    EXPECT_EQ(hero.steps()[2]->title(), QStringLiteral("Build and drop in"));
    EXPECT_EQ(hero.steps()[0]->detail(), QStringLiteral("Duplicate the example folder. It already builds."));
    EXPECT_TRUE(hero.steps()[0]->toolTip().contains(hero.steps()[0]->detail())) << "its help text";

    hero.openWidgetsFolderButton()->click();
    // The file viewer is simulated, so the folder on disk has to come from the card's own click
    // handling.
    EXPECT_TRUE(QFileInfo(marketplace.widgetsDirectory()).isDir());
    const std::vector<SimFileViewer::Call> expected{
        {SimFileViewer::Request::showFoldersInFileViewer, {QUrl::fromLocalFile(marketplace.widgetsDirectory())}, {}}};
    EXPECT_EQ(desktop.fileViewer().calls(), expected);

    // A hidden widget gets its resize event when it is shown, so the first width is checked after
    // show(). Going wide, narrow and wide again proves that the layout also switches back.
    hero.resize(1400, 140);
    hero.show();
    EXPECT_FALSE(hero.isStacked());
    hero.resize(420, 200);
    EXPECT_TRUE(hero.isStacked());
    hero.resize(1400, 140);
    EXPECT_FALSE(hero.isStacked());
}

} // namespace
} // namespace quayline
