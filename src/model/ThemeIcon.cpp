#include "model/ThemeIcon.h"

#include "core/IconThemeFiles.h"
#include "core/SymbolCatalog.h"
#include "core/ThemeFileIcon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QThread>

#include <memory>
#include <utility>

namespace quayline {

namespace {

constexpr int s = ThemeIcon::side;

// The plain tile our own pictures stand on, drawn with shapes only.
void drawTile(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0x9a, 0xa3, 0xae));
    fill.setColorAt(1, QColor(0x6b, 0x74, 0x80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(tile, s * 0.2, s * 0.2);
    painter.setBrush(Qt::white);
}

QImage clearPicture() {
    QImage pixels(s, s, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    return pixels;
}

// A machine may have no icon theme with the generic names: a plain tile with an application window
// or a folder on it, drawn with shapes only, so that it needs neither a theme nor a font.
QImage drawIcon(GenericIcon kind) {
    QImage pixels = clearPicture();
    QPainter painter(&pixels);
    drawTile(painter);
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

// A symbol as the views draw it, in white on the tile; a symbol the catalogue cannot draw here, four squares of a
// widget grid: a symbol stands for no program, so it never takes the application's generic icon, which a theme
// may give to any program.
QImage drawSymbol(const QString& symbol) {
    QImage pixels = clearPicture();
    QPainter painter(&pixels);
    drawTile(painter);
    const QImage glyph = SymbolCatalog::render(symbol, QSize(s / 2, s / 2), Qt::white);
    if (!glyph.isNull()) {
        painter.drawImage(QPointF((s - glyph.width()) / 2.0, (s - glyph.height()) / 2.0), glyph);
    } else {
        const double cell = s * 0.2;
        for (const double x : {s * 0.28, s * 0.52})
            for (const double y : {s * 0.28, s * 0.52})
                painter.drawRoundedRect(QRectF(x, y, cell, cell), s * 0.04, s * 0.04);
    }
    painter.end();
    return pixels;
}

// What each name found, for the theme files it was found in.
struct FoundIcons {
    std::shared_ptr<const IconThemeFiles> files;
    QHash<QString, std::optional<IconImage>> byName;
};

std::optional<IconImage> themeIcon(FoundIcons& found, const QString& name) {
    if (const auto known = found.byName.constFind(name); known != found.byName.constEnd()) return *known;
    std::optional<IconImage> image;
    const QString file = found.files->find(name, ThemeIcon::side);
    // A theme may list a name whose file cannot be drawn: the name is passed over.
    if (const QImage pixels = IconThemeFiles::readPicture(file, ThemeIcon::side); !pixels.isNull())
        image = IconImage{pixels, QSizeF(ThemeIcon::side, ThemeIcon::side), ThemeFileIcon::icon(name, found.files)};
    if (found.byName.size() >= 1024) found.byName.clear();
    found.byName.insert(name, image);
    return image;
}

} // namespace

std::optional<IconImage> ThemeIcon::find(const QStringList& names) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(application)) return std::nullopt;
    if (QThread::currentThread() != application->thread()) return std::nullopt;
    static FoundIcons found;
    for (const bool afterMiss : {false, true}) {
        const std::shared_ptr<const IconThemeFiles> files = IconThemeFiles::shared(afterMiss);
        if (files != found.files)
            found = {files, {}};
        else if (afterMiss)
            break; // listed recently: the names are not there
        for (const QString& name : names)
            if (!name.isEmpty())
                if (std::optional<IconImage> image = themeIcon(found, name)) return image;
    }
    return std::nullopt;
}

namespace {

// The symbols dock items show, under their own names, and the theme names that stand for them.
std::optional<QStringList> themeNamesOf(const QString& symbol) {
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
    return std::nullopt;
}

} // namespace

QStringList ThemeIcon::namesForSymbol(const QString& symbol) {
    return themeNamesOf(symbol).value_or(QStringList{symbol});
}

IconImage ThemeIcon::symbol(const QString& symbol) {
    // The theme's pictures chosen for the symbol first. A name of the symbol catalogue is drawn as its glyph
    // before the theme is asked for that name, which a theme may give to a program ("timer", "calendar"); a name
    // neither knows may be a theme name itself (a link's own icon name).
    const std::optional<QStringList> themeNames = themeNamesOf(symbol);
    if (themeNames)
        if (auto image = find(*themeNames)) return *image;
    if (!themeNames && !SymbolCatalog::has(symbol))
        if (auto image = find({symbol})) return *image;
    return {drawSymbol(symbol), QSizeF(side, side)};
}

IconImage ThemeIcon::generic(GenericIcon kind) {
    const QString name = kind == GenericIcon::application ? QStringLiteral("application-x-executable")
                                                          : QStringLiteral("system-file-manager");
    if (auto image = find({name})) return *image;
    return {drawnIcon(kind), QSizeF(side, side)};
}

} // namespace quayline
