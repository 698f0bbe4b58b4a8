#pragma once

#include "widgets/framework/BuiltInWidgetOptionEditorServices.h"
#include "widgets/framework/WidgetBinding.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tunewell {
class SettingsListAddButton;
}

namespace quayline {

class BuiltInWidgetRemoveButton;

// Edits a widget option that is a list of applications (bundle identifiers): one row per app with its icon,
// name and a remove button, and "Add Apps" below, which appends the chosen apps the list lacks.
class BuiltInWidgetAppListEditor : public QWidget {
    Q_OBJECT
public:
    BuiltInWidgetAppListEditor(const QString& title, WidgetBinding<QStringList> bundleIdentifiers,
                               BuiltInWidgetOptionEditorServices services, QWidget* parent = nullptr);

    // The name of an app's row: its installed name without ".app", else the bundle identifier itself.
    static QString displayName(const QString& bundleIdentifier, const WidgetDefinition::ApplicationLookup& lookup);

    // Shows the bound list again.
    void refresh();

    int rowCount() const { return int(m_shown.size()); }
    QLabel* nameLabel(int position) const;
    BuiltInWidgetRemoveButton* removeButton(int position) const;
    tunewell::SettingsListAddButton* addButton() const { return m_add; }

private:
    QWidget* makeRow(const QString& bundleIdentifier);
    void write(const QStringList& bundleIdentifiers);
    void addChosenApps();

    WidgetBinding<QStringList> m_binding;
    BuiltInWidgetOptionEditorServices m_services;
    QVBoxLayout* m_rowsLayout;
    QStringList m_shown;
    QList<QWidget*> m_rows;
    tunewell::SettingsListAddButton* m_add;
};

} // namespace quayline
