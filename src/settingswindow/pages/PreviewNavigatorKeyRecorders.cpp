/*
 * Builds the confirm-key and back-key rows, each a titled settings row around a resettable
 * recorder, and a bare recorder for shortcuts of the initializer. The recorders differ in the kind
 * they are given along with the key tap. No parent is passed to these widgets, so the caller has
 * to put them in a layout or otherwise take them over.
 */
#include "settingswindow/pages/PreviewNavigatorKeyRecorders.h"

#include "settingswindow/controls/ResettableKeyboardShortcutRecorder.h"
#include "tunewell/SettingsRow.h"

#include <QCoreApplication>

namespace quayline::PreviewNavigatorKeyRecorders {
namespace {

// Qt looks a text up by context, source and this comment together, so changing one of them loses
// the translation and shows the English text.
QString title(const char* english) {
    return QCoreApplication::translate("PreviewNavigatorKeyRecorders", english, "Settings control title");
}

QString description(const char* english) {
    return QCoreApplication::translate("PreviewNavigatorKeyRecorders", english, "Settings control description");
}

} // namespace

QWidget* confirmKeyRecorder(platform::KeyTap* keyTap) {
    return new tunewell::SettingsRow(
        title("Confirm Key"), description("Confirm the selected window when confirmation mode is enabled"),
        new ResettableKeyboardShortcutRecorder(keyTap, ResettableKeyboardShortcutKind::confirmKey()));
}

QWidget* backKeyRecorder(platform::KeyTap* keyTap) {
    return new tunewell::SettingsRow(
        title("Back Key"),
        description("Cycle backward while the window switcher or preview navigator is open. When set, this key "
                    "replaces Shift with the switcher key."),
        new ResettableKeyboardShortcutRecorder(keyTap, ResettableKeyboardShortcutKind::backKey()));
}

ResettableKeyboardShortcutRecorder* initializerShortcutRecorder(platform::KeyTap* keyTap,
                                                                InitializerShortcutDefinition shortcut) {
    return new ResettableKeyboardShortcutRecorder(keyTap, ResettableKeyboardShortcutKind::initializer(shortcut));
}

} // namespace quayline::PreviewNavigatorKeyRecorders
