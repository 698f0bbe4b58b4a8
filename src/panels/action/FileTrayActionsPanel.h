#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "model/FileItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;
class FileTrayState;

// The panel of one file tray item, or of a file of a pinned folder beside the tray: open, reveal, share and copy
// it; move the file to the Trash; remove the item from the tray. A file the tray keeps itself has no reveal row.
class FileTrayActionsPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        FileItem file;
        QPointer<FileTrayState> fileTrayState;
        std::function<void()> onDismiss;
        bool allowsRemoveFromTray = true;
    };

    FileTrayActionsPanel(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

private:
    bool isFile() const { return m_inputs.file.isFile(); }
    void dismiss() const;
    // Deletes the tray's own copy, then takes the item out of the tray; the panel stays.
    void removeFromTray() const;
    void removeWithConfirmation() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
