#pragma once

#include "core/MutableBox.h"
#include "kit/PanelPager.h"
#include "model/DockItem.h"
#include "settings/store/ControlPanelPinnedStyle.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class BooleanBinding;
class ControlPanelPinnedGrid;
class ControlPanelPinnedList;
class PanelSection;

// The drawer's collapsible "Pinned" section: the pinned grid or list by `style`. The page count reads 1 while the
// list shows or the section is collapsed; while expanded the section reports its content's height.
class ControlPanelPinnedSection : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<DockItem> items;
        ControlPanelPinnedStyle style = ControlPanelPinnedStyle::grid;
        double contentWidth = 280;
        bool fillsAvailableHeight = false;
        BooleanBinding* isExpanded = nullptr; // the drawer's
        PageBinding page;
        std::shared_ptr<MutableBox<int>> pageCountStore;
        bool canRemove = false;
        std::function<void(const DockItem&)> onLaunch;
        std::function<void(const DockItem&)> onRemove;
        std::function<void(double)> onContentHeightChange;
    };

    ControlPanelPinnedSection(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~ControlPanelPinnedSection() override;

    const Inputs& inputs() const { return m_inputs; }
    PanelSection* section() const { return m_section; }
    // The content: one of the two is null.
    ControlPanelPinnedGrid* grid() const { return m_grid; }
    ControlPanelPinnedList* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportHeight();

    Inputs m_inputs;
    PanelSection* m_section = nullptr;
    QWidget* m_content = nullptr;
    ControlPanelPinnedGrid* m_grid = nullptr;
    ControlPanelPinnedList* m_list = nullptr;
};

} // namespace quayline
