#include "app/SystemDockPreferences.h"

#include <QByteArray>

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace quayline {

// No backend offers the system Dock's preference domain yet: nothing to read, hide or restore.
std::optional<QString> readNativeDockPreference(platform::Platform&, const QString&) {
    return std::nullopt;
}

void hideNativeDock(platform::Platform&) {}

void restoreNativeDock(platform::Platform&) {}

bool nativeDockAutohideDelayKeepsItHidden(const std::optional<QString>& autohideDelay) {
    if (!autohideDelay) return false;
    const QByteArray text = autohideDelay->toUtf8();
    if (text.isEmpty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    // strtod follows LC_NUMERIC; the application never changes it from "C".
    char* end = nullptr;
    const double value = std::strtod(text.constData(), &end);
    if (end != text.constData() + text.size()) return false;
    return value >= 1000;
}

} // namespace quayline
