#pragma once

#include "model/DockAppState.h"
#include "platform/AppMenus.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quayline::test {

// Builders for scripted exported menus.
inline platform::AppMenuEntry menuItem(const QString& title, QStringList shortcut = {}, bool enabled = true) {
    return platform::AppMenuEntry{.title = title, .isEnabled = enabled, .shortcut = std::move(shortcut)};
}

inline platform::AppMenuEntry menuSeparator() {
    return platform::AppMenuEntry{.isEnabled = false, .isSeparator = true};
}

inline platform::AppMenuEntry submenu(const QString& title, std::vector<platform::AppMenuEntry> children,
                                      bool enabled = true) {
    return platform::AppMenuEntry{
        .title = title, .isEnabled = enabled, .hasSubmenu = true, .children = std::move(children)};
}

// File > Save (Ctrl+S), a separator, Export > PDF, Print (disabled), a separator; Empty > a separator and a
// disabled item: what the test exporter app shows too.
inline std::vector<platform::AppMenuEntry> exporterMenus() {
    return {submenu(QStringLiteral("File"),
                    {menuItem(QStringLiteral("Save"), {QStringLiteral("Control"), QStringLiteral("s")}),
                     menuSeparator(), submenu(QStringLiteral("Export"), {menuItem(QStringLiteral("PDF"))}),
                     menuItem(QStringLiteral("Print"), {}, false), menuSeparator()}),
            submenu(QStringLiteral("Empty"), {menuSeparator(), menuItem(QStringLiteral("Nothing"), {}, false)})};
}

// The dock's state of a running app, as a hovered icon hands it over.
inline DockAppState hoveredApp(const QString& bundleIdentifier, std::optional<pid_t> pid) {
    DockAppState state;
    state.bundleIdentifier = bundleIdentifier;
    state.pid = pid;
    return state;
}

} // namespace quayline::test
