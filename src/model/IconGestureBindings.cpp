#include "model/IconGestureBindings.h"

namespace quayline {
namespace {

using Actions = OptionEnumeration<IconGestureAction>;

bool readAction(const QJsonObject& object, const char* key, bool required, IconGestureAction& action, QString* error) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        if (!required) return true;
        if (error) *error = QStringLiteral("Key not found: %1").arg(QLatin1String(key));
        return false;
    }
    const std::optional<IconGestureAction> read =
        value.isString() ? Actions::fromRawValue(value.toString()) : std::nullopt;
    if (!read) {
        if (error) *error = QStringLiteral("Data corrupted: %1 is not a gesture action").arg(QLatin1String(key));
        return false;
    }
    action = *read;
    return true;
}

} // namespace

bool IconGestureBindings::hasPinchAction() const {
    return pinchIn != IconGestureAction::none || pinchOut != IconGestureAction::none;
}

QJsonObject IconGestureBindings::toJson() const {
    return QJsonObject{{QStringLiteral("pinchIn"), Actions::rawValue(pinchIn)},
                       {QStringLiteral("pinchOut"), Actions::rawValue(pinchOut)},
                       {QStringLiteral("swipeToward"), Actions::rawValue(swipeToward)}};
}

std::optional<IconGestureBindings> IconGestureBindings::fromJson(const QJsonObject& object, QString* error) {
    IconGestureBindings bindings;
    if (!readAction(object, "pinchIn", true, bindings.pinchIn, error) ||
        !readAction(object, "pinchOut", true, bindings.pinchOut, error) ||
        !readAction(object, "swipeToward", false, bindings.swipeToward, error))
        return std::nullopt;
    return bindings;
}

size_t qHash(const IconGestureBindings& bindings, size_t seed) noexcept {
    return qHashMulti(seed, int(bindings.pinchIn), int(bindings.pinchOut), int(bindings.swipeToward));
}

} // namespace quayline
