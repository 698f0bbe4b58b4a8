#pragma once

#include <QString>

#include <functional>

namespace quayline {

// Asking whether to remove an item runs a modal loop, in which a second click can ask again and the dock can
// rebuild, or close, the panel that asked (another program changing the profile, the first answer removing the
// item). One confirmation per item is open at a time; the caller keeps what it needs after the answer in copies
// and touches its panel only while a guard says it is still there.
namespace RemovalConfirmation {

// Runs `ask` unless a confirmation for `itemId` is already open; true only when `ask` said yes.
bool askOnce(const QString& itemId, const std::function<bool()>& ask);

// Whether a confirmation for `itemId` is open now.
bool isOpen(const QString& itemId);

} // namespace RemovalConfirmation

} // namespace quayline
