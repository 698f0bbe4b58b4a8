/*
 * Plays a glass runtime from tables of symbols and options and a reflected property list. The
 * getters stamp a hash of the symbol into word 0 of the storage, and the look builders turn that
 * word's low bytes into a colour, so a look depends on the symbol it came from. Property positions
 * are computed from the reflected sizes and alignments; integer reads and the force-active check
 * both rely on them, so a changed reflection moves what they read.
 */
#include "platform/sim/SimGlassVariants.h"

#include <QtGlobal>

namespace platform::sim {

namespace {

constexpr std::string_view forceActiveSymbol = "_Glass.VariantOptions.forceActiveAppearance";

// The low three bytes become red, green and blue: 0x030201 gives 1, 2, 3. Alpha is fixed at 160.
QColor colorOfTag(std::uint64_t tag) {
    return QColor(int(tag & 0xff), int((tag >> 8) & 0xff), int((tag >> 16) & 0xff), 160);
}

} // namespace

void SimGlassVariants::installPrivateGlassRuntime() {
    m_glassType = GlassTypeLayout{40, 8};
    m_symbols.insert("Glass.init(explicit:)");
    m_options[std::string(forceActiveSymbol)] = 1u << 3;
    m_symbols.insert(std::string(forceActiveSymbol));
    // offsetOf places these at 0, 8, 16 and 24, so the unlabelled last byte ends at 25.
    m_reflection =
        ReflectedGlass{"variant", {{"kind", 8, 8}, {"addedOptions", 8, 8}, {"removedOptions", 8, 8}, {"", 1, 1}}, 25};
}

void SimGlassVariants::installLegacyRuntime() {
    m_legacyType = GlassTypeLayout{48, 8};
    m_symbols.insert("Material._glassy");
}

int SimGlassVariants::getterCalls(const std::string& symbol) const {
    const auto found = m_getterCalls.find(symbol);
    return found == m_getterCalls.end() ? 0 : found->second;
}

std::uint64_t SimGlassVariants::valueTag(std::string_view symbol) {
    // FNV-1a: stable across runs, unlike std::hash.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : symbol)
        hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
    // Setting the lowest bit means a tag is never zero.
    return hash | 1;
}

bool SimGlassVariants::resolves(std::string_view symbol) const {
    return m_symbols.contains(symbol);
}

void SimGlassVariants::readGlassVariant(std::string_view symbol, PrivateGlassStorage& storage) const {
    ++m_getterCalls[std::string(symbol)];
    storage = {};
    storage.storage[0] = valueTag(symbol);
}

void SimGlassVariants::readLegacyVariant(std::string_view symbol, LegacyGlassVariantStorage& storage) const {
    ++m_getterCalls[std::string(symbol)];
    storage = {};
    storage.storage[0] = valueTag(symbol);
}

std::optional<std::uint64_t> SimGlassVariants::optionRawValue(std::string_view symbol) const {
    if (!resolves(symbol)) return std::nullopt;
    const auto found = m_options.find(symbol);
    // An option needs both entries: a value whose symbol was removed, or a symbol without a value,
    // yields nothing.
    if (found == m_options.end()) return std::nullopt;
    return found->second;
}

std::optional<ReflectedGlass> SimGlassVariants::reflect(const PrivateGlassStorage&) const {
    return m_reflection;
}

std::optional<std::size_t> SimGlassVariants::offsetOf(const std::string& label) const {
    if (!m_reflection) return std::nullopt;
    std::size_t end = 0;
    for (const ReflectedProperty& property : m_reflection->variantProperties) {
        const std::size_t align = std::max<std::size_t>(property.alignment, 1);
        // Rounds up to the next multiple of the alignment: an end of 9 with alignment 8 gives 16 /
        // 8 * 8 = 16. The minimum of 1 above prevents a division by zero.
        const std::size_t offset = (end + align - 1) / align * align;
        if (property.label == label) return offset;
        end = offset + property.size;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> SimGlassVariants::readInteger(const PrivateGlassStorage& value,
                                                           const std::vector<std::string>& path) const {
    // Only variant → <label> → rawValue exists in the scripted layout.
    if (!m_reflection || path.size() != 3 || path[0] != m_reflection->firstPropertyLabel || path[2] != "rawValue")
        return std::nullopt;
    const auto offset = offsetOf(path[1]);
    // Storage is read in whole eight-byte words: offset 16 is word 2, while offset 12 is refused.
    if (!offset || *offset % 8 != 0 || *offset / 8 >= value.storage.size()) return std::nullopt;
    return value.storage[*offset / 8];
}

GlassLook SimGlassVariants::makeGlass(const PrivateGlassStorage& value) const {
    const auto option = optionRawValue(forceActiveSymbol);
    const auto added = offsetOf("addedOptions");
    // A missing option, a missing property or an offset beyond the storage leaves the rim at alpha
    // 128.
    const bool active =
        option && added && *added / 8 < value.storage.size() && (value.storage[*added / 8] & *option) != 0;
    return GlassLook{colorOfTag(value.storage[0]), QColor(255, 255, 255, active ? 255 : 128)};
}

GlassLook SimGlassVariants::makeLegacyMaterial(const LegacyGlassVariantStorage& value) const {
    return GlassLook{colorOfTag(value.storage[0]), QColor()};
}

GlassLook SimGlassVariants::experimentalMaterial() const {
    return GlassLook{colorOfTag(valueTag("Material._experimentalGlass")), QColor()};
}

} // namespace platform::sim
