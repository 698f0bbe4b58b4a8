/*
 * Merges newly encoded elements with the stored ones they are about to replace. Both merges
 * compare stored forms, not decoded values: `reread` gives the form a stored element would have if
 * written now, and its empty result marks an element to carry over. Arrays pair elements by text,
 * dictionaries by key.
 */
#include "settings/store/StoredElementKeeper.h"

#include <QHash>

#include <utility>
#include <vector>

namespace quayline {

using platform::PlistValue;

PlistValue::Array StoredElementKeeper::array(PlistValue::Array written, const PlistValue& previous,
                                             const Reread& reread) {
    const PlistValue::Array* stored = previous.array();
    if (!stored) {
        written.insert(written.begin(), previous);
        return written;
    }
    // Record elements are JSON texts: those written as they are stored need no second look, which spares rereading
    // thousands of them at every write.
    QHash<QString, std::vector<std::size_t>> unmatched;
    // Indices are grouped by text so that duplicates count: each written element can be claimed by
    // one stored element only.
    for (std::size_t i = 0; i < written.size(); ++i)
        if (const auto text = written[i].toString()) unmatched[*text].push_back(i);
    const auto match = [&](const PlistValue& form) -> std::optional<std::size_t> {
        const auto text = form.toString();
        if (!text) return std::nullopt;
        const auto found = unmatched.find(*text);
        if (found == unmatched.end() || found->empty()) return std::nullopt;
        const std::size_t index = found->back();
        found->pop_back();
        return index;
    };

    std::vector<Unread<PlistValue>> unread;
    std::vector<std::pair<std::size_t, PlistValue>> otherForms; // read, but stored in another form than written
    std::size_t readable = 0;
    for (std::size_t i = 0; i < stored->size(); ++i) {
        const PlistValue& element = (*stored)[i];
        if (match(element)) {
            ++readable;
            continue;
        }
        std::optional<PlistValue> form = reread(element);
        if (!form) {
            // With [A, bad, B] stored, bad is recorded with 1; writing [B, C] then gives [B, bad,
            // C].
            unread.push_back({readable, element});
            continue;
        }
        ++readable;
        // Held back until the exact matches are done, or it could claim a written element that a
        // later stored text equals exactly.
        otherForms.emplace_back(i, std::move(*form));
    }
    for (const auto& [index, form] : otherForms)
        if (const auto unchanged = match(form)) written[*unchanged] = (*stored)[index];
    // Must come last: the indices used above refer to `written` before anything is inserted.
    return withUnread(std::move(written), unread);
}

PlistValue::Dictionary StoredElementKeeper::dictionary(PlistValue::Dictionary written, const PlistValue& previous,
                                                       const Reread& reread) {
    const PlistValue::Dictionary* stored = previous.dictionary();
    if (!stored) return written;
    for (const auto& [key, element] : *stored) {
        const auto found = written.find(key);
        if (found == written.end()) {
            // A member that reads and is not written was taken out.
            if (!reread(element)) written.emplace(key, element);
            continue;
        }
        if (found->second == element) continue;
        // A member whose value changed rereads to a different form, so the new one stands.
        if (const auto form = reread(element); form && *form == found->second) found->second = element;
    }
    return written;
}

} // namespace quayline
