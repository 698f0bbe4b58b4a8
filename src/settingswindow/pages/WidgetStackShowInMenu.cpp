#include "settingswindow/pages/WidgetStackShowInMenu.h"

#include "model/DockProfileManager.h"
#include "settingswindow/pages/WidgetStackSizeFootnote.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

WidgetStackShowInMenu::WidgetStackShowInMenu(const WidgetStackConfig& config, DockProfileManager& profileManager,
                                             QWidget* parent)
    : QWidget(parent)
    , m_config(config)
    , m_profiles(profileManager)
    , m_rows(new QVBoxLayout(this)) {
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    auto* heading = widgetStackNote(
        QCoreApplication::translate("Quayline", "Show in dock profile(s)...", "Widget stack show in heading"), 12,
        tunewell::SettingsTint::secondary);
    heading->setContentsMargins(4, 6, 0, 0);
    m_rows->addWidget(heading);
    m_none = widgetStackNote(
        QCoreApplication::translate("Quayline", "No enabled dock profiles", "Widget stack show in empty state"), 13,
        tunewell::SettingsTint::secondary);
    m_rows->addWidget(tunewell::settingsStyle(m_none));
    m_needsWidgets =
        widgetStackNote(QCoreApplication::translate("Quayline", "Add a widget before showing this stack in a dock.",
                                                    "Widget stack show in footnote"),
                        11, tunewell::SettingsTint::glyph);
    m_needsWidgets->setContentsMargins(12, 0, 12, 0);
    m_rows->addWidget(m_needsWidgets);
    connect(&m_profiles, &DockProfileManager::profilesChanged, this, &WidgetStackShowInMenu::rebuild);
    connect(&m_profiles, &DockProfileManager::activeProfileIdChanged, this, &WidgetStackShowInMenu::rebuild);
    rebuild();
}

bool WidgetStackShowInMenu::showsNoProfiles() const {
    return !m_none->parentWidget()->isHidden();
}

bool WidgetStackShowInMenu::showsWidgetsNeeded() const {
    return !m_needsWidgets->isHidden();
}

void WidgetStackShowInMenu::setConfig(const WidgetStackConfig& config) {
    const bool before = m_config.widgetInstances.empty();
    const bool otherStack = config.id != m_config.id;
    m_config = config;
    if (before != config.widgetInstances.empty()) {
        rebuild();
        return;
    }
    // The same profiles for another stack: only the switches' states change.
    if (!otherStack) return;
    m_holding = profilesHoldingStack();
    for (int i = 0; i < m_switches.size(); ++i)
        m_switches[i]->setChecked(m_holding.contains(m_shownRows[std::size_t(i)].id));
}

void WidgetStackShowInMenu::setShown(const QString& profileId, bool shown) {
    // Read now: the stack may have gained or lost widgets since the switch was drawn.
    const std::optional<WidgetStackConfig> stored = m_profiles.widgetStack(m_config.id);
    // A deleted stack must not come back as a reference from this menu's last copy.
    if (!stored) return;
    const WidgetStackConfig& stack = *stored;
    if (shown) {
        if (stack.widgetInstances.empty()) return;
        // The manager adds no second reference to a profile that holds one.
        m_profiles.addWidgetStack(profileId, stack);
    } else {
        m_profiles.removeWidgetStackReference(profileId, stack.id);
    }
}

QSet<QString> WidgetStackShowInMenu::profilesHoldingStack() const {
    // One pass over the pinned items of every profile, however many profiles there are.
    QSet<QString> holding;
    for (const DockProfile& profile : m_profiles.profiles())
        for (const DockItem& item : profile.configuration.pinnedItems)
            if (item.kind == DockItem::Kind::widgetStackReference && item.itemId == m_config.id) {
                holding.insert(profile.id);
                break;
            }
    return holding;
}

void WidgetStackShowInMenu::rebuild() {
    std::vector<Row> rows;
    QStringList ids;
    for (const DockProfile& profile : m_profiles.profiles()) {
        if (!profile.isEnabled) continue;
        rows.push_back({profile.id, profile.name, profile.id == m_profiles.activeProfileId()});
        ids << profile.id;
    }
    const bool empty = m_config.widgetInstances.empty();
    m_none->parentWidget()->setHidden(!rows.empty());
    m_needsWidgets->setHidden(!empty);
    m_holding = profilesHoldingStack();
    // The same profiles keep their switches: one flipped keeps the focus, and the page does not scroll on to the
    // control after a list built anew.
    if (m_list && rows == m_shownRows) {
        for (int i = 0; i < m_switches.size(); ++i) {
            m_switches[i]->setChecked(m_holding.contains(rows[std::size_t(i)].id));
            m_switches[i]->setEnabled(!empty);
        }
        return;
    }
    m_shownRows = rows;
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_switches.clear();
    m_profileIds = ids;
    m_list = new QWidget;
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Between the heading's card and the footnote.
    m_rows->insertWidget(2, m_list);
    addSwitches();
}

void WidgetStackShowInMenu::addSwitches() {
    // A few switches at a time, the next few on the next turn of the event loop: a file of thousands of profiles
    // keeps the window answering while their switches come.
    constexpr int switchesPerTurn = 48;
    const bool empty = m_config.widgetInstances.empty();
    auto* column = static_cast<QVBoxLayout*>(m_list->layout());
    const int end = std::min(int(m_shownRows.size()), int(m_switches.size()) + switchesPerTurn);
    for (int i = int(m_switches.size()); i < end; ++i) {
        const Row& row = m_shownRows[std::size_t(i)];
        auto* toggle = new tunewell::SettingsToggle(
            row.name, row.active ? std::optional<QString>(QCoreApplication::translate(
                                       "Quayline", "Active dock", "Widget stack show in active profile"))
                                 : std::nullopt);
        toggle->setChecked(m_holding.contains(row.id));
        toggle->setEnabled(!empty);
        const QString id = row.id;
        connect(toggle, &tunewell::SettingsToggle::toggled, this, [this, id](bool on) { setShown(id, on); });
        column->addWidget(toggle);
        m_switches << toggle;
    }
    if (m_switches.size() < int(m_shownRows.size()))
        QMetaObject::invokeMethod(
            m_list,
            [this, list = m_list] {
                if (list == m_list) addSwitches();
            },
            Qt::QueuedConnection);
}

} // namespace quayline
