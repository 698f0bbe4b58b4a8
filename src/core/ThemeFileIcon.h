#pragma once

#include <QIcon>
#include <QString>

#include <memory>

namespace quayline {

class IconThemeFiles;

// Icons of the desktop's theme drawn from its files as IconThemeFiles reads them (regular files of bounded size),
// never through QIcon::fromTheme, whose loader opens whatever the theme folders hold and would wait for good on a
// FIFO there.
struct ThemeFileIcon {
    // The icon `name` of those theme files; drawn on demand, each size kept once drawn.
    static QIcon icon(const QString& name, std::shared_ptr<const IconThemeFiles> files);
    // The first of `name` and `fallbackName` that the current theme has, else `fallback`. Main thread.
    static QIcon fromTheme(const QString& name, const QIcon& fallback = {});
    static QIcon fromTheme(const QString& name, const QString& fallbackName, const QIcon& fallback = {});
};

} // namespace quayline
