#pragma once

#include "paneforge/tracking/CapturedWindow.h"

#include <QSet>

namespace paneforge {

// The difference between two states of one pid's windows.
struct ChangeReport {
    WindowSet added;             // records of the new state whose id the old state lacked
    QSet<std::uint32_t> removed; // ids of the old state missing from the new one
    WindowSet modified;          // records whose title, flags or bounds changed

    bool hasChanges() const { return !added.isEmpty() || !removed.isEmpty() || !modified.isEmpty(); }

    static const ChangeReport& empty();
    static ChangeReport between(const WindowSet& oldSet, const WindowSet& newSet);
};

} // namespace paneforge
