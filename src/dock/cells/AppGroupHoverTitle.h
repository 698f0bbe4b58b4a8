#pragma once

#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockHoverStatusLabel.h"
#include "model/DockItem.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DockHoverStatusState;

// The title of a group's fan-out, drawn as the dock's hover status label: the group's name and the name of the
// member under the pointer, else of the frontmost member app. The value keeps its space when empty, so the line
// does not move; the dot springs between its idle and active look. With a highlighted gradient for the group, the
// value takes the member icon's dominant colours.
class AppGroupHoverTitle : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString groupName;
        QString groupID;
        QString profileId;
        std::vector<DockItem> items;
        DockHoverStatusState* hoverState = nullptr;
        std::function<std::optional<DockItem>()> focusedMember;
    };

    AppGroupHoverTitle(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    void setItems(std::vector<DockItem> items);
    // The hovered member when it is in the list, else the focused one.
    std::optional<DockItem> shownMember() const;
    std::optional<QString> value() const;
    bool isActive() const { return shownMember().has_value(); }
    // The label for the member shown now.
    DockHoverStatusLabel label() const;
    // How far the dot has come towards active (0 … 1), as it is painted now.
    double activeProgress() const;
    bool isAnimating() const { return m_ticker.isRunning(); }
    // The shown member may have changed (the hover state, the frontmost app): the dot follows.
    void shownMemberMayHaveChanged();
    // None without a member or without a highlighted gradient for the group; computed once per member and
    // custom-icon version.
    QList<QColor> valueColors(const std::optional<DockItem>& member) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double now() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    DockHoverStatusLabel::ActiveAnimation m_active;
    DockFrameTicker m_ticker;
    mutable int m_colorCacheVersion = -1;
    mutable QHash<QString, QList<QColor>> m_colorCache;
};

} // namespace quayline
