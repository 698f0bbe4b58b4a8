#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tunewell {

// Shows a page of the settings window (by index) and brings the setting with the search-target
// identifier into view, when one is given.
using SettingsNavigate = std::function<void(int page, const std::optional<QString>& target)>;

// Installs the navigation action for the views inside `root` (the settings window installs its own);
// an empty action removes it.
void setSettingsNavigate(QWidget* root, SettingsNavigate action);
// The action installed on the nearest view around `view` (itself included, sheets through their
// parent window); one that does nothing when none is.
SettingsNavigate settingsNavigate(const QWidget* view);

} // namespace tunewell
