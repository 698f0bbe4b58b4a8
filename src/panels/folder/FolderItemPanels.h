#pragma once

#include "core/QuickLookThumbnail.h"
#include "kit/PanelSpacingMetrics.h"
#include "model/DockItem.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class DrawerActionRow;

// The hover preview of a folder entry, beside the folder panel: the file's icon and name, its thumbnail in a
// 240-point square (a busy mark until it comes, and for good when none comes), and a Close row. The thumbnail is
// made off the main thread at the primary screen's scale (2 without a screen) and dropped if the panel goes first.
class FolderItemPreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double previewSide = 240;

    FolderItemPreviewPanel(QUrl url, std::function<void()> onClose, QWidget* parent = nullptr);
    ~FolderItemPreviewPanel() override;

    const QUrl& url() const { return m_url; }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    DrawerActionRow* closeRow() const { return m_closeRow; }
    // The scale the thumbnail is asked for.
    static double thumbnailScale();

Q_SIGNALS:
    void thumbnailChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QUrl m_url;
    std::optional<QImage> m_thumbnail;
    ThumbnailRequest m_request;
    QWidget* m_previewArea = nullptr;
    DrawerActionRow* m_closeRow = nullptr;
};

// The actions of a folder entry: Open, reveal in the file manager, Copy Path, Copy File and Move to Trash, each
// followed by `onDismiss`. An app entry gets an empty section.
class FolderItemActionsPanel : public QWidget {
    Q_OBJECT
public:
    FolderItemActionsPanel(platform::Platform& platform, PanelSpacingMetrics spacingMetrics, DockItem item,
                           std::function<void(const DockItem&)> openItem, std::function<void()> onDismiss,
                           QWidget* parent = nullptr);

    const DockItem& item() const { return m_item; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }

private:
    DockItem m_item;
    std::vector<DrawerActionRow*> m_rows;
};

} // namespace quayline
