#pragma once

#include <QString>

class QAbstractButton;

namespace quayline {

// The label of a plain button inside a settings row: a title with a symbol before it.
struct SettingsInlineActionLabel {
    QString title;
    QString systemImage; // an icon name of the desktop's theme

    // Gives the button this label, flat as plain buttons are.
    void applyTo(QAbstractButton* button) const;
};

} // namespace quayline
