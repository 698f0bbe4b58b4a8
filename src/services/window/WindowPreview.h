#pragma once

#include "model/DockItemIconPresentation.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace quayline {

// Why a window is not visible on screen.
enum class WindowPreviewInactiveState { minimized, hidden };

// The card label of an inactive window: "Minimized" or "Hidden", translated.
QString windowPreviewStateLabel(WindowPreviewInactiveState state);

// One window as every preview surface draws it. A negative windowId is the placeholder of an app
// without windows (minus its pid).
struct WindowPreview {
    QString id; // bundleId "-" windowId
    qint64 windowId = 0;
    QString appName;
    QString bundleId;
    std::optional<QImage> image;
    std::optional<QString> title;
    std::optional<QImage> browserProfileIcon;
    std::optional<DockItemIconPresentation> appIconPresentation;
    std::optional<std::uint32_t> owningDisplayID;
    std::optional<std::int32_t> ownerPID;
    bool isFocused = false;
    std::optional<QDateTime> lastInteractionTime;
    std::optional<WindowPreviewInactiveState> inactiveState;
};

// The previews' window ids, in their order.
inline QList<qint64> windowIdsOf(const QList<WindowPreview>& previews) {
    QList<qint64> ids;
    ids.reserve(previews.size());
    for (const WindowPreview& preview : previews)
        ids.append(preview.windowId);
    return ids;
}

} // namespace quayline
