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
    : BuiltInWidgetFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_fileTrayState(&fileTrayState)
    , m_fade([this] { Q_EMIT repaintRequested(); }) {
    m_dropDelegate.isDropTargeted = &m_isDropTargeted;
    m_dropDelegate.operation = Qt::CopyAction;
    m_dropDelegate.performAction = [this](const QMimeData& items) { share(items); };
    m_dropDelegate.magnificationCoordinator = magnificationCoordinator;
}

AirDropWidgetContent::~AirDropWidgetContent() = default;

WidgetGlyphTile AirDropWidgetContent::tile() const {
    WidgetGlyphTile tile;
    tile.symbol = QString::fromLatin1(symbol);
    tile.title = QStringLiteral("AirDrop");
    //: AirDrop widget hint
    tile.hint = QCoreApplication::translate("Quayline", "Drop files to share");
    if (m_isDropTargeted) tile.liveTint = QColor(10, 132, 255);
    tile.isDropTargeted = m_isDropTargeted;
    tile.layout = WidgetLayout{m_size, m_isVertical};
    return tile;
}

void AirDropWidgetContent::setLayout(QSizeF size, bool isVertical) {
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

void AirDropWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    tile().paint(painter, QPointF(), QGuiApplication::palette(), m_fade);
}

bool AirDropWidgetContent::handleEvent(const BuiltInWidgetFaceEvent& event) {
    using Type = BuiltInWidgetFaceEvent::Type;
    if (event.type != Type::dragEnter && event.type != Type::dragMove && event.type != Type::drop &&
        event.type != Type::dragLeave)
        return false;
    if (event.type == Type::dragLeave) {
        dragLeft();
        return true;
    }
    QMimeData data;
    data.setUrls(event.urls);
    if (event.type == Type::drop) return dropped(data);
    dragEntered(data);
    return true;
}

std::optional<Qt::DropAction> AirDropWidgetContent::dragEntered(const QMimeData&) {
    m_dropDelegate.dropEntered();
    if (m_shownTargeted != m_isDropTargeted) {
        m_shownTargeted = m_isDropTargeted;
        Q_EMIT repaintRequested();
    }
    return m_dropDelegate.dropUpdated();
}

void AirDropWidgetContent::dragLeft() {
    m_dropDelegate.dropExited();
    if (m_shownTargeted != m_isDropTargeted) {
        m_shownTargeted = m_isDropTargeted;
        Q_EMIT repaintRequested();
    }
}

bool AirDropWidgetContent::dropped(const QMimeData& data) {
    // What the drag itself carries, kept for when nothing loads from its items.
    m_pasteboardURLs = data.urls();
    const bool taken = m_dropDelegate.performDrop(data);
    m_pasteboardURLs.clear();
    if (m_shownTargeted != m_isDropTargeted) {
        m_shownTargeted = m_isDropTargeted;
        Q_EMIT repaintRequested();
    }
    return taken;
}

void AirDropWidgetContent::share(const QMimeData& items) {
    const QList<QUrl> kept = m_pasteboardURLs;
    loadDroppedURLs(droppedItemProviders(items), true,
                    [this, kept, alive = std::weak_ptr<bool>(m_alive)](const QList<QUrl>& loaded) {
                        if (!alive.lock()) return;
                        droppedURLsOrFallback(loaded, kept, [this](const QList<QUrl>& urls) {
                            if (m_fileTrayState) m_fileTrayState->shareURLs(urls);
                        });
                    });
}

} // namespace quayline
