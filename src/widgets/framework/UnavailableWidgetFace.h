#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"

namespace quayline {

// The face of a stack entry whose widget is neither built in nor loaded (a marketplace widget set aside, refused or
// gone): the puzzle piece and "Unavailable", so the tile is not left blank.
class UnavailableWidgetFace final : public BuiltInWidgetFace {
    Q_OBJECT

public:
    explicit UnavailableWidgetFace(bool isVertical)
        : m_isVertical(isVertical) {}

    static QString text();
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    bool m_isVertical;
};

} // namespace quayline
