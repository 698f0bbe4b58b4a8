#pragma once

#include <optional>

namespace quayline {

// A value that several views of a tree may publish under one tag; where several publish, the first present
// value wins. `Tag::Value` names the published type.
template <class Tag> struct AnchorPref {
    using Value = typename Tag::Value;

    static std::optional<Value> defaultValue() { return std::nullopt; }
    static void reduce(std::optional<Value>& value, const std::optional<Value>& next) {
        if (!value) value = next;
    }
};

} // namespace quayline
