#pragma once

#include "dock/cells/DockDropDelegate.h"
#include "panels/kit/WidgetGlyphTile.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QMimeData;

namespace quayline {

class FileTrayState;
class MagnificationCoordinator;

// The face of the built-in AirDrop widget: whatever is dropped on it (files, links, pictures) goes to the file
// tray's share target, the chosen application or the desktop's nearby sharing. Main thread.
class AirDropWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    // `fileTrayState` shares the drop; the tile keeps no tray of its own, so an entry dragged out of the tray is
    // shared like any other drop.
    AirDropWidgetContent(QSizeF size, bool isVertical, FileTrayState& fileTrayState,
                         MagnificationCoordinator* magnificationCoordinator, QObject* parent = nullptr);
    ~AirDropWidgetContent() override;

    static constexpr const char* symbol = "antenna.radiowaves.left.and.right";

    WidgetGlyphTile tile() const;
    bool isDropTargeted() const { return m_isDropTargeted; }
    void setLayout(QSizeF size, bool isVertical);

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

    std::optional<Qt::DropAction> dragEntered(const QMimeData& data);
    void dragLeft();
    // True when the drop was taken; the URLs are shared once they have loaded (within 2 seconds).
    bool dropped(const QMimeData& data);

private:
    void share(const QMimeData& items);

    QSizeF m_size;
    bool m_isVertical = false;
    QPointer<FileTrayState> m_fileTrayState;
    bool m_isDropTargeted = false;
    bool m_shownTargeted = false;
    DockDropDelegate m_dropDelegate;
    QList<QUrl> m_pasteboardURLs; // of the drop being handled
    WidgetGlyphTile::DropFade m_fade;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
