#pragma once

#include "settings/store/IconGestureAction.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace quayline {

// The actions bound to the trackpad gestures made over a running app's dock icon.
struct IconGestureBindings {
    IconGestureAction pinchIn = IconGestureAction::none;
    IconGestureAction pinchOut = IconGestureAction::none;
    // The app icon cell handles the swipe itself.
    IconGestureAction swipeToward = IconGestureAction::none;

    // The icon registers with the pinch monitor only when this holds.
    bool hasPinchAction() const;

    // All three keys are written. Reading needs "pinchIn" and "pinchOut" with known raw values;
    // "swipeToward" may be absent (none) but not unknown.
    QJsonObject toJson() const;
    static std::optional<IconGestureBindings> fromJson(const QJsonObject& object, QString* error = nullptr);

    bool operator==(const IconGestureBindings&) const = default;
};

size_t qHash(const IconGestureBindings& bindings, size_t seed = 0) noexcept;

} // namespace quayline
