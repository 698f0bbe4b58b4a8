/*
 * Builds the hover activation switch and, in an advanced block below it, one toggle per item kind,
 * the delay and the instant hover switch. The kind toggles share a single stored set that names
 * the kinds switched off, so each one edits that set instead of owning a setting. sync() reads the
 * store back into the controls and hides the whole advanced block while hover activation is off.
 */
#include "settingswindow/pages/InteractionsHoverSection.h"

#include "settings/store/ClickKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

constexpr int indentWidth = 24;

// Holds plain C strings so that the table can be constexpr; title and description pass through
// text() only when the rows are built.
struct CategoryRow {
    const char* id;
    const char* title;
    const char* description;
};

// Paired with `categories` by index: entry 0 describes "apps", entry 3 "widgets". Reordering only
// one of the two arrays makes a toggle edit a kind its title does not name. A new category without
// an entry here still compiles, but leaves that row's strings null.
constexpr std::array<CategoryRow, InteractionsHoverSection::categories.size()> categoryRows{{
    {"interactions.hoverActivateApps", "Activate Apps on Hover", "Hover app icons to show their window previews"},
    {"interactions.hoverActivateFolders", "Activate Folders and Files on Hover",
     "Hover pinned folders, files, and links to fan them out"},
    {"interactions.hoverActivateTrash", "Activate Trash on Hover", "Hover the Trash widget to open its panel"},
    {"interactions.hoverActivateWidgets", "Activate Widgets on Hover", "Hover widgets to open their panels"},
}};

} // namespace

InteractionsHoverSection::InteractionsHoverSection(QWidget* parent)
    : tunewell::SettingsSection(text("Hover", "Settings section title"), parent) {
    m_activate = boundToggle(Keys::hoverToActivate(), "interactions.hoverToActivate", controlTitle("Activate on Hover"),
                             description("Hover any dock item to trigger it without holding: app previews, folder "
                                         "fan-outs, and widgets."));
    addRow(m_activate);

    QVBoxLayout* rows = nullptr;
    QWidget* content = column(rows);
    for (std::size_t index = 0; index < categories.size(); ++index) {
        const CategoryRow& row = categoryRows[index];
        auto* toggle = marked(
            new tunewell::SettingsToggle(text(row.title, "Settings control title"),
                                         text(row.description, "Settings control description")),
            row.id);
        // The handler captures this string by value, since it runs long after the loop has ended.
        const QString category = QLatin1String(categories[index]);
        // Reads the set at the moment of the click, so changes made through the other toggles are
        // kept. With {"trash"} stored, switching Apps off writes {"apps", "trash"}.
        connect(toggle, &tunewell::SettingsToggle::toggled, toggle, [category](bool on) {
            SettingsStore::write(Keys::hoverActivateExcludedCategories(),
                                 withCategoryActivated(SettingsStore::read(Keys::hoverActivateExcludedCategories()),
                                                       category, on));
        });
        m_categories[index] = toggle;
        rows->addWidget(toggle);
    }
    m_delay = boundSlider(Keys::hoverActivateDelay(), "interactions.hoverDelay", controlTitle("Hover Delay"), QString(),
                          {0, 1, 0.05}, "%.2fs");
    rows->addWidget(m_delay);
    m_instant = boundToggle(Keys::instantHoverWhenPanelOpen(), "interactions.instantHoverWhenPanelOpen",
                            controlTitle("Instant Hover When Panel Open"),
                            description("Skip hover delay when a panel is already showing"));
    rows->addWidget(m_instant);
    m_adjust = new tunewell::SettingsAdvancedSection(
        text("Adjust hover", "Settings section title"),
        description("Which items hover triggers, the delay before it fires, and instant hover when a panel is open."),
        true, true, indentWidth, content);
    addRow(m_adjust);
}

// Edits its own copy of the set and returns it. Erasing an absent kind or inserting one already
// there changes nothing, so repeating a state is harmless: {"folders", "trash"} with folders
// activated gives {"trash"}, and a second activation gives the same.
std::set<QString> InteractionsHoverSection::withCategoryActivated(std::set<QString> excluded, const QString& category,
                                                                  bool activated) {
    if (activated)
        excluded.erase(category);
    else
        excluded.insert(category);
    return excluded;
}

void InteractionsHoverSection::sync() {
    const bool hoverToActivate = SettingsStore::read(Keys::hoverToActivate());
    m_activate->setChecked(hoverToActivate);
    // Absent while hover activation is off; what it holds keeps its stored values.
    m_adjust->setVisible(hoverToActivate);
    // The set lists what is off, so the test is inverted: an empty set checks all four toggles.
    // Names that match no category are ignored here. The controls are updated even while their
    // block is hidden, so they are current when it returns.
    const std::set<QString> excluded = SettingsStore::read(Keys::hoverActivateExcludedCategories());
    for (std::size_t index = 0; index < categories.size(); ++index)
        m_categories[index]->setChecked(!excluded.contains(QLatin1String(categories[index])));
    m_delay->setValue(SettingsStore::read(Keys::hoverActivateDelay()));
    m_instant->setChecked(SettingsStore::read(Keys::instantHoverWhenPanelOpen()));
}

} // namespace quayline
