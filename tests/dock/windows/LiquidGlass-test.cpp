/*
 * Exercises the choice and building of glass by LiquidGlass against a simulated runtime whose
 * symbols, type layout and reflected properties the tests set up. LiquidGlass works from the
 * runtime last passed to install, so a test prepares m_runtime, installs it, and installs it again
 * after changes that affect what is on offer. Expected fills come from a separate simulator, and
 * counts of getter calls tell cached glass from glass built anew. locateVariantOptions is checked
 * alone, on reflected layouts given as data.
 */
#include "kit/LiquidGlass.h"

#include "platform/sim/SimGlassVariants.h"
#include "platform/x11/X11GlassVariants.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace quayline;
using F = DockLiquidGlassFlavor;
using platform::sim::SimGlassVariants;

std::string variantSymbol(F flavor) {
    for (const auto& row : LiquidGlass::variants())
        if (row.flavor == flavor) return row.symbol;
    return {};
}

std::string legacySymbol(F flavor) {
    for (const auto& row : LiquidGlass::legacyVariants())
        if (row.flavor == flavor) return row.symbol;
    return {};
}

class LiquidGlassTest : public ::testing::Test {
protected:
    // The pointer handed to install must not outlive m_runtime, which is destroyed after this body
    // has run.
    ~LiquidGlassTest() override { LiquidGlass::install(nullptr); }

    // The private runtime with the given variants; installed into LiquidGlass.
    void installVariants(const std::vector<F>& flavors) {
        m_runtime.installPrivateGlassRuntime();
        for (F flavor : flavors)
            m_runtime.addSymbol(variantSymbol(flavor));
        LiquidGlass::install(&m_runtime);
    }
    void installAllVariants() {
        std::vector<F> all;
        for (const auto& row : LiquidGlass::variants())
            all.push_back(row.flavor);
        installVariants(all);
    }
    // A fresh simulator makes the expected glass, so the getter counts of m_runtime stay
    // untouched.
    QColor fillOf(F flavor) const { return SimGlassVariants().makeGlass(storageOf(variantSymbol(flavor))).fill; }
    static platform::PrivateGlassStorage storageOf(const std::string& symbol) {
        platform::PrivateGlassStorage storage;
        // The symbol's tag in the first element stands for what the variant's getter would have
        // returned; the fill is made from it.
        storage.storage[0] = SimGlassVariants::valueTag(symbol);
        return storage;
    }

    SimGlassVariants m_runtime;
};

TEST_F(LiquidGlassTest, a_desktop_without_private_glass_answers_none_everywhere) {
    const platform::x11::X11GlassVariants x11;
    for (const platform::GlassVariants* runtime :
         {static_cast<const platform::GlassVariants*>(nullptr), static_cast<const platform::GlassVariants*>(&x11)}) {
        LiquidGlass::install(runtime);
        EXPECT_TRUE(LiquidGlass::availableFlavors().empty());
        EXPECT_FALSE(LiquidGlass::supportsRefraction());
        // Index 0 comes back even though the list is empty, so a caller has to check the list
        // before using the index.
        EXPECT_EQ(LiquidGlass::indexOfNearestAvailable(F::controlCenter), 0);
        EXPECT_FALSE(LiquidGlass::glass(F::controlCenter, true));
        EXPECT_FALSE(LiquidGlass::focusBorderGlass(true));
        EXPECT_FALSE(LiquidGlass::legacyMaterial(F::controlCenter));
    }
}

TEST_F(LiquidGlassTest, every_variant_present_offers_all_in_table_order_and_maps_the_rowless_flavours) {
    installAllVariants();
    ASSERT_EQ(LiquidGlass::availableFlavors().size(), 17u);
    for (std::size_t i = 0; i < 17; ++i)
        EXPECT_EQ(LiquidGlass::availableFlavors()[i], LiquidGlass::variants()[i].flavor);
    // inspector and experimental have no row among the 17, so a request for them is served with
    // the glass of regular and of clearGlass.
    EXPECT_EQ(LiquidGlass::glass(F::inspector, false)->fill, fillOf(F::regular));
    EXPECT_EQ(LiquidGlass::glass(F::experimental, false)->fill, fillOf(F::clearGlass));
    // The newer family present: the legacy family is never used.
    m_runtime.installLegacyRuntime();
    // This symbol would make the legacy regular resolve, which leaves the presence of the newer
    // family as the reason for the empty answer.
    m_runtime.addSymbol(legacySymbol(F::regular));
    LiquidGlass::install(&m_runtime);
    EXPECT_FALSE(LiquidGlass::legacyMaterial(F::regular));
}

