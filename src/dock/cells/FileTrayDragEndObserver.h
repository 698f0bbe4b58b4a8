#pragma once

#include <QObject>

#include <functional>

namespace quayline {

class FileTrayState;

// Calls `onDragEnd` when a drag out of the file tray ends: when the tray's dragged item goes from some item to
// none. The start of a drag, or a drag that moves on to another item, calls nothing. Main thread.
class FileTrayDragEndObserver final : public QObject {
    Q_OBJECT
public:
    FileTrayDragEndObserver(FileTrayState& fileTrayState, std::function<void()> onDragEnd);

private:
    void draggingChanged();

    FileTrayState& m_fileTrayState;
    std::function<void()> m_onDragEnd;
    bool m_dragging = false;
};

} // namespace quayline
