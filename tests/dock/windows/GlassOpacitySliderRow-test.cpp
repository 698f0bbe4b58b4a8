/*
 * Checks a settings slider whose positions are indexes into the glass flavours on offer, against a
 * simulated glass runtime and a temporary settings store. The runtime is installed first, since
 * the list of flavours is handed to the row when it is made. Moving the slider writes the flavour
 * to the store, and a stored flavour decides where a new row stands.
 */
#include "dock/windows/GlassOpacitySliderRow.h"

#include "kit/LiquidGlass.h"
#include "platform/sim/SimGlassVariants.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <gtest/gtest.h>

namespace {

using namespace quayline;
using F = DockLiquidGlassFlavor;

class GlassOpacitySliderRowTest : public ::testing::Test {
protected:
    // LiquidGlass is given a plain pointer to m_runtime, so it is taken back here, before the
    // members are destroyed.
    ~GlassOpacitySliderRowTest() override { LiquidGlass::install(nullptr); }

    void installVariants(const std::vector<F>& flavors) {
        m_runtime.installPrivateGlassRuntime();
        for (const auto& row : LiquidGlass::variants())
            if (std::find(flavors.begin(), flavors.end(), row.flavor) != flavors.end()) m_runtime.addSymbol(row.symbol);
        LiquidGlass::install(&m_runtime);
    }
    std::unique_ptr<GlassOpacitySliderRow> makeRow() {
        return std::make_unique<GlassOpacitySliderRow>(SettingsKeys::dockLiquidGlassFlavor(), QStringLiteral("Glass"),
                                                       QStringLiteral("How clear"), LiquidGlass::availableFlavors());
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimGlassVariants m_runtime;
};

TEST_F(GlassOpacitySliderRowTest, the_slider_stands_at_the_stored_flavour_and_stores_what_it_is_moved_to) {
    std::vector<F> all;
    for (const auto& row : LiquidGlass::variants())
        all.push_back(row.flavor);
    installVariants(all);
    SettingsStore::write(SettingsKeys::dockLiquidGlassFlavor(), F::dock);
    auto row = makeRow();
    EXPECT_EQ(row->sliderPosition(), 4);
    EXPECT_TRUE(row->showsResetButton());

    row->setSliderPosition(0);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockLiquidGlassFlavor()), F::monogram);
    row->setSliderPosition(1.5); // halves round away from zero
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockLiquidGlassFlavor()), F::avPlayer);
    // With 17 flavours the positions run from 0 to 16. 17 lies above them and -0.6 rounds to -1,
    // so neither is stored and avPlayer stays.
    row->setSliderPosition(17);
    row->setSliderPosition(-0.6);
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockLiquidGlassFlavor()), F::avPlayer);

    row->resetToDefault();
    EXPECT_EQ(SettingsStore::read(SettingsKeys::dockLiquidGlassFlavor()), F::controlCenter);
    EXPECT_FALSE(row->showsResetButton());
}

TEST_F(GlassOpacitySliderRowTest, an_unavailable_stored_flavour_shows_the_nearest_available_one) {
    // Only dock at 0 and regular at 1 are on offer. The stored sidebar has no position, so the
    // slider takes its nearest neighbour's.
    installVariants({F::dock, F::regular});
    SettingsStore::write(SettingsKeys::dockLiquidGlassFlavor(), F::sidebar);
    auto row = makeRow();
    EXPECT_EQ(row->sliderPosition(), 1);
    EXPECT_EQ(row->shownFlavor(), F::regular);
}

TEST_F(GlassOpacitySliderRowTest, fewer_than_two_flavours_show_nothing) {
    installVariants({F::dock});
    auto row = makeRow();
    EXPECT_TRUE(row->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(row->maximumSize(), QSize(0, 0));
}

} // namespace
