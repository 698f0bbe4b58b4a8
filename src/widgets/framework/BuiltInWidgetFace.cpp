/*
 * Supplies a face's default answers: events are left to the tile, and no point has hover text of
 * its own.
 */
#include "widgets/framework/BuiltInWidgetFace.h"

namespace quayline {

BuiltInWidgetFace::BuiltInWidgetFace(QObject* parent)
    : QObject(parent) {}

BuiltInWidgetFace::~BuiltInWidgetFace() = default;

bool BuiltInWidgetFace::handleEvent(const BuiltInWidgetFaceEvent&) {
    return false;
}

std::optional<QString> BuiltInWidgetFace::tooltip(const QPointF&) const {
    return std::nullopt;
}

} // namespace quayline
