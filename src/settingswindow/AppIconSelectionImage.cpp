#include "settingswindow/AppIconSelectionImage.h"

#include <QFile>
#include <QGuiApplication>

namespace quayline {
namespace {

std::optional<QIcon> iconFile(const QString& path) {
    if (!QFile::exists(path)) return std::nullopt;
    return QIcon(path);
}

} // namespace

std::optional<QIcon> appIconSelectionImage(AppIconSelection selection) {
    switch (selection) {
    case AppIconSelection::current: {
        const QIcon icon = QGuiApplication::windowIcon();
        if (icon.isNull()) return std::nullopt;
        return icon;
    }
    case AppIconSelection::v1:
        return iconFile(QStringLiteral(":/icons/V1AppIcon.png"));
    case AppIconSelection::alpha:
        return iconFile(QStringLiteral(":/icons/AlphaAppIcon.png"));
    }
    return std::nullopt;
}

} // namespace quayline
