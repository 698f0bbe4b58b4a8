#pragma once

#include "model/DockItem.h"

#include <vector>

namespace quayline {

// The insertion preview of one dock bar: nothing, the items that would be inserted before the resolved
// pinned cell at `index` (the cell count meaning after the last one), or a drop from outside that has just
// been performed, after which previews stay off until the next drag enters.
class ProfileEditDropState {
public:
    enum class Kind { inactive, preview, committed };

    static ProfileEditDropState inactive() { return {}; }
    static ProfileEditDropState committed() {
        ProfileEditDropState state;
        state.m_kind = Kind::committed;
        return state;
    }
    static ProfileEditDropState preview(int index, std::vector<DockItem> items) {
        ProfileEditDropState state;
        state.m_kind = Kind::preview;
        state.m_index = index;
        state.m_items = std::move(items);
        return state;
    }

    Kind kind() const { return m_kind; }
    bool isPreview() const { return m_kind == Kind::preview; }
    bool isCommitted() const { return m_kind == Kind::committed; }
    // Meaningful only for a preview.
    int index() const { return m_index; }
    const std::vector<DockItem>& items() const { return m_items; }

    // Becomes a preview of the index and items unless it is exactly that already; the haptic plays when the
    // flag is set and the previous state was no preview or previewed another index. Answers whether it changed.
    bool setPreview(int index, std::vector<DockItem> items, bool haptic);
    // A preview becomes inactive; inactive and committed stay. Answers whether it changed.
    bool clearPreview();

    bool operator==(const ProfileEditDropState&) const = default;

private:
    Kind m_kind = Kind::inactive;
    int m_index = 0;
    std::vector<DockItem> m_items;
};

} // namespace quayline
