/*
 * Picks a glass flavour that the installed runtime can supply and builds the effect from it. A
 * request is normalized, matched to the nearest available flavour, and then read from the runtime
 * into a storage buffer from which the glass or material is made. Legacy flavours come into play
 * only when no private variant resolves. Lookups are remembered in one shared state that install()
 * resets, so it has to run before the other calls can find anything.
 */
#include "kit/LiquidGlass.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace quayline::LiquidGlass {

namespace {

using F = DockLiquidGlassFlavor;

constexpr const char* glassInitializerSymbol = "Glass.init(explicit:)";
constexpr const char* legacyMaterialSymbol = "Material._glassy";
constexpr const char* experimentalMaterialSymbol = "Material._experimentalGlass";
constexpr const char* forceActiveOptionSymbol = "_Glass.VariantOptions.forceActiveAppearance";
constexpr const char* focusBorderSymbol = "_Glass.focusBorder";

constexpr std::size_t glassStorageBytes = sizeof(platform::PrivateGlassStorage::storage);
constexpr std::size_t legacyStorageBytes = sizeof(platform::LegacyGlassVariantStorage::storage);

// The separate flag lets a negative answer, such as false, an empty list or no value, be
// remembered like any other.
template <class T> struct Once {
    bool computed = false;
    T value{};
};

// Holds the current runtime together with all that was learned from it, so both can be replaced in
// one go. There is no locking: calls have to come from one thread at a time.
struct State {
    // Borrowed, never deleted here; it has to outlive its use through this state.
    const platform::GlassVariants* runtime = nullptr;
    Once<bool> privateAvailable;
    Once<bool> legacyAvailable;
    Once<std::vector<F>> variantFlavors;
    Once<std::vector<F>> legacyFlavors;
    Once<std::optional<std::uint64_t>> forceActiveOption;
    Once<std::optional<VariantOptionOffsets>> optionOffsets;
    Once<bool> focusBorderResolves;
    // Keyed by the flavour's ordinal and whether the active appearance was asked for.
    std::map<std::pair<int, bool>, Glass> glassCache;
    std::map<bool, Glass> focusBorderCache;
};

State& state() {
    static State instance;
    return instance;
}

// Runs `compute` on the first request and returns a reference into the shared state. The flag is
// set only after `compute` returns, so a computation may ask for other items but must not ask for
// its own, which would recurse without end.
template <class T, class Compute> const T& once(Once<T>& item, Compute compute) {
    if (!item.computed) {
        item.value = compute();
        item.computed = true;
    }
    return item.value;
}

bool resolves(const char* symbol) {
    return state().runtime && state().runtime->resolves(symbol);
}

// The callers pass their storage buffer's size as the maximum, so a type too large for the buffer
// it would be read into counts as unavailable. An unknown layout fails too.
bool fits(const std::optional<platform::GlassTypeLayout>& layout, std::size_t minimum, std::size_t maximum) {
    return layout && layout->size >= minimum && layout->size <= maximum && layout->alignment <= 8;
}

// The 1-based place in variants(), used as a position on a scale of likeness: dock is 5, regular
// is 10. Flavours without a row there, inspector and experimental among them, have no rank.
std::optional<int> rankOf(F flavor) {
    const auto& rows = variants();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].flavor == flavor) return int(i) + 1;
    return std::nullopt;
}

const Variant* variantRow(F flavor) {
    for (const Variant& row : variants())
        if (row.flavor == flavor) return &row;
    return nullptr;
}

const Variant* legacyRow(F flavor) {
    for (const Variant& row : legacyVariants())
        if (row.flavor == flavor) return &row;
    return nullptr;
}

bool contains(const std::vector<F>& list, F flavor) {
    return std::find(list.begin(), list.end(), flavor) != list.end();
}

// Copies bytes instead of casting the pointer, so the offset needs no particular alignment. The
// caller must ensure that offset + 8 stays within the storage, as locateVariantOptions does.
std::uint64_t wordAt(const platform::PrivateGlassStorage& value, std::size_t offset) {
    std::uint64_t word = 0;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(value.storage.data()) + offset, sizeof word);
    return word;
}

void setWordAt(platform::PrivateGlassStorage& value, std::size_t offset, std::uint64_t word) {
    std::memcpy(reinterpret_cast<unsigned char*>(value.storage.data()) + offset, &word, sizeof word);
}

// Works on its own copy and leaves the other bits alone. With option 4, added options 1 become 5
// and removed options 6 become 2, so the option is not added and removed at once.
platform::PrivateGlassStorage withOption(platform::PrivateGlassStorage value, const VariantOptionOffsets& offsets,
                                         std::uint64_t option) {
    setWordAt(value, offsets.addedOptions, wordAt(value, offsets.addedOptions) | option);
    setWordAt(value, offsets.removedOptions, wordAt(value, offsets.removedOptions) & ~option);
    return value;
}

