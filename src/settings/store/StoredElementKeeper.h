#pragma once

#include "platform/PlistValue.h"

#include <functional>
#include <optional>

namespace quayline {

// Writes a list or dictionary that is read element by element over what the preferences hold, so that a write never
// loses what a read left out: an element that does not read stays, in its place among the others (a dictionary's
// under its key), and one that reads as the very value written keeps its stored form, so that a file written by hand
// or by another version keeps its text until that element is changed. A stored value that is no array at all stays as
// the first element of the array written.
class StoredElementKeeper {
public:
    // The stored form of what an element reads as; nothing when it does not read.
    using Reread = std::function<std::optional<platform::PlistValue>(const platform::PlistValue&)>;

    static platform::PlistValue::Array array(platform::PlistValue::Array written, const platform::PlistValue& previous,
                                             const Reread& reread);
    // A stored value that is no dictionary is replaced.
    static platform::PlistValue::Dictionary dictionary(platform::PlistValue::Dictionary written,
                                                       const platform::PlistValue& previous, const Reread& reread);
};

} // namespace quayline
