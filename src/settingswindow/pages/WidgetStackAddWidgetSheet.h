#pragma once

#include "model/WidgetStackConfig.h"
#include "settingswindow/pages/SettingsPickerSheet.h"
#include "widgets/framework/WidgetDefinition.h"

#include <functional>
#include <vector>

namespace quayline {

class WidgetMarketplace;
class WidgetPickerSections;

// "Add Widget": every built-in and loaded marketplace widget the stack does not hold yet (never the Trash),
// searchable by name and keyword, grouped by category. A pick (a card's click, or Return in the search for the
// first widget found) goes to `onPick`; the host adds the widget and closes the sheet.
class WidgetStackAddWidgetSheet : public SettingsPickerSheet {
    Q_OBJECT
public:
    // The marketplace (none: built-in widgets only) must outlive the sheet.
    WidgetStackAddWidgetSheet(const WidgetStackConfig& config, WidgetMarketplace* marketplace,
                              std::function<void(const WidgetDefinition&)> onPick, std::function<void()> onCancel,
                              QWidget* parent);
    ~WidgetStackAddWidgetSheet() override;

    static std::vector<WidgetDefinition> availableDefinitions(const WidgetStackConfig& config,
                                                              const std::vector<WidgetDefinition>& marketplace);
    // An empty search shows all; otherwise the name, then each keyword, compared without case.
    static std::vector<WidgetDefinition> filteredDefinitions(const std::vector<WidgetDefinition>& available,
                                                             const QString& searchText);

    std::vector<WidgetDefinition> availableDefinitions() const;
    std::vector<WidgetDefinition> filteredDefinitions() const;
    // None while an empty state shows.
    WidgetPickerSections* sections() const { return m_sections; }
    // The empty state's title; empty while entries show.
    QString emptyStateTitle() const { return m_emptyTitle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    WidgetStackConfig m_config;
    WidgetMarketplace* m_marketplace;
    std::function<void(const WidgetDefinition&)> m_onPick;
    WidgetPickerSections* m_sections = nullptr;
    QString m_emptyTitle;
};

} // namespace quayline
