#pragma once

#include <QMetaType>

namespace paneforge {

// Mission Control: a transition began, or the Dock's Mission Control state changed.
enum class ExposeEvent { transitionBegan, stateChanged };

} // namespace paneforge

Q_DECLARE_METATYPE(paneforge::ExposeEvent)
