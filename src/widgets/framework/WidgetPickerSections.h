#pragma once

#include "widgets/framework/WidgetDefinition.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace quayline {

// One column of the picker's grids.
struct WidgetPickerGridColumn {
    int minimumWidth = 0;
    bool operator==(const WidgetPickerGridColumn&) const = default;
};

// The localized title of the picker's section of marketplace widgets, also their cards' subtitle.
QString widgetPickerMarketplaceTitle();

// The add-widget picker's content: the definitions grouped into one section per category (in category order,
// empty categories left out) and a last "Marketplace" section for those without a category; while searching,
// one grid of every definition in the given order without headers. Each card comes from `card`.
class WidgetPickerSections : public QWidget {
    Q_OBJECT
public:
    using CardBuilder = std::function<QWidget*(const WidgetDefinition&)>;

    struct Section {
        std::optional<BuiltInWidgetCategory> category; // none: the marketplace section
        QString title;
        std::vector<WidgetDefinition> definitions;
    };

    static constexpr int rowSpacing = 10;
    static constexpr int sectionSpacing = 14;
    static constexpr int headerSpacing = 6;

    WidgetPickerSections(std::vector<WidgetDefinition> definitions, bool isSearching, CardBuilder card,
                         std::vector<WidgetPickerGridColumn> columns, QWidget* parent = nullptr);

    // The sections of browsing; each keeps the given order of its definitions.
    static std::vector<Section> sections(const std::vector<WidgetDefinition>& definitions);

    // Shows new definitions, or the same in the other mode.
    void setDefinitions(std::vector<WidgetDefinition> definitions, bool isSearching);

    bool isSearching() const { return m_isSearching; }
    // The headers as shown (upper-cased), in order; none while searching.
    QStringList headerTexts() const;
    // The ids of the cards of each grid, in order.
    std::vector<QStringList> gridIds() const;
    // The card shown for a definition id; none when it is not shown.
    QWidget* card(const QString& id) const;

private:
    QWidget* makeGrid(const std::vector<WidgetDefinition>& definitions);
    void rebuild();

    std::vector<WidgetDefinition> m_definitions;
    bool m_isSearching;
    CardBuilder m_card;
    std::vector<WidgetPickerGridColumn> m_columns;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QStringList m_headers;
    std::vector<QStringList> m_gridIds;
    std::vector<std::pair<QString, QWidget*>> m_cards;
};

} // namespace quayline
