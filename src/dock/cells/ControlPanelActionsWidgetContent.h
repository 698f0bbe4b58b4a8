#pragma once

#include "model/ActionButtonConfiguration.h"
#include "platform/Scheduler.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class DockExpansionProtocol;

// The face of the built-in quick-actions widget: one button per priority action button, in a line across the dock
// for a slim configuration of one or two, else in the grid whose shape comes nearest the slot's. A button tints
// while hovered, names itself to the stack tile, and runs its action on click. Main thread.
class ControlPanelActionsWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    struct Inputs {
        QSizeF size;
        bool isVertical = false;
        DockExpansionProtocol* expansion = nullptr; // handed to the actions (the file tray opens the shelf)
        // The stack tile has just recognised a long press: the click that ends it runs nothing.
        std::function<bool()> didParentLongPress;
        // The stack tile's name of the hovered button (its tooltip); none when no button is hovered.
        std::function<void(const std::optional<QString>&)> hoveredButtonNameChanged;
        ActionButtonConfiguration config;
        bool showBackgrounds = true;
        double buttonSpacing = 2;
    };

    // What the face draws: the placeholder symbol, or one rectangle per priority button in order.
    struct Layout {
        bool placeholder = false;
        bool slim = false;
        int columns = 0;
        std::vector<QRectF> buttons;
        int clearCells = 0; // the empty places of the grid's last row
    };

    static constexpr std::chrono::milliseconds hoverClearDelay{80};
    static constexpr double hoverFadeDuration = 0.15;

    ControlPanelActionsWidgetContent(platform::Scheduler& scheduler, Inputs inputs, QObject* parent = nullptr);
    ~ControlPanelActionsWidgetContent() override;

    // The grid's column count for n buttons in a slot: the one whose rows × columns shape comes nearest the slot's
    // aspect (ties keep fewer columns); max(n, 1) for fewer than two buttons or an empty slot.
    static int columnCount(int n, QSizeF size);
    static Layout layout(const Inputs& inputs);
    // The corner radius of every button.
    static double cornerRadius(QSizeF size);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    const std::optional<QString>& hoveredId() const { return m_hoveredId; }

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    std::optional<int> buttonAt(const QPointF& position) const;
    void hoverChanged(bool entering, const ActionButtonItem& item);
    void clearHoverNow();

    platform::Scheduler& m_scheduler;
    Inputs m_inputs;
    std::vector<ActionButtonItem> m_buttons;
    std::optional<QString> m_hoveredId;
    std::optional<int> m_pointerButton;
    std::optional<platform::Scheduler::Token> m_hoverClearTask;
    std::optional<int> m_pressedButton;
};

} // namespace quayline
