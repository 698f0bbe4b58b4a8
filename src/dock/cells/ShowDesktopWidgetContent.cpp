/*
 * Draws the Show Desktop widget as a glyph tile and carries out its action. The tile is built
 * afresh from the stored size, orientation and symbol at each paint, so a layout change needs only
 * a repaint request. The action is static and uses what it is passed, not the widget's state.
 */
#include "dock/cells/ShowDesktopWidgetContent.h"

#include "dock/windows/DockPresenceMonitor.h"
#include "platform/WindowServer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>

namespace quayline {

ShowDesktopWidgetContent::ShowDesktopWidgetContent(QSizeF size, bool isVertical, QString symbol, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_size(size)
    , m_isVertical(isVertical)
    , m_symbol(std::move(symbol)) {}

QString ShowDesktopWidgetContent::shownSymbol(const QString& symbol) {
    return symbol.isEmpty() ? QString::fromLatin1(defaultSymbol) : symbol;
}

// Missing settings pass an empty string on, which shownSymbol turns into the default symbol.
QString ShowDesktopWidgetContent::symbolOf(const std::optional<ShowDesktopSettings>& settings) {
    return shownSymbol(settings ? settings->symbol : QString());
}

WidgetGlyphTile ShowDesktopWidgetContent::tile() const {
    WidgetGlyphTile tile;
    tile.symbol = shownSymbol(m_symbol);
    //: Show Desktop widget label
    tile.title = QCoreApplication::translate("Quayline", "Show Desktop");
    //: Show Desktop widget hint
    tile.hint = QCoreApplication::translate("Quayline", "Reveal your desktop");
    tile.layout = WidgetLayout{m_size, m_isVertical};
    return tile;
}

void ShowDesktopWidgetContent::setLayout(QSizeF size, bool isVertical) {
    if (size == m_size && isVertical == m_isVertical) return;
    m_size = size;
    m_isVertical = isVertical;
    Q_EMIT repaintRequested();
}

void ShowDesktopWidgetContent::paint(QPainter& painter, const QSizeF& size) {
    // Stored before tile() reads it, and without a repaint request, as this paint already uses the
    // new size.
    m_size = size;
    tile().paint(painter, QPointF(), QGuiApplication::palette());
}

void ShowDesktopWidgetContent::showDesktop(platform::WindowServer& windowServer, DockPresenceMonitor* presenceMonitor,
                                           const std::optional<ShowDesktopSettings>& settings) {
    // The monitor gets its request before the desktop is toggled; without settings, hidesDock or a
    // monitor, only the toggle happens.
    if (settings && settings->hidesDock && presenceMonitor) presenceMonitor->requestShowDesktop();
    windowServer.toggleShowingDesktop();
}

} // namespace quayline
