/*
 * Answers each glass query of the interface with an empty result; it keeps no state and touches no
 * X connection, so its methods can be called in any order.
 */
#pragma once

#include "platform/GlassVariants.h"

namespace platform::x11 {

// X11 desktops have no private glass runtime: nothing resolves and nothing is ever built.
class X11GlassVariants final : public GlassVariants {
public:
    std::optional<GlassTypeLayout> glassType() const override { return std::nullopt; }
    std::optional<GlassTypeLayout> legacyVariantType() const override { return std::nullopt; }
    bool resolves(std::string_view) const override { return false; }
    // Both readers return without writing to the storage passed in, which afterwards holds
    // whatever the caller had put there.
    void readGlassVariant(std::string_view, PrivateGlassStorage&) const override {}
    void readLegacyVariant(std::string_view, LegacyGlassVariantStorage&) const override {}
    std::optional<std::uint64_t> optionRawValue(std::string_view) const override { return std::nullopt; }
    std::optional<ReflectedGlass> reflect(const PrivateGlassStorage&) const override { return std::nullopt; }
    std::optional<std::uint64_t> readInteger(const PrivateGlassStorage&,
                                             const std::vector<std::string>&) const override {
        return std::nullopt;
    }
    // Value-initialised looks, not nullopt: the caller gets an object from these three whatever it
    // passes in.
    GlassLook makeGlass(const PrivateGlassStorage&) const override { return {}; }
    GlassLook makeLegacyMaterial(const LegacyGlassVariantStorage&) const override { return {}; }
    GlassLook experimentalMaterial() const override { return {}; }
};

} // namespace platform::x11
