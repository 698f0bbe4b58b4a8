/*
 * Marks widgets for the settings search and the new-setting badge: each mark stores an identifier
 * as a dynamic property, which the matching getter reads back, and attaches a helper object to the
 * widget. A separate helper indents a row.
 */
#include "tunewell/SettingsViewMarks.h"

#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsSearchHighlight.h"

#include <QHBoxLayout>
#include <QVariant>
#include <QWidget>

namespace tunewell {

namespace {
// The settings search and the badge service find marked views by these properties.
constexpr const char* searchTargetProperty = "tunewellSettingsSearchTarget";
constexpr const char* newBadgeProperty = "tunewellSettingsNewBadge";
} // namespace

// Marking again replaces the earlier highlight. An empty identifier removes it and adds none.
void settingsSearchTarget(QWidget* view, const QString& entryIdentifier) {
    if (!view) return;
    view->setProperty(searchTargetProperty, entryIdentifier);
    delete SettingsSearchHighlight::of(view);
    if (!entryIdentifier.isEmpty()) new SettingsSearchHighlight(view, entryIdentifier);
}

// Unlike the search mark, an empty identifier still gets a dot object.
void settingsNewBadge(QWidget* view, const QString& entryIdentifier) {
    if (!view) return;
    view->setProperty(newBadgeProperty, entryIdentifier);
    delete SettingsNewBadgeDot::of(view);
    new SettingsNewBadgeDot(view, entryIdentifier);
}

QString settingsSearchTargetOf(const QWidget* view) {
    return view ? view->property(searchTargetProperty).toString() : QString();
}

QString settingsNewBadgeOf(const QWidget* view) {
    return view ? view->property(newBadgeProperty).toString() : QString();
}

// The row takes over `view` but has no parent itself, so the caller must place it.
QWidget* settingsIndent(QWidget* view, int width) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(width);
    layout->addWidget(view, 1, Qt::AlignVCenter);
    return row;
}

} // namespace tunewell
