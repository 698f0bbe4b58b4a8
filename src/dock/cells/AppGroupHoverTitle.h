#pragma once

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

// The title of a group's fan-out: the group's name over the name of the member under the pointer, else of the
// frontmost member app. The value line keeps its space when empty, so the grid does not move. With a
// highlighted gradient for the group, the value takes the member icon's dominant colours.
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
    // None without a member or without a highlighted gradient for the group; computed once per member and
    // custom-icon version.
    QList<QColor> valueColors(const std::optional<DockItem>& member) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;
    QFont valueFont() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    mutable int m_colorCacheVersion = -1;
    mutable QHash<QString, QList<QColor>> m_colorCache;
};

} // namespace quayline