// Step 9: the storage keeps its bytes unless both the option and its offsets are known.
platform::PrivateGlassStorage forcingActiveAppearance(const platform::PrivateGlassStorage& value) {
    const auto option = forceActiveAppearanceOption();
    const auto offsets = variantOptionOffsets();
    if (!option || !offsets) return value;
    return withOption(value, *offsets, *option);
}

// Finds where the option words lie by reflecting on one sample variant, then tests the result
// before anyone relies on it. Any failed step yields no offsets, and forcingActiveAppearance then
// leaves storages as they are.
std::optional<VariantOptionOffsets> computeOptionOffsets() {
    const platform::GlassVariants* runtime = state().runtime;
    const auto option = forceActiveAppearanceOption();
    if (!runtime || !isPrivateGlassAvailable() || !option) return std::nullopt;
    const Variant* sampleRow = nullptr;
    // The first variant that resolves serves as the sample; its offsets are then used for the
    // other variants and the focus border.
    for (const Variant& row : variants())
        if (runtime->resolves(row.symbol)) {
            sampleRow = &row;
            break;
        }
    if (!sampleRow) return std::nullopt;
    platform::PrivateGlassStorage sample;
    runtime->readGlassVariant(sampleRow->symbol, sample);
    const auto reflected = runtime->reflect(sample);
    if (!reflected) return std::nullopt;
    const auto offsets = locateVariantOptions(*reflected);
    if (!offsets) return std::nullopt;
    const platform::PrivateGlassStorage copy = withOption(sample, *offsets, *option);
    const auto added = runtime->readInteger(copy, {"variant", "addedOptions", "rawValue"});
    const auto removed = runtime->readInteger(copy, {"variant", "removedOptions", "rawValue"});
    // The runtime reads the changed copy back by property name. If the option does not show up
    // among the added ones, or still shows among the removed ones, the computed offsets missed
    // their words.
    if (!added || !removed || (*added & *option) == 0 || (*removed & *option) != 0) return std::nullopt;
    return offsets;
}

} // namespace

// The row order carries meaning: rankOf() takes its distances from it, so moving a row changes
// which flavour replaces an unavailable one.
const std::array<Variant, 17>& variants() {
    static const std::array<Variant, 17> rows{{
        {F::monogram, "_Glass.monogram"},
        {F::loupe, "_Glass.loupe"},
        {F::avPlayer, "_Glass.avplayer"},
        {F::clearGlass, "_Glass.clear"},
        {F::dock, "_Glass.dock"},
        {F::controlCenter, "_Glass.controlCenter"},
        {F::widgets, "_Glass.widgets"},
        {F::cartouchePopover, "_Glass.cartouchePopover"},
        {F::sidebar, "_Glass.sidebar"},
        {F::regular, "_Glass.regular"},
        {F::notificationCenter, "_Glass.notificationCenter"},
        {F::menu, "_Glass.menu"},
        {F::camera, "_Glass.camera"},
        {F::appIcons, "_Glass.appIcons"},
        {F::siriSnippet, "_Glass.siriSnippet"},
        {F::siri, "_Glass.siri"},
        {F::keyboard, "_Glass.keyboard"},
    }};
    return rows;
}

// This order sets the order of the legacy list, while distances between flavours still come from
// variants(). Inspector has a row only here.
const std::array<Variant, 9>& legacyVariants() {
    static const std::array<Variant, 9> rows{{
        {F::regular, "Material._GlassVariant.regular"},
        {F::dock, "Material._GlassVariant.dock"},
        {F::controlCenter, "Material._GlassVariant.controlCenter"},
        {F::notificationCenter, "Material._GlassVariant.notificationCenter"},
        {F::sidebar, "Material._GlassVariant.sidebar"},
        {F::widgets, "Material._GlassVariant.widgets"},
        {F::appIcons, "Material._GlassVariant.appIcons"},
        {F::avPlayer, "Material._GlassVariant.avplayer"},
        {F::inspector, "Material._GlassVariant.inspector"},
    }};
    return rows;
}

void install(const platform::GlassVariants* runtime) {
    // Everything cached belongs to the previous runtime, so the whole state is dropped before the
    // new pointer goes in. Null is accepted and makes every symbol count as unresolved.
    state() = State{};
    state().runtime = runtime;
}

bool isPrivateGlassAvailable() {
    return once(state().privateAvailable, [] {
        // The runtime is tested first because the layout query goes through its pointer.
        return state().runtime && fits(state().runtime->glassType(), 33, glassStorageBytes) &&
               resolves(glassInitializerSymbol);
    });
}

