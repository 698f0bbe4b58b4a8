#pragma once

#include "dock/bar/InitializerShortcutDefinition.h"

class QWidget;

namespace platform {
class KeyTap;
}

namespace quayline {

class ResettableKeyboardShortcutRecorder;

// The window-cycling key rows of the Shortcuts page and the recorder of a shortcut that follows the
// initializer key.
namespace PreviewNavigatorKeyRecorders {
// "Confirm Key": a single key, Return by default.
QWidget* confirmKeyRecorder(platform::KeyTap* keyTap);
// "Back Key": a single key or a modifier alone, none by default.
QWidget* backKeyRecorder(platform::KeyTap* keyTap);
ResettableKeyboardShortcutRecorder* initializerShortcutRecorder(platform::KeyTap* keyTap,
                                                                InitializerShortcutDefinition shortcut);
} // namespace PreviewNavigatorKeyRecorders

} // namespace quayline
