#pragma once

#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class ResolvedDockItemIcon;
struct AppGroupMiniIcon;

// An app group's icon at a fixed size in the settings window: its custom icon as a dock slot draws it when it has
// one, else the grid of member icons the dock draws for a group. Exactly `size` points square.
class SettingsAppGroupIconThumbnail : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        DockItem item;
        std::vector<DockItem> items; // the members, in group order
        DockItemIconMetrics iconMetrics;
        double size = 24;
    };

    SettingsAppGroupIconThumbnail(const platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~SettingsAppGroupIconThumbnail() override;

    const Inputs& inputs() const { return m_inputs; }
    bool drawsCustomIcon() const { return m_customIcon != nullptr; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followColorScheme();

    Inputs m_inputs;
    std::unique_ptr<ResolvedDockItemIcon> m_customIcon;
    std::unique_ptr<AppGroupMiniIcon> m_miniIcon;
};

} // namespace quayline