TEST_F(LiquidGlassTest, an_unusable_glass_type_or_missing_initialiser_hides_every_variant) {
    installAllVariants();
    // Sizes 32 and 129 at alignment 8, and alignment 16 at size 64, are each refused although
    // every symbol still resolves.
    for (const platform::GlassTypeLayout layout :
         {platform::GlassTypeLayout{32, 8}, platform::GlassTypeLayout{129, 8}, platform::GlassTypeLayout{64, 16}}) {
        m_runtime.setGlassType(layout);
        LiquidGlass::install(&m_runtime);
        EXPECT_FALSE(LiquidGlass::isPrivateGlassAvailable()) << layout.size << "/" << layout.alignment;
        EXPECT_FALSE(LiquidGlass::glass(F::dock, false));
    }
    m_runtime.setGlassType(platform::GlassTypeLayout{128, 8});
    m_runtime.removeSymbol("Glass.init(explicit:)");
    LiquidGlass::install(&m_runtime);
    EXPECT_TRUE(LiquidGlass::availableFlavors().empty());
}

struct NearestCase {
    const char* name;
    std::vector<F> resolving;
    F requested;
    F expected;
};

class LiquidGlassNearest : public LiquidGlassTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(LiquidGlassNearest, a_missing_flavour_goes_to_the_nearest_rank_the_earlier_on_a_tie) {
    installVariants(GetParam().resolving);
    const int index = LiquidGlass::indexOfNearestAvailable(GetParam().requested);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, int(LiquidGlass::availableFlavors().size()));
    EXPECT_EQ(LiquidGlass::availableFlavors()[std::size_t(index)], GetParam().expected);
    // The glass itself has to follow the same fallback as the index, or the look would differ from
    // the flavour shown as chosen.
    EXPECT_EQ(LiquidGlass::glass(GetParam().requested, false)->fill, fillOf(GetParam().expected));
}

// Monogram comes first in the table and dock fifth, with regular after dock, so monogram falls to
// dock. clearGlass and controlCenter are equally far from dock, and the earlier one, clearGlass,
// wins. inspector has no row but still ranks beside regular, which puts sidebar nearer to it than
// menu.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiquidGlassNearest,
    ::testing::Values(NearestCase{"MonogramToDock", {F::dock, F::regular}, F::monogram, F::dock},
                      NearestCase{"WidgetsToDock", {F::dock, F::regular}, F::widgets, F::dock},
                      NearestCase{"SidebarToRegular", {F::dock, F::regular}, F::sidebar, F::regular},
                      NearestCase{"TieGoesToTheEarlier", {F::clearGlass, F::controlCenter}, F::dock, F::clearGlass},
                      NearestCase{
                          "PresentIsItself", {F::clearGlass, F::controlCenter}, F::controlCenter, F::controlCenter},
                      NearestCase{"InspectorIsRegularsNeighbour", {F::sidebar, F::menu}, F::inspector, F::sidebar}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiquidGlassTest, legacy_only_offers_the_resolving_legacy_flavours_and_the_experimental_material) {
    m_runtime.installLegacyRuntime();
    for (F flavor : {F::regular, F::dock, F::inspector})
        m_runtime.addSymbol(legacySymbol(flavor));
    m_runtime.addSymbol("Material._experimentalGlass");
    LiquidGlass::install(&m_runtime);

    // The legacy family has its own order, with regular ahead of dock; experimental comes last and
    // depends on a symbol of its own.
    EXPECT_EQ(LiquidGlass::availableFlavors(), (std::vector<F>{F::regular, F::dock, F::inspector, F::experimental}));
    // Flavours without a resolving symbol go to a neighbour, while inspector, which maps to
    // regular in the newer family, is offered here and stays itself.
    EXPECT_EQ(LiquidGlass::normalizedFlavor(F::monogram), F::regular);
    EXPECT_EQ(LiquidGlass::normalizedFlavor(F::menu), F::regular);
    EXPECT_EQ(LiquidGlass::normalizedFlavor(F::inspector), F::inspector);
    EXPECT_FALSE(LiquidGlass::glass(F::dock, false));

    const auto dock = LiquidGlass::legacyMaterial(F::dock);
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->fill, SimGlassVariants()
                              .makeLegacyMaterial([] {
                                  platform::LegacyGlassVariantStorage s;
                                  s.storage[0] = SimGlassVariants::valueTag(legacySymbol(F::dock));
                                  return s;
                              }())
                              .fill);
    EXPECT_EQ(LiquidGlass::legacyMaterial(F::experimental)->fill, SimGlassVariants().experimentalMaterial().fill);
    // Not cached: every call reads the variant again, and one that stopped resolving answers none.
    EXPECT_EQ(m_runtime.getterCalls(legacySymbol(F::dock)), 1);
    LiquidGlass::legacyMaterial(F::dock);
    EXPECT_EQ(m_runtime.getterCalls(legacySymbol(F::dock)), 2);
    m_runtime.removeSymbol(legacySymbol(F::dock));
    EXPECT_FALSE(LiquidGlass::legacyMaterial(F::dock));
}

