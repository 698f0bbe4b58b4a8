#pragma once

#include "kit/WidgetLayout.h"
#include "model/WidgetStackConfig.h"
#include "widgets/framework/BuiltInWidgetServices.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace quayline {

// What a module gets to draw or act for one placed widget.
struct BuiltInWidgetContext {
    QSizeF size; // the slot, less 6 points each way for a face that doesn't fill it
    bool isVertical = false;
    int span = 1;
    QString instanceId; // the module's id when the tile shows no instance
    WidgetOptionValues options;
    BuiltInWidgetServices services;

    WidgetLayout layout() const { return {size, isVertical}; }

    // A face that doesn't fill its slot is inset by this on every side.
    static constexpr double faceInset = 3;

    // A stack of `span` slots at icon size `iconSize`: n × s + 4 × (n − 1) along the dock and s across it,
    // scaled up to `dockIconSize` when the icon is smaller, so faces lay out at no less than the configured
    // size.
    static QSizeF slotSize(double iconSize, int span, bool isVertical, double dockIconSize);
    static QSizeF faceSize(const QSizeF& slot, bool fillsSlot);
    // The layout's span when the dock gives one, else the stack's slot size as 1, 2 or 3.
    static int spanFor(std::optional<int> layoutSpan, WidgetStackConfig::SlotSize slotSize);
};

} // namespace quayline
