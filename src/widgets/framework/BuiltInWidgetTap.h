#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace quayline {

// What a click on a widget tile asks for.
struct BuiltInWidgetTap {
    enum class Kind { openURL, openApp, perform, none, showPanel };

    Kind kind = Kind::showPanel;
    QUrl url;                     // openURL
    QString bundleIdentifier;     // openApp: the application's desktop-file id
    std::function<void()> action; // perform: runs on the main thread

    static BuiltInWidgetTap openURL(const QUrl& url) { return {Kind::openURL, url, {}, {}}; }
    static BuiltInWidgetTap openApp(const QString& bundleIdentifier) {
        return {Kind::openApp, {}, bundleIdentifier, {}};
    }
    static BuiltInWidgetTap perform(std::function<void()> action) { return {Kind::perform, {}, {}, std::move(action)}; }
    static BuiltInWidgetTap none() { return {Kind::none, {}, {}, {}}; }
    static BuiltInWidgetTap showPanel() { return {}; }
};

} // namespace quayline