bool isLegacyGlassAvailable() {
    return once(state().legacyAvailable, [] {
        return state().runtime && fits(state().runtime->legacyVariantType(), 33, legacyStorageBytes) &&
               resolves(legacyMaterialSymbol);
    });
}

const std::vector<F>& availableVariantFlavors() {
    return once(state().variantFlavors, [] {
        std::vector<F> flavors;
        if (!isPrivateGlassAvailable()) return flavors;
        for (const Variant& row : variants())
            if (resolves(row.symbol)) flavors.push_back(row.flavor);
        return flavors;
    });
}

const std::vector<F>& availableLegacyFlavors() {
    return once(state().legacyFlavors, [] {
        std::vector<F> flavors;
        if (!isLegacyGlassAvailable()) return flavors;
        for (const Variant& row : legacyVariants())
            if (resolves(row.symbol)) flavors.push_back(row.flavor);
        // Appended after the table rows because it has no row of its own; legacyMaterial() builds
        // it by a separate call.
        if (resolves(experimentalMaterialSymbol)) flavors.push_back(F::experimental);
        return flavors;
    });
}

const std::vector<F>& availableFlavors() {
    // The two lists are never mixed, so an index from indexOfNearestAvailable() belongs to
    // whichever list is returned here.
    return availableVariantFlavors().empty() ? availableLegacyFlavors() : availableVariantFlavors();
}

F normalizedFlavor(F flavor) {
    const bool noVariants = availableVariantFlavors().empty();
    // Comes before the substitutions, so a flavour that the legacy list offers is used as it is.
    if (noVariants && contains(availableLegacyFlavors(), flavor)) return flavor;
    const int ordinal = int(flavor);
    // Compares ordinals and so depends on the declaration order of DockLiquidGlassFlavor;
    // inserting a value between monogram and menu brings it into this range.
    if (ordinal >= int(F::monogram) && ordinal <= int(F::menu)) return noVariants ? F::regular : flavor;
    // Inspector and experimental have no rank, so each is replaced by a flavour from variants()
    // that the nearest search can measure from.
    if (flavor == F::inspector) return F::regular;
    if (flavor == F::experimental) return F::clearGlass;
    return flavor;
}

// Takes an exact match first, then the smallest difference in rank. If dock, regular and siri are
// available (5, 10 and 16) and menu (12) is wanted, the distances are 7, 2 and 4, so the result is
// index 1.
int indexOfNearestAvailable(F flavor) {
    const F wanted = normalizedFlavor(flavor);
    const std::vector<F>& available = availableFlavors();
    const auto found = std::find(available.begin(), available.end(), wanted);
    if (found != available.end()) return int(found - available.begin());
    // With an empty list this 0 points at nothing, which is why callers check the index against
    // their list.
    if (available.empty()) return 0;
    const auto wantedRank = rankOf(wanted);
    std::optional<int> best;
    int bestDistance = 0;
    if (wantedRank)
        for (std::size_t i = 0; i < available.size(); ++i) {
            const auto rank = rankOf(available[i]);
            if (!rank) continue;
            const int distance = std::abs(*rank - *wantedRank);
            // The strict comparison lets the earlier entry win a tie: for widgets (7),
            // controlCenter (6) is kept over cartouchePopover (8).
            if (!best || distance < bestDistance) {
                best = int(i);
                bestDistance = distance;
            }
        }
    // Reached without a best match when the wanted flavour or all the available ones lack a rank;
    // the middle entry is taken, index 2 of 5.
    return best ? *best : int(available.size()) / 2;
}

std::optional<std::uint64_t> forceActiveAppearanceOption() {
    return once(state().forceActiveOption, []() -> std::optional<std::uint64_t> {
        if (!state().runtime || !resolves(forceActiveOptionSymbol)) return std::nullopt;
        const auto raw = state().runtime->optionRawValue(forceActiveOptionSymbol);
        // Exactly one bit must be set, as the later tests look for any overlap with the option and
        // would pass on part of a wider mask. A value of 8 is accepted, 0 and 12 are not.
        if (!raw || std::popcount(*raw) != 1) return std::nullopt;
        return raw;
    });
}

