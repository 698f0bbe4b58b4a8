#pragma once

#include "services/window/NativeDockMenuLayout.h"
#include "services/window/NativeDockMenuReader.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quayline {

// What one open item action panel shows of an app's mirrored Dock menu. Main thread.
class NativeDockMenuModel : public QObject {
    Q_OBJECT
public:
    explicit NativeDockMenuModel(QObject* parent = nullptr);

    const NativeDockMenuLayout& layout() const { return m_layout; }
    void setLayout(const NativeDockMenuLayout& layout);

    NativeDockMenuReader* reader() const { return m_reader; }
    const std::optional<NativeDockMenuTarget>& target() const { return m_target; }
    void setSource(NativeDockMenuReader* reader, std::optional<NativeDockMenuTarget> target);

    // Whether the panel host shows a child panel (an open submenu) at a depth; none by default.
    void setChildPanelVisibility(std::function<bool(int depth)> visible) { m_childPanelVisible = std::move(visible); }

    // Reads the target's layout and publishes it unless a newer refresh started, the refresh was
    // cancelled, or a submenu opened from this panel is showing at `childPanelDepth`.
    void refresh(NativeDockMenuReader& reader, const NativeDockMenuTarget& target, int childPanelDepth,
                 bool updatesOpenAtLogin, std::function<void()> done = {});
    void cancelRefresh() { ++m_refreshGeneration; }
    // Presses the item (the alternate when Option was held) in the real menu.
    void press(const NativeDockMenuItem& item, NativeDockMenuReader& reader, const NativeDockMenuTarget& target,
               std::function<void()> done = {});

Q_SIGNALS:
    void layoutChanged();

private:
    NativeDockMenuLayout m_layout;
    QPointer<NativeDockMenuReader> m_reader;
    std::optional<NativeDockMenuTarget> m_target;
    std::function<bool(int)> m_childPanelVisible;
    int m_refreshGeneration = 0;
};

// Whether the Option key is held, for rows that show their item's first alternate then.
class PanelOptionKeyState : public QObject {
    Q_OBJECT
public:
    explicit PanelOptionKeyState(QObject* parent = nullptr);

    bool isHeld() const { return m_isHeld; }
    void setHeld(bool held);

Q_SIGNALS:
    void heldChanged(bool held);

private:
    bool m_isHeld = false;
};

} // namespace quayline
