#pragma once

#include <QString>

#include <functional>

namespace quayline {

// An entry that an app icon cell adds to its action panel.
struct AppIconContextAction {
    QString id;
    QString iconName; // a symbol name
    QString title;
    bool isDestructive = false;
    std::function<void()> perform;
};

} // namespace quayline
