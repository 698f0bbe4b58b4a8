#pragma once

#include "platform/PlistValue.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

    // A stored element that did not read, as it was stored, and how many elements that read stood before it.
    template <class T> struct Unread {
        std::size_t readBefore = 0;
        T stored;
        bool operator==(const Unread&) const = default;
    };

    // `written` with each unread element back after as many written elements as stood before it when read (after
    // all of them when fewer are left), in the order they were read.
    template <class T> static std::vector<T> withUnread(std::vector<T> written, const std::vector<Unread<T>>& unread) {
        if (unread.empty()) return written;
        std::vector<T> result;
        result.reserve(written.size() + unread.size());
        std::size_t next = 0;
        for (const Unread<T>& element : unread) {
            for (const std::size_t upTo = std::min(element.readBefore, written.size()); next < upTo; ++next)
                result.push_back(std::move(written[next]));
            result.push_back(element.stored);
        }
        for (; next < written.size(); ++next)
            result.push_back(std::move(written[next]));
        return result;
    }
};

} // namespace quayline
