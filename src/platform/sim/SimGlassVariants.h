#pragma once

#include "platform/GlassVariants.h"

#include <map>
#include <set>

namespace platform::sim {

// A scripted private glass runtime; empty (nothing resolves) until a test fills it. Getters write a
// value that names their symbol in word 0; reflection and integer reads follow the scripted layout.
class SimGlassVariants final : public GlassVariants {
public:
    void setGlassType(std::optional<GlassTypeLayout> layout) { m_glassType = layout; }
    void setLegacyVariantType(std::optional<GlassTypeLayout> layout) { m_legacyType = layout; }
    void addSymbol(const std::string& symbol) { m_symbols.insert(symbol); }
    void removeSymbol(const std::string& symbol) { m_symbols.erase(symbol); }
    void setOptionRawValue(const std::string& symbol, std::uint64_t value) { m_options[symbol] = value; }
    // Nothing means the runtime cannot reflect a glass value.
    void setReflection(std::optional<ReflectedGlass> reflection) { m_reflection = std::move(reflection); }
    // A runtime with the private glass type, its initialiser, a plausible variant layout and the
    // force-active option, but no variant symbols.
    void installPrivateGlassRuntime();
    void installLegacyRuntime();

    int getterCalls(const std::string& symbol) const;
    // The word 0 that the getter of a symbol writes.
    static std::uint64_t valueTag(std::string_view symbol);

    std::optional<GlassTypeLayout> glassType() const override { return m_glassType; }
    std::optional<GlassTypeLayout> legacyVariantType() const override { return m_legacyType; }
    bool resolves(std::string_view symbol) const override;
    void readGlassVariant(std::string_view symbol, PrivateGlassStorage& storage) const override;
    void readLegacyVariant(std::string_view symbol, LegacyGlassVariantStorage& storage) const override;
    std::optional<std::uint64_t> optionRawValue(std::string_view symbol) const override;
    std::optional<ReflectedGlass> reflect(const PrivateGlassStorage& value) const override;
    std::optional<std::uint64_t> readInteger(const PrivateGlassStorage& value,
                                             const std::vector<std::string>& path) const override;
    // Word 0 becomes the fill's rgb; the rim is opaque white when word 1 (added options in the default
    // layout) holds the force-active bit, else half-transparent.
    GlassLook makeGlass(const PrivateGlassStorage& value) const override;
    GlassLook makeLegacyMaterial(const LegacyGlassVariantStorage& value) const override;
    GlassLook experimentalMaterial() const override;

private:
    std::optional<std::size_t> offsetOf(const std::string& label) const;

    std::optional<GlassTypeLayout> m_glassType;
    std::optional<GlassTypeLayout> m_legacyType;
    std::set<std::string, std::less<>> m_symbols;
    std::map<std::string, std::uint64_t, std::less<>> m_options;
    std::optional<ReflectedGlass> m_reflection;
    mutable std::map<std::string, int, std::less<>> m_getterCalls;
};

} // namespace platform::sim
