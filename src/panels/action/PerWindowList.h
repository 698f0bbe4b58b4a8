#pragma once

#include "core/MutableBox.h"
#include "kit/PanelSpacingMetrics.h"
#include "services/window/WindowPreview.h"
#include "settings/store/PreviewAction.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class DrawerActionRow;

// The "Windows" rows of an app's actions panel: one row per window with its title and the enabled window buttons,
// shown while the pointer is over it. A click focuses the window and closes the panel; a button acts and leaves it
// open. The row under the pointer is the window the panel's preview keys act on.
class PerWindowList : public QWidget {
    Q_OBJECT
public:
    using HoveredWindow = std::optional<quint32>;
    using PerformPreviewAction = std::function<void(PreviewAction action, qint64 windowId)>;

    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        QList<WindowPreview> previews;
        std::vector<PreviewAction> previewActions;
        bool useMonochromePreviewButtons = false;
        double previewButtonSize = 18;
        // The panel's hovered window, written as the pointer enters and leaves rows.
        std::function<void(HoveredWindow)> setHoveredWindowId;
        std::shared_ptr<MutableBox<HoveredWindow>> keyHoveredWindowId;
        PerformPreviewAction performPreviewAction;
        std::function<void()> onDismiss;
    };

    explicit PerWindowList(Inputs inputs, QWidget* parent = nullptr);

    // Whether the panel shows the section: two or more windows, or one for a dock item that stands for it.
    static bool showsSection(qsizetype previewCount, bool itemStandsForOneWindow);
    // What a row shows as its title.
    static QString rowTitle(const WindowPreview& preview);

    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    void performButton(qsizetype row, PreviewAction action) const;

private:
    void hover(const WindowPreview& preview, bool entered) const;

    Inputs m_inputs;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
