#pragma once

#include <QColor>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Raw room for one private glass value (16 words) and one legacy glass-variant value (18 words).
struct PrivateGlassStorage {
    std::array<std::uint64_t, 16> storage{};
    bool operator==(const PrivateGlassStorage&) const = default;
};
struct LegacyGlassVariantStorage {
    std::array<std::uint64_t, 18> storage{};
    bool operator==(const LegacyGlassVariantStorage&) const = default;
};

struct GlassTypeLayout {
    std::size_t size = 0;
    std::size_t alignment = 0;
};

// One stored property of a reflected value, in declaration order; an empty label means none.
struct ReflectedProperty {
    std::string label;
    std::size_t size = 0;
    std::size_t alignment = 0;
};

// A glass value seen through the runtime's reflection: the label of its first stored property and the
// stored properties of that property's value, with that value's type size.
struct ReflectedGlass {
    std::string firstPropertyLabel;
    std::vector<ReflectedProperty> variantProperties;
    std::size_t variantSize = 0;
};

// How a glass or material built by the desktop is painted: a fill and, for glass, a rim.
struct GlassLook {
    QColor fill;
    QColor rim;
    bool operator==(const GlassLook&) const = default;
};

// The desktop's private glass runtime, looked up by name. Nothing here exists on x11, where every
// query answers nothing; sim scripts which names resolve. A caller uses nothing that it has not found
// and checked first. Main thread.
class GlassVariants {
public:
    virtual ~GlassVariants() = default;

    // The private glass type and the legacy glass-variant type, when the runtime has them.
    virtual std::optional<GlassTypeLayout> glassType() const = 0;
    virtual std::optional<GlassTypeLayout> legacyVariantType() const = 0;
    virtual bool resolves(std::string_view symbol) const = 0;
    // Call the getter behind a resolved symbol, writing its value into the storage.
    virtual void readGlassVariant(std::string_view symbol, PrivateGlassStorage& storage) const = 0;
    virtual void readLegacyVariant(std::string_view symbol, LegacyGlassVariantStorage& storage) const = 0;
    // The raw value of a resolved option symbol.
    virtual std::optional<std::uint64_t> optionRawValue(std::string_view symbol) const = 0;
    virtual std::optional<ReflectedGlass> reflect(const PrivateGlassStorage& value) const = 0;
    // A descendant of the value, by labels from the top, read as an integer.
    virtual std::optional<std::uint64_t> readInteger(const PrivateGlassStorage& value,
                                                     const std::vector<std::string>& path) const = 0;
    // The public glass made from a private value; the legacy material made from a legacy variant; the
    // experimental material.
    virtual GlassLook makeGlass(const PrivateGlassStorage& value) const = 0;
    virtual GlassLook makeLegacyMaterial(const LegacyGlassVariantStorage& value) const = 0;
    virtual GlassLook experimentalMaterial() const = 0;

protected:
    GlassVariants() = default;
};

} // namespace platform
