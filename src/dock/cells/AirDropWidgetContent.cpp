/*
 * Presents a drop target as a glyph tile and passes the files dropped on it to the file tray state
 * for sharing. The constructor wires the inherited drop delegate to share(), which loads the URLs
 * asynchronously and falls back to those the drag carried. Drawing goes through tile(), which is
 * assembled afresh from the current size, orientation and drag state.
 */
#include "dock/cells/AirDropWidgetContent.h"

#include "dock/cells/DroppedURLLoading.h"
#include "dock/cells/FileTrayState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>

namespace quayline {

AirDropWidgetContent::AirDropWidgetContent(QSizeF size, bool isVertical, FileTrayState& fileTrayState,
                                           MagnificationCoordinator* magnificationCoordinator, QObject* parent)
    : DockDropFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_fileTrayState(&fileTrayState)
    , m_fade([this] { Q_EMIT repaintRequested(); }) {
    DockDropDelegate& drops = dropDelegate();
    drops.operation = Qt::CopyAction;
    drops.performAction = [this](const QMimeData& items) { share(items); };
    drops.magnificationCoordinator = magnificationCoordinator;
}

AirDropWidgetContent::~AirDropWidgetContent() = default;

WidgetGlyphTile AirDropWidgetContent::tile() const {
    WidgetGlyphTile tile;
    tile.symbol = QString::fromLatin1(symbol);
    //: AirDrop widget title
    tile.title = QCoreApplication::translate("Quayline", "AirDrop");
    //: AirDrop widget hint
    tile.hint = QCoreApplication::translate("Quayline", "Drop files to share");
    if (isDropTargeted()) tile.liveTint = QColor(10, 132, 255);
    tile.isDropTargeted = isDropTargeted();
    tile.layout = WidgetLayout{m_size, m_isVertical};
    return tile;
}

void AirDropWidgetContent::setLayout(QSizeF size, bool isVertical) {
    // An unchanged layout asks for no repaint.
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

void AirDropWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // The size painted at becomes the layout's size, without the repaint request that setLayout()
    // would send from within a paint.
    m_size = size;
    tile().paint(painter, QPointF(), QGuiApplication::palette(), m_fade);
}

void AirDropWidgetContent::share(const QMimeData& items) {
    // What the drag itself carries, kept for when nothing loads from its items.
    const QList<QUrl> kept = currentDrag() ? currentDrag()->urls() : QList<QUrl>();
    loadDroppedURLs(droppedItemProviders(items), true,
                    [this, kept, alive = std::weak_ptr<bool>(m_alive)](const QList<QUrl>& loaded) {
                        // Loading may finish after this object is destroyed; the weak reference
                        // has then expired, and the result is dropped before any member is used.
                        if (!alive.lock()) return;
                        droppedURLsOrFallback(loaded, kept, [this](const QList<QUrl>& urls) {
                            if (m_fileTrayState) m_fileTrayState->shareURLs(urls);
                        });
                    });
}

} // namespace quayline
