#pragma once

#include "dock/cells/DockDropFace.h"
#include "kit/WidgetGlyphTile.h"

#include <QPointer>

#include <memory>

namespace quayline {

class FileTrayState;
class MagnificationCoordinator;

// The face of the built-in AirDrop widget: whatever is dropped on it (files, links, pictures) goes to the file
// tray's share target, the chosen application or the desktop's nearby sharing. Main thread.
class AirDropWidgetContent : public DockDropFace {
    Q_OBJECT
public:
    // `fileTrayState` shares the drop; the tile keeps no tray of its own, so an entry dragged out of the tray is
    // shared like any other drop.
    AirDropWidgetContent(QSizeF size, bool isVertical, FileTrayState& fileTrayState,
                         MagnificationCoordinator* magnificationCoordinator, QObject* parent = nullptr);
    ~AirDropWidgetContent() override;

    static constexpr const char* symbol = "antenna.radiowaves.left.and.right";

    WidgetGlyphTile tile() const;
    void setLayout(QSizeF size, bool isVertical);

    void paint(QPainter& painter, const QSizeF& size) override;

private:
    // The URLs of a taken drop are shared once they have loaded (within 2 seconds).
    void share(const QMimeData& items);

    QSizeF m_size;
    bool m_isVertical = false;
    QPointer<FileTrayState> m_fileTrayState;
    WidgetGlyphTile::DropFade m_fade;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quayline