// Rebuilds the field offsets from the reflected sizes and alignments, placing each property at the
// next multiple of its alignment. After a 1-byte property, an 8-byte one aligned to 8 starts at (1
// + 7) / 8 * 8 = 8 and ends at 16.
std::optional<VariantOptionOffsets> locateVariantOptions(const platform::ReflectedGlass& reflected) {
    // The offsets are counted from the start of `variant`; they hold for the whole storage only if
    // it is the first property.
    if (reflected.firstPropertyLabel != "variant") return std::nullopt;
    std::optional<std::size_t> added;
    std::optional<std::size_t> removed;
    std::size_t end = 0;
    for (const platform::ReflectedProperty& property : reflected.variantProperties) {
        // An alignment reported as 0 is treated as 1 to avoid dividing by zero.
        const std::size_t alignment = std::max<std::size_t>(property.alignment, 1);
        const std::size_t offset = (end + alignment - 1) / alignment * alignment;
        if (!property.label.empty() && property.size == 8) {
            if (property.label == "addedOptions") added = offset;
            if (property.label == "removedOptions") removed = offset;
        }
        // Properties that are not wanted still move the end on, or those after them would be
        // misplaced.
        end = offset + property.size;
    }
    // A walk that does not end at the reported size did not reproduce the real layout, so none of
    // its offsets are used.
    if (end != reflected.variantSize || !added || !removed) return std::nullopt;
    // Both words must lie inside the 128 bytes of the storage.
    if (std::max(*added, *removed) > glassStorageBytes - 8) return std::nullopt;
    return VariantOptionOffsets{*added, *removed};
}

std::optional<VariantOptionOffsets> variantOptionOffsets() {
    return once(state().optionOffsets, computeOptionOffsets);
}

bool supportsRefraction() {
    return variantOptionOffsets().has_value();
}

std::optional<Glass> glass(F flavor, bool activeAppearance) {
    // With at least one variant available, availableFlavors() is this same list, so the index
    // below applies to it.
    if (!isPrivateGlassAvailable() || availableVariantFlavors().empty()) return std::nullopt;
    const std::vector<F>& available = availableVariantFlavors();
    const int index = indexOfNearestAvailable(flavor);
    if (index < 0 || index >= int(available.size())) return std::nullopt;
    const F chosen = available[std::size_t(index)];
    // Uses the chosen flavour, not the requested one, so requests that settle on the same variant
    // share an entry.
    const auto key = std::make_pair(int(chosen), activeAppearance);
    if (const auto cached = state().glassCache.find(key); cached != state().glassCache.end()) return cached->second;
    const Variant* row = variantRow(chosen);
    if (!row) return std::nullopt;
    platform::PrivateGlassStorage storage;
    state().runtime->readGlassVariant(row->symbol, storage);
    if (activeAppearance) storage = forcingActiveAppearance(storage);
    // Cached under the request, also when the option could not be applied.
    const Glass built = state().runtime->makeGlass(storage);
    state().glassCache.emplace(key, built);
    return built;
}

// Nothing stands in for a focus border that does not resolve. Each of the two appearances is built
// once and then served from its own cache entry until the next install().
std::optional<Glass> focusBorderGlass(bool activeAppearance) {
    if (const auto cached = state().focusBorderCache.find(activeAppearance); cached != state().focusBorderCache.end())
        return cached->second;
    const bool found = once(state().focusBorderResolves, [] { return resolves(focusBorderSymbol); });
    if (!isPrivateGlassAvailable() || !found) return std::nullopt;
    platform::PrivateGlassStorage storage;
    state().runtime->readGlassVariant(focusBorderSymbol, storage);
    if (activeAppearance) storage = forcingActiveAppearance(storage);
    const Glass built = state().runtime->makeGlass(storage);
    state().focusBorderCache.emplace(activeAppearance, built);
    return built;
}

std::optional<Glass> legacyMaterial(F flavor) {
    // Mirrors glass(): as soon as one private variant is available this returns nothing, so for
    // any flavour at most one of the two yields a result.
    if (!isLegacyGlassAvailable() || !availableVariantFlavors().empty()) return std::nullopt;
    const std::vector<F>& legacy = availableLegacyFlavors();
    if (legacy.empty()) return std::nullopt;
    const int index = indexOfNearestAvailable(flavor);
    if (index < 0 || index >= int(legacy.size())) return std::nullopt;
    const F chosen = legacy[std::size_t(index)];
    // Has to come before the row lookup, since experimental has no legacy row and would end there
    // without a result.
    if (chosen == F::experimental && resolves(experimentalMaterialSymbol))
        return state().runtime->experimentalMaterial();
    const Variant* row = legacyRow(chosen);
    if (!row || !resolves(row->symbol)) return std::nullopt;
    platform::LegacyGlassVariantStorage storage;
    state().runtime->readLegacyVariant(row->symbol, storage);
    // Not cached, unlike the glass above: each call reads the variant and makes the material anew.
    return state().runtime->makeLegacyMaterial(storage);
}

} // namespace quayline::LiquidGlass
