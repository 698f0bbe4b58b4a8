#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QStandardPaths>
#include <QString>

#include <utility>

namespace quayline::test {

// The two schemes the widget kit is drawn in, as the application's palette gives them.
inline QPalette widgetPalette(bool dark) {
    QPalette palette;
    const QColor window = dark ? QColor(50, 50, 50) : QColor(236, 236, 236);
    const QColor text = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Button, window);
    return palette;
}

inline const char* schemeName(bool dark) {
    return dark ? "dark" : "light";
}

// Symbols come from the icon theme; the tests draw with the one every machine of ours has, found where the
// desktop keeps themes (the offscreen platform names no place of its own).
inline void useTestIconTheme() {
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory))
        if (!paths.contains(folder)) paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// Pixels whose alpha is above `threshold` inside `rect`.
inline int inkIn(const QImage& image, const QRect& rect, int threshold = 40) {
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold) ++count;
    return count;
}

} // namespace quayline::test
