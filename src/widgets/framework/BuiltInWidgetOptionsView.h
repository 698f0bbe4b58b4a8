#pragma once

#include "model/WidgetInstance.h"
#include "widgets/framework/BuiltInWidgetOptionEditorServices.h"
#include "widgets/framework/WidgetBinding.h"
#include "widgets/framework/WidgetOptionDescriptor.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quayline {

class BuiltInWidgetModule;

// Edits the options a module declares for one placed widget: one control per option that applies to the
// current values, in declaration order, each writing straight into the instance's stored options. It shows
// and edits the stored options only, never the legacy settings laid over them when a module reads them.
class BuiltInWidgetOptionsView : public QWidget {
    Q_OBJECT
public:
    // The module must outlive the view.
    BuiltInWidgetOptionsView(const BuiltInWidgetModule& module, WidgetBinding<WidgetInstance> instance,
                             bool showsEmptyState, BuiltInWidgetOptionEditorServices services = {},
                             QWidget* parent = nullptr);

    // The printf format of a number option's value: "%.0f", or "%.0f " and the unit with its "%" doubled.
    static QString numberFormat(const QString& unit);

    const BuiltInWidgetModule& module() const { return *m_module; }
    // Reads the instance again: values, and which options apply. Call it when the instance changed elsewhere.
    void refresh();

    // The control of the option with that key, shown or not; none for an undeclared key.
    QWidget* control(const QString& key) const;
    // The note below a control; none for choices, which show it in their picker, and options without one.
    QLabel* footnote(const QString& key) const;
    // Whether the option takes part in the column now.
    bool showsOption(const QString& key) const;
    // "No additional options"; none unless the module declares no options and the empty state is on.
    QLabel* emptyState() const { return m_emptyState; }

private:
    struct Entry {
        WidgetOptionDescriptor descriptor;
        QWidget* control = nullptr;
        QLabel* footnote = nullptr;
        std::function<void()> show; // puts the current value in the control
    };

    std::optional<WidgetOptionValue> read(const QString& key) const;
    bool readBool(const QString& key) const;
    double readNumber(const QString& key) const;
    QString readString(const QString& key) const;
    QStringList readStrings(const QString& key) const;
    void write(const QString& key, const WidgetOptionValue& value);
    void addEntry(const WidgetOptionDescriptor& descriptor, QVBoxLayout* column);
    const Entry* entry(const QString& key) const;

    const BuiltInWidgetModule* m_module;
    WidgetBinding<WidgetInstance> m_instance;
    BuiltInWidgetOptionEditorServices m_services;
    std::vector<WidgetOptionDescriptor> m_descriptors;
    std::vector<Entry> m_entries;
    QLabel* m_emptyState = nullptr;
};

} // namespace quayline
