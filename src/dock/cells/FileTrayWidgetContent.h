#pragma once

#include "dock/cells/DockDropFace.h"
#include "kit/WidgetGlyphTile.h"

#include <QPointer>
#include <QSizeF>

namespace quayline {

class FileTrayState;
class MagnificationCoordinator;

// The face of the built-in file tray widget: the tray symbol, its title or file count, a hint and, in a long slot,
// the first files' icons. What is dropped on it (files, links, pictures, other data) goes into the dock's file tray;
// an entry of the tray dropped back on it changes nothing. Main thread.
class FileTrayWidgetContent : public DockDropFace {
    Q_OBJECT
public:
    // The trailing strip of the first files' icons and a count of the others.
    struct Strip {
        int shown = 0;      // icons drawn
        double iconSide = 0; // points
        int rest = 0;        // files not drawn; 0 draws no count
    };

    FileTrayWidgetContent(QSizeF size, bool isVertical, FileTrayState& fileTrayState,
                          MagnificationCoordinator* magnificationCoordinator, QObject* parent = nullptr);
    ~FileTrayWidgetContent() override;

    static Strip strip(QSizeF size, int fileCount);
    WidgetGlyphTile tile() const;
    int fileCount() const;
    void setLayout(QSizeF size, bool isVertical);

    void paint(QPainter& painter, const QSizeF& size) override;

private:
    WidgetGlyphTile::Trailing thumbnailStrip() const;

    QSizeF m_size;
    bool m_isVertical = false;
    QPointer<FileTrayState> m_fileTrayState;
    WidgetGlyphTile::DropFade m_fade;
};

} // namespace quayline
