#pragma once

#include <cstdint>
#include <initializer_list>

namespace paneforge {

// Options of a batch window capture, over one 32-bit raw value.
struct CaptureOptions {
    uint32_t rawValue = 0;

    static constexpr CaptureOptions unclippedShape() { return {0x800}; }
    static constexpr CaptureOptions nominalResolution() { return {0x200}; }
    static constexpr CaptureOptions bestResolution() { return {0x100}; }
    static constexpr CaptureOptions fullWindowSize() { return {0x80000}; }

    static constexpr CaptureOptions of(std::initializer_list<CaptureOptions> members) {
        CaptureOptions result;
        for (CaptureOptions member : members)
            result.rawValue |= member.rawValue;
        return result;
    }

    constexpr CaptureOptions unite(CaptureOptions other) const { return {rawValue | other.rawValue}; }
    constexpr CaptureOptions intersect(CaptureOptions other) const { return {rawValue & other.rawValue}; }
    constexpr bool contains(CaptureOptions member) const {
        return member.rawValue != 0 && (rawValue & member.rawValue) == member.rawValue;
    }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr void insert(CaptureOptions member) { rawValue |= member.rawValue; }
    constexpr void remove(CaptureOptions member) { rawValue &= ~member.rawValue; }

    constexpr bool operator==(const CaptureOptions&) const = default;
};

} // namespace paneforge
