#pragma once

#include <QObject>

#include <functional>

namespace quayline {

class FileTrayState;

// Calls `onDragEnd` when a drag out of the file tray no longer holds the dock: when neither a dragged item is
// marked nor a tray drag still runs. The start of a drag, a drag that moves on to another item, or the mark
// cleared while the drag goes on, calls nothing. Main thread.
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
