/*
 * Lays out the add-widget picker as one grid of search results or as a titled grid per category,
 * with marketplace widgets last. The constructor and setDefinitions() store their input and call
 * rebuild(), which discards the old content and builds it anew through makeGrid() and the card
 * builder. m_headers, m_gridIds and m_cards mirror the last build and are what the accessors read,
 * so they have to be reset and filled together with the widgets.
 */
#include "widgets/framework/WidgetPickerSections.h"

#include "tunewell/SettingsAppearance.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

QString widgetPickerMarketplaceTitle() {
    //: Widget picker category for marketplace widgets
    return QCoreApplication::translate("WidgetPickerSections", "Marketplace");
}

WidgetPickerSections::WidgetPickerSections(std::vector<WidgetDefinition> definitions, bool isSearching,
                                           CardBuilder card, std::vector<WidgetPickerGridColumn> columns,
                                           QWidget* parent)
    : QWidget(parent)
    , m_definitions(std::move(definitions))
    , m_isSearching(isSearching)
    , m_card(std::move(card))
    , m_columns(std::move(columns))
    , m_layout(new QVBoxLayout(this)) {
    // makeGrid() divides by the number of columns, so there has to be at least one.
    if (m_columns.empty()) m_columns.push_back({});
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

std::vector<WidgetPickerSections::Section>
WidgetPickerSections::sections(const std::vector<WidgetDefinition>& definitions) {
    std::vector<Section> sections;
    // Sections follow the order of allCases(), while definitions inside a section keep their input
    // order.
    for (const BuiltInWidgetCategory category : OptionEnumeration<BuiltInWidgetCategory>::allCases()) {
        Section section{category, builtInWidgetCategoryTitle(category), {}};
        for (const WidgetDefinition& definition : definitions)
            if (definition.category == category) section.definitions.push_back(definition);
        // An empty category is dropped, so no header stands above an empty grid.
        if (!section.definitions.empty()) sections.push_back(std::move(section));
    }
    // An empty category equals none of the cases above, so these definitions are still unplaced
    // and are gathered here.
    Section marketplace{std::nullopt, widgetPickerMarketplaceTitle(), {}};
    for (const WidgetDefinition& definition : definitions)
        if (!definition.category) marketplace.definitions.push_back(definition);
    if (!marketplace.definitions.empty()) sections.push_back(std::move(marketplace));
    return sections;
}

// Rebuilds even when nothing differs, so card pointers obtained before this call must not be used
// after it.
void WidgetPickerSections::setDefinitions(std::vector<WidgetDefinition> definitions, bool isSearching) {
    m_definitions = std::move(definitions);
    m_isSearching = isSearching;
    rebuild();
}

QWidget* WidgetPickerSections::makeGrid(const std::vector<WidgetDefinition>& definitions) {
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setVerticalSpacing(rowSpacing);
    const int columns = int(m_columns.size());
    QStringList ids;
    std::vector<QWidget*> cards;
    int narrowest = 0; // the width every card needs
    for (const WidgetDefinition& definition : definitions) {
        QWidget* card = m_card ? m_card(definition) : nullptr;
        // Recorded before the null check: gridIds() lists each definition of the grid, while
        // card() finds only those for which a card was built.
        ids << definition.id;
        if (!card) continue;
        // An Ignored policy makes the layout disregard the card's width hint, so the hint is
        // gathered here and comes back below as a minimum width of the columns.
        narrowest = std::max(narrowest, card->minimumSizeHint().width());
        // The columns, not the cards' own wishes, decide the width: every card fills a column of one width.
        QSizePolicy policy = card->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        card->setSizePolicy(policy);
        // The position counts built cards, so a skipped one leaves no gap. With 3 columns, the
        // fifth card (index 4) lands in row 1, column 1.
        cells->addWidget(card, int(cards.size()) / columns, int(cards.size()) % columns);
        m_cards.emplace_back(definition.id, card);
        cards.push_back(card);
    }
    // A grid of fewer cards than columns keeps its empty columns, and the spacing beside them, as in the others:
    // a layout leaves out a column that holds nothing shown.
    for (int column = int(cards.size()); column < columns; ++column) {
        // Reached only when the first row is not full: 2 cards in 3 columns get one filler, 3 or
        // more cards get none.
        auto* filler = new QWidget;
        filler->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        filler->setAttribute(Qt::WA_TransparentForMouseEvents);
        cells->addWidget(filler, 0, column);
    }
    for (int column = 0; column < columns; ++column) {
        // The larger need wins: a column set to 120 with a card that needs 140 becomes at least
        // 140.
        cells->setColumnMinimumWidth(column, std::max(m_columns[std::size_t(column)].minimumWidth, narrowest));
        cells->setColumnStretch(column, 1);
    }
    m_gridIds.push_back(ids);
    return grid;
}

void WidgetPickerSections::rebuild() {
    if (m_content) {
        // Later: a card's open action, which led here, may still be running.
        m_content->hide();
        // Deletion waits for the event loop, and without the hide above the old content would keep
        // its place beside the new one until then.
        m_content->deleteLater();
    }
    // m_cards holds plain pointers into the content that is going away, so it must be emptied
    // before new cards are added.
    m_headers.clear();
    m_gridIds.clear();
    m_cards.clear();
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_layout->addWidget(m_content);
    // Search results form one grid in the order given, without headers. With no results no grid is
    // made, so headerTexts() and gridIds() are both empty.
    if (m_isSearching) {
        column->setSpacing(rowSpacing);
        if (!m_definitions.empty()) column->addWidget(makeGrid(m_definitions));
        return;
    }
    column->setSpacing(sectionSpacing);
    for (const Section& section : sections(m_definitions)) {
        auto* box = new QWidget;
        auto* parts = new QVBoxLayout(box);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(headerSpacing);
        auto* header = new QLabel(section.title.toUpper());
        // Without this, QLabel would guess the format and could read a title with tags in it as
        // rich text.
        header->setTextFormat(Qt::PlainText);
        header->setContentsMargins(2, 0, 2, 0);
        header->setFont(tunewell::settingsFont(header->font(), 10, QFont::DemiBold));
        QPalette muted = header->palette();
        muted.setColor(QPalette::WindowText, tunewell::primaryColor(muted, 0.76));
        header->setPalette(muted);
        parts->addWidget(header);
        parts->addWidget(makeGrid(section.definitions));
        // Taken from the label, so headerTexts() returns the upper-case text as shown, not the
        // section's title.
        m_headers << header->text();
        column->addWidget(box);
    }
}

QStringList WidgetPickerSections::headerTexts() const {
    return m_headers;
}

std::vector<QStringList> WidgetPickerSections::gridIds() const {
    return m_gridIds;
}

QWidget* WidgetPickerSections::card(const QString& id) const {
    // If an id occurs twice, the card built first is returned.
    for (const auto& [cardId, card] : m_cards)
        if (cardId == id) return card;
    return nullptr;
}

} // namespace quayline
