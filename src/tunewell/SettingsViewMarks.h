#pragma once

#include <QString>

class QWidget;

namespace tunewell {

// Marks the view as the target of a settings-search entry: choosing the entry scrolls to it, and the view lights
// up while the scroll target around it names the entry (SettingsSearchHighlight).
void settingsSearchTarget(QWidget* view, const QString& entryIdentifier);
// Marks the view to carry the new-setting dot of the entry (SettingsNewBadgeRegistry::current decides) and to
// report the entry seen whenever the view comes on screen.
void settingsNewBadge(QWidget* view, const QString& entryIdentifier);
// The entry identifiers a view was marked with; empty when none.
QString settingsSearchTargetOf(const QWidget* view);
QString settingsNewBadgeOf(const QWidget* view);

// The view behind a clear leading space of `width` points, stretched to the full row width.
QWidget* settingsIndent(QWidget* view, int width);

} // namespace tunewell
