#include "settingswindow/AppIconSelectionImage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

namespace quayline {
namespace {

// The drawing at each size a window carries, as the program's own icon comes: a window manager reads the sizes a
// window's icon lists, and a single large one is more than some of them take.
std::optional<QIcon> appIconFile(const QString& path) {
    const QImage drawing(path);
    if (drawing.isNull()) return std::nullopt;
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(drawing.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

// The program's own icon as the first look found it: every later choice replaces the window icon, so reading it
// again would hand back the last choice instead.
const QIcon& bundleAppIcon() {
    static const QIcon icon = QGuiApplication::windowIcon();
    return icon;
}

} // namespace

void rememberBundleAppIcon() {
    (void)bundleAppIcon();
}

std::optional<QIcon> appIconSelectionImage(AppIconSelection selection) {
    const QIcon& bundle = bundleAppIcon();
    switch (selection) {
    case AppIconSelection::current:
        if (bundle.isNull()) return std::nullopt;
        return bundle;
    case AppIconSelection::v1:
        return appIconFile(QStringLiteral(":/icons/V1AppIcon.png"));
    case AppIconSelection::alpha:
        return appIconFile(QStringLiteral(":/icons/AlphaAppIcon.png"));
    }
    return std::nullopt;
}

} // namespace quayline
