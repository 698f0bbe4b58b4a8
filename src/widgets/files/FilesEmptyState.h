#pragma once

#include "kit/WidgetEmptyState.h"
#include "kit/WidgetLayout.h"

#include <QString>

#include <optional>

class QPainter;
class QPalette;

namespace quayline {

// The face of a file widget with nothing to show: its symbol and, where the slot has room for it, its message
// (or the short message in a long, narrow slot of a vertical dock). No message while loading: the symbol alone.
struct FilesEmptyState {
    QString symbol;
    std::optional<QString> message;
    std::optional<QString> shortMessage;
    WidgetLayout layout;

    // The text the face shows, if any.
    std::optional<QString> shownText() const;
    WidgetEmptyState emptyState() const { return {symbol, shownText(), layout}; }
    void paint(QPainter& painter, const QPalette& palette) const;
};

} // namespace quayline
