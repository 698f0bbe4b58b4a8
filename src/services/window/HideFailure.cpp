#include "services/window/HideFailure.h"

#include <QCoreApplication>

namespace quayline {

HideFailure::HideFailure(Kind kind, QString underlyingError)
    : m_kind(kind)
    , m_underlyingError(std::move(underlyingError))
    , m_what(message().toStdString()) {}

QString HideFailure::message() const {
    switch (m_kind) {
    case Kind::noFrontmostApp:
        //: The window hider found no application to hide a window of
        return QCoreApplication::translate("Quayline", "No frontmost application is available.");
    case Kind::noVisibleWindow:
        //: The window hider found only minimized or hidden windows
        return QCoreApplication::translate("Quayline", "The frontmost application has no visible window to hide.");
    case Kind::notOnDesktop:
        //: The window hider only hides windows of ordinary desktops
        return QCoreApplication::translate(
            "Quayline", "Only windows on a Desktop space can be hidden. Fullscreen and tiled windows are skipped.");
    case Kind::stashUnavailable:
        //: The window hider could not make the space it parks windows in
        return QCoreApplication::translate("Quayline", "The hidden-window space could not be created.");
    case Kind::stashFailed:
        //: Followed by the error the window server gave
        return QCoreApplication::translate("Quayline", "Hiding the window failed: ") + m_underlyingError;
    }
    return {};
}

} // namespace quayline
