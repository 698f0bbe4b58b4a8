#pragma once

#include "platform/GlassVariants.h"
#include "settings/store/DockLiquidGlassFlavor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The only way to the desktop's private glass variants. Every name is looked up at run time through the
// installed runtime, nothing is used before it has been found and checked, and every answer can be
// none, so that each caller falls back to a public material. Main thread only; all probes run once
// and the caches only grow.
namespace quayline::LiquidGlass {

// How a glass, a legacy glass material or the experimental material is painted.
using Glass = platform::GlassLook;

struct Variant {
    DockLiquidGlassFlavor flavor;
    const char* symbol;
};

// From the clearest to the most frosted look; a flavour's rank is its row number (from 1).
const std::array<Variant, 17>& variants();
// The older private material family.
const std::array<Variant, 9>& legacyVariants();

struct GlassKey {
    DockLiquidGlassFlavor flavor{};
    bool activeAppearance = false;
    bool operator==(const GlassKey&) const = default;
};

struct VariantOptionOffsets {
    std::size_t addedOptions = 0;
    std::size_t removedOptions = 0;
    bool operator==(const VariantOptionOffsets&) const = default;
};

// The runtime to look names up in, kept for the life of the process; nothing installed means that no
// name resolves. Installing (again) forgets every probe and cache.
void install(const platform::GlassVariants* runtime);

bool isPrivateGlassAvailable();
bool isLegacyGlassAvailable();
const std::vector<DockLiquidGlassFlavor>& availableVariantFlavors();
const std::vector<DockLiquidGlassFlavor>& availableLegacyFlavors();
// The variant list when it is not empty, else the legacy list; empty when neither family is present.
const std::vector<DockLiquidGlassFlavor>& availableFlavors();

DockLiquidGlassFlavor normalizedFlavor(DockLiquidGlassFlavor flavor);
// May lie outside availableFlavors(): callers check it against the list they hold.
int indexOfNearestAvailable(DockLiquidGlassFlavor flavor);

// The raw value of the force-active option when it is a single bit.
std::optional<std::uint64_t> forceActiveAppearanceOption();
// Where the added and removed option words sit in a glass value, when they can be found and validated.
std::optional<VariantOptionOffsets> locateVariantOptions(const platform::ReflectedGlass& reflected);
std::optional<VariantOptionOffsets> variantOptionOffsets();
bool supportsRefraction();

std::optional<Glass> glass(DockLiquidGlassFlavor flavor, bool activeAppearance);
std::optional<Glass> focusBorderGlass(bool activeAppearance);
// Only ever answers on systems without the newer variants; never cached.
std::optional<Glass> legacyMaterial(DockLiquidGlassFlavor flavor);

} // namespace quayline::LiquidGlass