TEST_F(LiquidGlassTest, glass_is_built_once_per_flavour_and_appearance_with_the_active_option_forced) {
    installAllVariants();
    ASSERT_TRUE(LiquidGlass::supportsRefraction());
    const std::string symbol = variantSymbol(F::controlCenter);
    const int sampleCalls = m_runtime.getterCalls(symbol); // the offsets probe may have sampled another row
    const auto active = LiquidGlass::glass(F::controlCenter, true);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->rim.alpha(), 255);
    LiquidGlass::glass(F::controlCenter, true);
    // Two calls for active glass cost one read of the variant; the second is answered from the
    // cache.
    EXPECT_EQ(m_runtime.getterCalls(symbol), sampleCalls + 1);
    const auto plain = LiquidGlass::glass(F::controlCenter, false);
    EXPECT_EQ(plain->rim.alpha(), 128);
    EXPECT_EQ(m_runtime.getterCalls(symbol), sampleCalls + 2);
}

TEST_F(LiquidGlassTest, without_a_single_bit_option_active_glass_comes_back_plain_and_is_cached_as_asked) {
    m_runtime.installPrivateGlassRuntime();
    m_runtime.addSymbol(variantSymbol(F::dock));
    // 0b1010 has two bits set, and an option has to be exactly one bit, so it is turned down.
    m_runtime.setOptionRawValue("_Glass.VariantOptions.forceActiveAppearance", 0b1010);
    LiquidGlass::install(&m_runtime);
    EXPECT_FALSE(LiquidGlass::forceActiveAppearanceOption());
    EXPECT_FALSE(LiquidGlass::supportsRefraction());
    EXPECT_EQ(LiquidGlass::glass(F::dock, true)->rim.alpha(), 128);
    LiquidGlass::glass(F::dock, true);
    // One read in all: the plain result is kept under the active request, so the second request
    // finds it.
    EXPECT_EQ(m_runtime.getterCalls(variantSymbol(F::dock)), 1);
}

TEST_F(LiquidGlassTest, focus_border_glass_needs_its_symbol) {
    installVariants({F::dock});
    EXPECT_FALSE(LiquidGlass::focusBorderGlass(false));
    m_runtime.addSymbol("_Glass.focusBorder");
    LiquidGlass::install(&m_runtime);
    const auto active = LiquidGlass::focusBorderGlass(true);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->rim.alpha(), 255);
    EXPECT_EQ(LiquidGlass::focusBorderGlass(false)->rim.alpha(), 128);
    LiquidGlass::focusBorderGlass(true);
    EXPECT_EQ(m_runtime.getterCalls("_Glass.focusBorder"), 2);
}

struct LocateCase {
    const char* name;
    // The name of the first property, then the parts that make it up in order, each with size and
    // alignment, then its total size.
    platform::ReflectedGlass reflected;
    std::optional<LiquidGlass::VariantOptionOffsets> expected;
};

class LiquidGlassLocate : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LiquidGlassLocate, option_words_are_found_only_in_a_complete_in_range_layout) {
    EXPECT_EQ(LiquidGlass::locateVariantOptions(GetParam().reflected), GetParam().expected);
}

using P = platform::ReflectedProperty;
// Offsets add up the sizes, each rounded up to the part's alignment. In RoundsUpToAlignment flag
// ends at 1, so addedOptions starts at 8 and removedOptions at 16, ending at the stated 24.
// SizeDisagrees ends at 16 but states 24. RemovedMissing adds up to 12 as stated, so only the
// 4-byte width of removedOptions rules it out. BeyondTheStorage also adds up, but removedOptions
// covers bytes 128 to 136, past the end of the storage.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LiquidGlassLocate,
    ::testing::Values(
        LocateCase{"Plain",
                   {"variant", {P{"kind", 8, 8}, P{"addedOptions", 8, 8}, P{"removedOptions", 8, 8}}, 24},
                   LiquidGlass::VariantOptionOffsets{8, 16}},
        LocateCase{"RoundsUpToAlignment",
                   {"variant", {P{"flag", 1, 1}, P{"addedOptions", 8, 8}, P{"removedOptions", 8, 8}}, 24},
                   LiquidGlass::VariantOptionOffsets{8, 16}},
        LocateCase{"FirstPropertyNotVariant",
                   {"style", {P{"addedOptions", 8, 8}, P{"removedOptions", 8, 8}}, 16},
                   std::nullopt},
        LocateCase{
            "SizeDisagrees", {"variant", {P{"addedOptions", 8, 8}, P{"removedOptions", 8, 8}}, 24}, std::nullopt},
        LocateCase{
            "RemovedMissing", {"variant", {P{"addedOptions", 8, 8}, P{"removedOptions", 4, 4}}, 12}, std::nullopt},
        LocateCase{"BeyondTheStorage",
                   {"variant", {P{"pad", 120, 8}, P{"addedOptions", 8, 8}, P{"removedOptions", 8, 8}}, 136},
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiquidGlassTest, a_layout_that_cannot_be_reflected_turns_refraction_off) {
    installVariants({F::dock});
    m_runtime.setReflection(std::nullopt);
    LiquidGlass::install(&m_runtime);
    EXPECT_FALSE(LiquidGlass::supportsRefraction());
    // Active glass is still handed out; only refraction is reported as missing.
    EXPECT_TRUE(LiquidGlass::glass(F::dock, true));
}

} // namespace
