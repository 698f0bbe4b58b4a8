#pragma once

#include "core/MutableBox.h"
#include "kit/PanelPager.h"
#include "model/ActionButtonItem.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace quayline {

class ControlPanelActionsBackRow;
class DockExpansionProtocol;
class DrawerActionRow;
class FileTrayState;
class PanelPagedRegion;

// Every quick action as action rows, two to a line, in as many pages as the offered height needs. As the
// drawer's home it stands under the header "Quick Actions"; opened from the more cell a back row comes first.
class ControlPanelActionsPage : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<ActionButtonItem> items;
        bool isHome = false;
        PageBinding page;
        std::shared_ptr<MutableBox<int>> pageCountStore;
        FileTrayState* fileTrayState = nullptr;
        DockExpansionProtocol* expansion = nullptr;
        std::function<void()> onDismiss;
        std::function<void()> onBack;
    };

    // The lines of two rows a page holds in `offeredHeight`, keeping 26 points for the pager of several pages.
    static int rowsPerPage(int itemCount, double offeredHeight, double rowHeight);

    explicit ControlPanelActionsPage(Inputs inputs, QWidget* parent = nullptr);
    ~ControlPanelActionsPage() override;

    int rows() const { return m_rows; }
    PanelPagedRegion* region() const { return m_region; }
    ControlPanelActionsBackRow* backRow() const { return m_backRow; }
    // The rows of the page shown now.
    std::vector<DrawerActionRow*> visibleRows() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* makePage(int page);

    Inputs m_inputs;
    int m_rows = 1;
    QWidget* m_area = nullptr;
    PanelPagedRegion* m_region = nullptr;
    ControlPanelActionsBackRow* m_backRow = nullptr;
};

} // namespace quayline
