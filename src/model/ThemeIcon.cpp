#include "model/ThemeIcon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <utility>

namespace quayline {

namespace {

// A machine may have no icon theme with the generic names: a plain tile with an application window
// or a folder on it, drawn with shapes only, so that it needs neither a theme nor a font.
QImage drawIcon(GenericIcon kind) {
    constexpr int s = ThemeIcon::side;
    QImage pixels(s, s, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0x9a, 0xa3, 0xae));
    fill.setColorAt(1, QColor(0x6b, 0x74, 0x80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, s * 0.2, s * 0.2);
    painter.setBrush(Qt::white);
    if (kind == GenericIcon::application) {
        // A window: a title bar over a lighter pane.
        const QRectF window(s * 0.24, s * 0.28, s * 0.52, s * 0.44);
        painter.drawRoundedRect(window, s * 0.05, s * 0.05);
        painter.setBrush(QColor(0xdc, 0xe2, 0xe8));
        painter.drawRect(QRectF(window.left() + s * 0.04, window.top() + s * 0.11, window.width() - s * 0.08,
                                window.height() - s * 0.15));
    } else {
        // A folder: its tab, then its body.
        QPainterPath folder;
        folder.moveTo(s * 0.22, s * 0.34);
        folder.lineTo(s * 0.42, s * 0.34);
        folder.lineTo(s * 0.48, s * 0.40);
        folder.lineTo(s * 0.78, s * 0.40);
        folder.lineTo(s * 0.78, s * 0.72);
        folder.lineTo(s * 0.22, s * 0.72);
        folder.closeSubpath();
        painter.drawPath(folder);
        painter.setBrush(QColor(0xdc, 0xe2, 0xe8));
        painter.drawRect(QRectF(s * 0.22, s * 0.46, s * 0.56, s * 0.26));
    }
    painter.end();
    return pixels;
}

// Drawn once for each kind: every item that shows one shares its pixels.
QImage drawnIcon(GenericIcon kind) {
    static const QImage application = drawIcon(GenericIcon::application);
    static const QImage fileManager = drawIcon(GenericIcon::fileManager);
    return kind == GenericIcon::application ? application : fileManager;
}

} // namespace

std::optional<IconImage> ThemeIcon::find(const QStringList& names) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(application)) return std::nullopt;
    if (QThread::currentThread() != application->thread()) return std::nullopt;
    for (const QString& name : names) {
        if (name.isEmpty()) continue;
        const QIcon icon = QIcon::fromTheme(name);
        if (icon.isNull()) continue;
        const QImage pixels = icon.pixmap(side, side).toImage();
        // A theme may list a name whose file cannot be drawn (an SVG without the SVG plug-in).
        if (pixels.isNull()) continue;
        return IconImage{pixels, QSizeF(side, side), icon};
    }
    return std::nullopt;
}

QStringList ThemeIcon::namesForSymbol(const QString& symbol) {
    // The symbols dock items show, under their own names, and the theme names that stand for them.
    static const std::pair<const char*, QStringList> table[] = {
        {"macwindow.on.rectangle", {QStringLiteral("view-app-grid"), QStringLiteral("preferences-system-windows")}},
        {"rectangle.on.rectangle.angled", {QStringLiteral("send-to"), QStringLiteral("emblem-shared")}},
        {"globe", {QStringLiteral("globe"), QStringLiteral("applications-internet"), QStringLiteral("text-html")}},
        {"square.grid.2x2",
         {QStringLiteral("view-grid"), QStringLiteral("view-app-grid"), QStringLiteral("view-grid-symbolic")}},
        {"square.dashed", {QStringLiteral("draw-rectangle"), QStringLiteral("view-grid")}},
        // Drawn as a one-colour glyph: the symbolic pictures first.
        {"gearshape.fill",
         {QStringLiteral("preferences-system-symbolic"), QStringLiteral("emblem-system-symbolic"),
          QStringLiteral("preferences-system"), QStringLiteral("configure")}},
    };
    for (const auto& [name, themeNames] : table)
        if (symbol == QLatin1String(name)) return themeNames;
    return {symbol};
}

IconImage ThemeIcon::symbol(const QString& symbol) {
    return find(namesForSymbol(symbol)).value_or(generic(GenericIcon::application));
}

IconImage ThemeIcon::generic(GenericIcon kind) {
    const QString name = kind == GenericIcon::application ? QStringLiteral("application-x-executable")
                                                          : QStringLiteral("system-file-manager");
    if (auto image = find({name})) return *image;
    return {drawnIcon(kind), QSizeF(side, side)};
}

} // namespace quayline
