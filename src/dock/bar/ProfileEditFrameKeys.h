#pragma once

#include <QString>

namespace quayline {

// The keys under which a dock bar records the frames that profile edits by dragging measure against, in
// the dock window's DockFrameRegistry.
namespace ProfileEditFrameKeys {

inline QString leadingSection() {
    return QStringLiteral("profileEditLeadingSection");
}
inline QString pinnedDropArea() {
    return QStringLiteral("profileEditPinnedDropArea");
}
inline QString trailingSection() {
    return QStringLiteral("profileEditTrailingSection");
}
inline QString pinnedItemPrefix() {
    return QStringLiteral("profileEditPinnedItem-");
}
inline QString runningAppPrefix() {
    return QStringLiteral("profileEditRunningApp-");
}
// The cell of the resolved pinned entry at that index; never recorded for zone boundaries and anchors.
inline QString pinnedItem(int index) {
    return pinnedItemPrefix() + QString::number(index);
}
// The cell of the running app at that index of the resolved unpinned apps.
inline QString runningApp(int index) {
    return runningAppPrefix() + QString::number(index);
}

} // namespace ProfileEditFrameKeys

} // namespace quayline
