/*
 * Offers the widgets a stack can still take and hands the picked one to a callback. Built-in and
 * marketplace definitions are joined, those whose type the stack already holds are dropped, and
 * the search text narrows the rest; rebuild() turns the result into cards or an empty state. It
 * runs again when the search text changes, when the marketplace generation setting changes and
 * when the sheet is shown. The stack is a copy taken at construction, so widgets added to the
 * original later do not alter what is offered.
 */
#include "settingswindow/pages/WidgetStackAddWidgetSheet.h"

#include "core/SafeLocalizedFormat.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsShownText.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetPickerCard.h"
#include "widgets/framework/WidgetPickerSections.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace quayline {

WidgetStackAddWidgetSheet::WidgetStackAddWidgetSheet(const WidgetStackConfig& config, WidgetMarketplace* marketplace,
                                                     std::function<void(const WidgetDefinition&)> onPick,
                                                     std::function<void()> onCancel, QWidget* parent)
    : SettingsPickerSheet({.title = QCoreApplication::translate("Quayline", "Add Widget", "Add widget sheet title"),
                           .subtitle = SafeLocalizedFormat::format("Choose a widget for %@.",
                                                                   tunewell::shownText(config.displayTitle())),
                           .searchPlaceholder = QCoreApplication::translate("Quayline", "Search Widgets",
                                                                            "Add widget sheet search placeholder"),
                           .minimumSize = QSize(520, 480),
                           .idealSize = QSize(560, 600),
                           .cancel = std::move(onCancel)},
                          parent)
    , m_config(config)
    , m_marketplace(marketplace)
    , m_onPick(std::move(onPick)) {
    connect(this, &SettingsPickerSheet::searchTextChanged, this, &WidgetStackAddWidgetSheet::rebuild);
    // Return in the search picks the first widget it found, as a click on its card would.
    connect(&searchField(), &QLineEdit::returnPressed, this, [this] {
        // Without this check Return in an empty search would pick the first of all offered
        // widgets, though nothing was searched for.
        if (searchText().isEmpty() || !m_onPick) return;
        const std::vector<WidgetDefinition> shown = filteredDefinitions();
        if (!shown.empty()) m_onPick(shown.front());
    });
    // A marketplace widget installed, updated or removed while the sheet is open.
    auto* generation = SettingsStore::changes({&SettingsKeys::marketplaceWidgetGeneration()}, false).release();
    // release() gave up the owning pointer, so the sheet becomes the parent and deletes the
    // watcher along with itself.
    generation->setParent(this);
    connect(generation, &SettingsChanges::changed, this, &WidgetStackAddWidgetSheet::rebuild);
    rebuild();
}

WidgetStackAddWidgetSheet::~WidgetStackAddWidgetSheet() = default;

std::vector<WidgetDefinition>
WidgetStackAddWidgetSheet::availableDefinitions(const WidgetStackConfig& config,
                                                const std::vector<WidgetDefinition>& marketplace) {
    // Types are collected, not instances: a stack holding two instances of one type id yields one
    // entry here, and that type is no longer offered.
    QSet<QString> inUse;
    for (const WidgetInstance& instance : config.widgetInstances)
        inUse.insert(instance.typeId);
    std::vector<WidgetDefinition> available;
    const auto keep = [&](const WidgetDefinition& definition) {
        if (!inUse.contains(definition.id) && definition.id != QLatin1String("trash")) available.push_back(definition);
    };
    // Built-in definitions go in first and therefore lead the list; the filter below keeps this
    // order.
    for (const WidgetDefinition& definition : WidgetDefinition::allBuiltIn())
        keep(definition);
    for (const WidgetDefinition& definition : marketplace)
        keep(definition);
    return available;
}

std::vector<WidgetDefinition>
WidgetStackAddWidgetSheet::filteredDefinitions(const std::vector<WidgetDefinition>& available,
                                               const QString& searchText) {
    if (searchText.isEmpty()) return available;
    std::vector<WidgetDefinition> shown;
    for (const WidgetDefinition& definition : available) {
        bool matches = definition.name.contains(searchText, Qt::CaseInsensitive);
        // Keywords are looked at only while nothing has matched. For a widget named "Weather" with
        // the keyword "rain", the search "RA" misses the name and matches the keyword.
        for (int i = 0; !matches && i < definition.keywords.size(); ++i)
            matches = definition.keywords[i].contains(searchText, Qt::CaseInsensitive);
        if (matches) shown.push_back(definition);
    }
    return shown;
}

std::vector<WidgetDefinition> WidgetStackAddWidgetSheet::availableDefinitions() const {
    // Without a marketplace an empty list stands in, which leaves the built-in widgets.
    return availableDefinitions(m_config,
                                m_marketplace ? m_marketplace->widgetDefinitions() : std::vector<WidgetDefinition>{});
}

std::vector<WidgetDefinition> WidgetStackAddWidgetSheet::filteredDefinitions() const {
    return filteredDefinitions(availableDefinitions(), searchText());
}

void WidgetStackAddWidgetSheet::showEvent(QShowEvent* event) {
    SettingsPickerSheet::showEvent(event);
    // Widgets installed since the marketplace last loaded are offered too.
    if (m_marketplace) m_marketplace->loadAll();
    // Called directly after loading, so the cards are current whether or not the load changed the
    // generation setting.
    rebuild();
}

void WidgetStackAddWidgetSheet::rebuild() {
    const std::vector<WidgetDefinition> available = availableDefinitions();
    const QString search = searchText();
    const std::vector<WidgetDefinition> shown = filteredDefinitions(available, search);
    // Both members are reset before either branch, so sections() does not report the cards of an
    // earlier build while an empty state shows, nor emptyStateTitle() an old title while cards
    // show.
    m_sections = nullptr;
    m_emptyTitle.clear();
    if (available.empty() || shown.empty()) {
        // Nothing available also means nothing shown, so that case is tested first: with all
        // widgets added and "abc" typed, the title says that all have been added, not that none
        // match.
        m_emptyTitle = available.empty() ? QCoreApplication::translate("Quayline", "All widgets have been added",
                                                                       "Add widget sheet empty state")
                                         : SafeLocalizedFormat::format("No widgets match \"%@\"", search);
        auto* centred = new QWidget;
        auto* column = new QVBoxLayout(centred);
        column->addStretch(1);
        column->addWidget(new tunewell::SettingsEmptyState(available.empty() ? QStringLiteral("checkmark.circle")
                                                                             : QStringLiteral("magnifyingglass"),
                                                           m_emptyTitle, std::nullopt));
        column->addStretch(1);
        setContent(centred);
        return;
    }
    // The cards' callbacks hold a guarded pointer, since a pick can lead the host to close the
    // sheet; it turns null once the sheet is destroyed.
    const QPointer<WidgetStackAddWidgetSheet> self(this);
    m_sections = new WidgetPickerSections(shown, !search.isEmpty(),
                                          [self](const WidgetDefinition& definition) -> QWidget* {
                                              // The card's callback captures the definition by
                                              // value, because `shown` ends with this method while
                                              // the card can be clicked long after.
                                              return new WidgetPickerCard(definition, [self, definition] {
                                                  if (self && self->m_onPick) self->m_onPick(definition);
                                              });
                                          },
                                          {{10}, {10}});
    m_sections->setContentsMargins(20, 20, 20, 20);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop the scrolling; the wheel still moves the content.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the sections, so m_sections only refers to them.
    scroll->setWidget(m_sections);
    setContent(scroll);
}

} // namespace quayline
