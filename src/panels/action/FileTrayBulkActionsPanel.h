#pragma once

#include "kit/PanelSpacingMetrics.h"
#include "model/FileItem.h"

#include <QList>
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

// The panel of several selected tray items: open, share or copy them all, move them all to the Trash, or remove
// them all from the tray. Every row counts the items. The removals act on the tray's selection at the click.
class FileTrayBulkActionsPanel : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        QList<FileItem> files; // the selection when the panel was built, in tray order
        QPointer<FileTrayState> fileTrayState;
        std::function<void()> onDismiss;
    };

    FileTrayBulkActionsPanel(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

private:
    QList<QUrl> urls() const;
    void dismiss() const;
    // Asks while fileTrayConfirmTrash is on; true to go on.
    bool confirm(const QString& message, const char* informative, const QString& confirmButton) const;
    void trashAll() const;
    void removeAll() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
