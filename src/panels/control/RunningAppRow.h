#pragma once

#include "model/DockItemIconMetrics.h"
#include "panels/control/RunningAppEntry.h"

#include <QWidget>

#include <functional>

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;
class RunningAppStatusCluster;
struct PanelSpacingMetrics;
struct PanelTextStyle;

// One running application in the drawer's running apps column, and the header of its open card: a drawer action
// row with the app's icon and name and the status cluster, tinted and backed in the accent colour while the app
// is the frontmost one.
class RunningAppRow : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        RunningAppEntry entry;
        bool isOpen = false;    // heads an open card
        bool isFocused = false; // the frontmost application
        DockItemIconMetrics iconMetrics;
        std::function<void()> action;
    };

    static constexpr double iconSize = 22;

    RunningAppRow(const platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~RunningAppRow() override;

    // The height of a row of the list and the card: its padding twice and a text line.
    static double rowHeight(const PanelSpacingMetrics& spacing, const PanelTextStyle& textStyle);
    // From panelSpacing and panelTextScale now.
    static double currentRowHeight();

    const Inputs& inputs() const { return m_inputs; }
    DrawerActionRow& row() const { return *m_row; }
    RunningAppStatusCluster& statusCluster() const { return *m_cluster; }
    // The icon slot's view: the item's memoized icon, or the fallback picture.
    QWidget& iconView() const { return *m_iconView; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Inputs m_inputs;
    DrawerActionRow* m_row = nullptr;
    RunningAppStatusCluster* m_cluster = nullptr;
    QWidget* m_iconView = nullptr;
};

} // namespace quayline
