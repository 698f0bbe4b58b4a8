#pragma once

#include "widgets/framework/WidgetWindowInfo.h"

#include <QImage>

#include <functional>
#include <optional>
#include <vector>

namespace quayline {

// The window list and window operations as widgets see them. Answers come on the main thread.
class WidgetWindowSource {
public:
    virtual ~WidgetWindowSource() = default;

    // Most recently used window first.
    virtual void windows(std::function<void(std::vector<WidgetWindowInfo>)> done) = 0;
    virtual void focusWindow(quint32 windowId) = 0;
    virtual void windowImage(quint32 windowId, std::function<void(std::optional<QImage>)> done) = 0;

protected:
    WidgetWindowSource() = default;
};

} // namespace quayline
