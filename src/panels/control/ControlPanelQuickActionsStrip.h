#pragma once

#include "model/ActionButtonItem.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

namespace quayline {

class ControlPanelButtonGrid;
class DockExpansionProtocol;
class FileTrayState;

// The drawer's quick actions: at most two rows of action icon buttons on a darkened card. When they do not all
// fit, the last place is a "more" cell with the number of hidden actions, which opens the actions page.
class ControlPanelQuickActionsStrip : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::vector<ActionButtonItem> items;
        double contentWidth = 280;
        FileTrayState* fileTrayState = nullptr;
        DockExpansionProtocol* expansion = nullptr;
        std::function<void()> onDismiss;
        std::function<void()> onShowAll;
    };

    struct Capacity {
        int capacity = 2;
        bool overflows = false;
        bool operator==(const Capacity&) const = default;
    };

    static constexpr double padding = 7;
    static constexpr double cornerRadius = 10;

    // Two rows of max(1, ⌊(width − 14 + 8) / 44⌋) columns; overflowing when there are more buttons.
    static Capacity capacity(int buttonCount, double contentWidth);
    // The symbol a button shows: its own, or "questionmark".
    static QString symbolOf(const ActionButtonItem& item);
    // The button's icon colour as an opaque colour, none when unset.
    static std::optional<QColor> tintOf(const ActionButtonItem& item);
    // The number beside the file-tray action: the tray's file count, none for the other actions.
    static std::optional<qint64> infoCountOf(const ActionButtonItem& item, const FileTrayState* fileTrayState);
    // Runs the button's action with the drawer's dismissal as completion.
    static void perform(const ActionButtonItem& item, DockExpansionProtocol* expansion,
                        const std::function<void()>& onDismiss);

    explicit ControlPanelQuickActionsStrip(Inputs inputs, QWidget* parent = nullptr);
    ~ControlPanelQuickActionsStrip() override;

    const Inputs& inputs() const { return m_inputs; }
    // The buttons shown, in order (without the more cell).
    const std::vector<ActionButtonItem>& visibleActions() const { return m_visible; }
    // The more cell, or null when everything fits.
    QWidget* moreCell() const { return m_more; }
    ControlPanelButtonGrid* grid() const { return m_grid; }

private:
    void rebuild();

    Inputs m_inputs;
    std::vector<ActionButtonItem> m_visible;
    ControlPanelButtonGrid* m_grid = nullptr;
    QWidget* m_more = nullptr;
    QWidget* m_card = nullptr;
};

} // namespace quayline
