#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace tunewell {

// Shows a page of the settings window (by its tab id) and brings the setting with the search-target
// identifier into view, when one is given.
using SettingsNavigate = std::function<void(qint64 page, const std::optional<QString>& target)>;

// Installs the navigation action for the views inside `root` (the settings window installs its own);
// an empty action removes it.
void setSettingsNavigate(QWidget* root, SettingsNavigate action);
// The action installed on the nearest view around `view` (itself included, sheets through their
// parent window); one that does nothing when none is.
SettingsNavigate settingsNavigate(const QWidget* view);

// Told when the scroll target of the root around it changes to another value.
class SettingsScrollTargetObserver {
public:
    virtual ~SettingsScrollTargetObserver() = default;
    virtual void settingsScrollTargetChanged(const std::optional<QString>& target) = 0;

protected:
    SettingsScrollTargetObserver() = default;
};

// The search target that the views inside `root` should bring into view now (the settings window's root view
// sets it when a hit or a link asks for a setting, and clears it again). A change to another value tells every
// SettingsScrollTargetObserver object inside `root`; an equal value tells nothing.
void setSettingsScrollTarget(QWidget* root, const std::optional<QString>& target);
// The target set on the nearest view around `view` (itself included, sheets through their parent window); none
// when no view around it sets one.
std::optional<QString> settingsScrollTarget(const QWidget* view);

} // namespace tunewell
