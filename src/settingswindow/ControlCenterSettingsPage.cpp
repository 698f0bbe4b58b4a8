/*
 * Builds the Control Center settings page and turns its edits into changes of the stored section
 * list, pinned style and column widths. The static functions work on values passed in and touch no
 * settings; the members of the same purpose read the store, apply them and, for edits, write back.
 * A control's handler writes to the store, and the change subscription then runs sync(), which
 * refreshes the controls and hides rows that have nothing to act on. Two places for outside
 * editors stay hidden until an editor is handed in.
 */
#include "settingswindow/ControlCenterSettingsPage.h"

#include "model/ControlPanelSectionKeys.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsLabeledContent.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

using Kind = ControlPanelSection::Kind;

// Gives the toggles their order; a kind left out gets no toggle, and sectionToggle() returns null
// for it.
constexpr Kind allKinds[] = {Kind::apps, Kind::running, Kind::profiles, Kind::system, Kind::power, Kind::quickActions};

// The raw name serves as the id of an added section and as the row identifier in the order list,
// where fromRawValue() turns it back into a kind.
QString rawName(Kind kind) {
    return OptionEnumeration<Kind>::rawValue(kind);
}

// The running apps have a column of their own, so they never take part in the left column's order,
// even when enabled.
bool isOrderable(const ControlPanelSection& section) {
    return section.isEnabled && section.kind != Kind::running;
}

void markTarget(QWidget* view, const QString& entryIdentifier) {
    tunewell::settingsSearchTarget(view, entryIdentifier);
    tunewell::settingsNewBadge(view, entryIdentifier);
}

} // namespace

// A kind with no stored entry counts as enabled, so with an empty list all sections are on. If a
// kind occurs twice, the first entry decides, as in withSectionEnabled().
bool ControlCenterSettingsPage::isSectionEnabled(const Sections& stored, Kind kind) {
    const auto found = std::find_if(stored.begin(), stored.end(), [kind](const auto& section) { return section.kind == kind; });
    return found == stored.end() || found->isEnabled;
}

// Works on its own copy and returns it. A known kind keeps its place and only its flag changes; a
// missing one goes to the end, so a section turned off for the first time gets an explicit entry.
ControlCenterSettingsPage::Sections ControlCenterSettingsPage::withSectionEnabled(Sections stored, Kind kind,
                                                                                   bool enabled) {
    const auto found = std::find_if(stored.begin(), stored.end(), [kind](const auto& section) { return section.kind == kind; });
    if (found != stored.end())
        found->isEnabled = enabled;
    else
        stored.push_back(ControlPanelSection{rawName(kind), kind, enabled});
    return stored;
}

// Stored entries come first in their stored order, then the built-in ones whose kind is not
// stored, and the filter runs last. A stored but disabled section therefore counts as present and
// is not brought back by its default.
ControlCenterSettingsPage::Sections ControlCenterSettingsPage::orderableSections(const Sections& stored) {
    Sections all = stored;
    for (const ControlPanelSection& builtIn : ControlPanelSection::defaultSections())
        if (std::none_of(stored.begin(), stored.end(), [&](const auto& section) { return section.kind == builtIn.kind; }))
            all.push_back(builtIn);
    Sections orderable;
    std::copy_if(all.begin(), all.end(), std::back_inserter(orderable), isOrderable);
    return orderable;
}

// Refills only the slots that hold orderable sections, in turn, so disabled sections and the
// running column keep their places. With stored [apps, running, power off, system] and order
// [system, apps] the result is [system, running, power off, apps].
ControlCenterSettingsPage::Sections ControlCenterSettingsPage::reorderedSections(const Sections& stored,
                                                                                 const Sections& order) {
    Sections result = stored;
    auto next = order.begin();
    for (ControlPanelSection& slot : result) {
        // A shorter order leaves the remaining slots as they were, and the iterator is not read
        // past its end.
        if (next == order.end()) break;
        if (isOrderable(slot)) slot = *next++;
    }
    return result;
}

double ControlCenterSettingsPage::leadingWidthDefault(ControlPanelPinnedStyle style) {
    return style == ControlPanelPinnedStyle::list ? 300 : 320;
}

// An unset width starts from the style's default. Non-finite values are caught before the clamp,
// because std::clamp gives no usable answer for NaN and would turn an infinity into a limit; both
// give the default instead.
double ControlCenterSettingsPage::leadingWidthShown(std::optional<double> stored, ControlPanelPinnedStyle style) {
    const double width = stored.value_or(leadingWidthDefault(style));
    return std::isfinite(width) ? std::clamp(width, leadingWidthMinimum, leadingWidthMaximum)
                                : leadingWidthDefault(style);
}

// Same rules as leadingWidthShown(), with 300 as the default in both styles.
double ControlCenterSettingsPage::trailingWidthShown(std::optional<double> stored) {
    const double width = stored.value_or(300);
    return std::isfinite(width) ? std::clamp(width, trailingWidthMinimum, trailingWidthMaximum) : 300;
}

QString ControlCenterSettingsPage::symbolOf(Kind kind) {
    switch (kind) {
    case Kind::apps: return QStringLiteral("square.grid.2x2");
    case Kind::running: return QStringLiteral("macwindow.on.rectangle");
    case Kind::profiles: return QStringLiteral("rectangle.stack");
    case Kind::system: return QStringLiteral("speaker.wave.2");
    case Kind::power: return QStringLiteral("power");
    case Kind::quickActions: return QStringLiteral("bolt.fill");
    }
    return {};
}

bool ControlCenterSettingsPage::isSectionEnabled(Kind kind) const {
    return isSectionEnabled(SettingsStore::read(SettingsKeys::controlPanelSections()), kind);
}

// Changes the list as the store has it now, not as the toggles show it, so entries written
// elsewhere are kept.
void ControlCenterSettingsPage::setSectionEnabled(Kind kind, bool enabled) {
    SettingsStore::write(SettingsKeys::controlPanelSections(),
                         withSectionEnabled(SettingsStore::read(SettingsKeys::controlPanelSections()), kind, enabled));
}

ControlCenterSettingsPage::Sections ControlCenterSettingsPage::orderableSections() const {
    return orderableSections(SettingsStore::read(SettingsKeys::controlPanelSections()));
}

void ControlCenterSettingsPage::reorderSections(const Sections& order) {
    SettingsStore::write(SettingsKeys::controlPanelSections(),
                         reorderedSections(SettingsStore::read(SettingsKeys::controlPanelSections()), order));
}

ControlCenterSettingsPage::ControlCenterSettingsPage(QWidget* parent)
    : QWidget(parent)
    , m_page(new tunewell::SettingsScrollablePage(10, 8)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    //: Control Center settings section
    auto* sections = new tunewell::SettingsSection(tr("Sections"));
    auto* overview = new tunewell::SettingsNote(
        //: Control Center overview note
        tr("Open the Control Center from the profile button at the start of your dock, by long-pressing a Quick "
           "Actions widget, or with a keyboard shortcut. Type as soon as it opens to search your apps, windows and "
           "actions."),
        QStringLiteral("square.grid.2x2"), tunewell::SettingsNote::NoteStyle::info);
    markTarget(overview, QStringLiteral("controlCenter.overview"));
    sections->addRow(overview);
    for (const Kind kind : allKinds) {
        auto* toggle = new tunewell::SettingsToggle(ControlPanelSection::title(kind),
                                                    ControlPanelSection::settingsDescription(kind));
        markTarget(toggle, ControlPanelSection::settingsSearchId(kind));
        // The kind is captured by value because the handler outlives the loop variable.
        connect(toggle, &tunewell::SettingsToggle::toggled, this, [this, kind](bool on) { setSectionEnabled(kind, on); });
        sections->addRow(toggle);
        m_toggles.emplace_back(kind, toggle);
    }
    m_page->addRow(sections);

    //: Control Center settings section
    auto* arrangement = new tunewell::SettingsSection(tr("Layout"));
    m_pinnedStyle = new tunewell::SettingsPicker(
        //: Control Center pinned items layout picker
        tr("Show Pinned Items As"),
        //: Control Center pinned items layout picker description
        tr("List shows one named row per item in a narrower panel. For the classic Control Center, choose List and "
           "turn off Running Apps."),
        std::nullopt);
    //: Control Center pinned layout option
    m_pinnedStyle->addOption(tr("Icon Grid"), QString::fromLatin1("grid"));
    //: Control Center pinned layout option
    m_pinnedStyle->addOption(tr("List"), QString::fromLatin1("list"));
    markTarget(m_pinnedStyle, QStringLiteral("controlCenter.pinnedStyle"));
    // The option tags must be the raw names of the styles, since sync() selects by raw name too; a
    // tag that names no style is ignored and nothing is written.
    connect(m_pinnedStyle, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        const auto style = OptionEnumeration<ControlPanelPinnedStyle>::fromRawValue(tag.toString());
        if (style) SettingsStore::write(SettingsKeys::controlPanelPinnedStyle(), *style);
    });
    arrangement->addRow(m_pinnedStyle);

    m_orderList = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [this](const std::set<int>& source, int destination) {
            // The platform list's move: the dragged rows, in order, go in front of `destination`.
            const Sections current = orderableSections();
            // Offsets in source refer to the orderable list, not the stored one, which may also
            // hold disabled sections and the running column.
            Sections moved;
            Sections rest;
            int insertAt = 0;
            for (int offset = 0; offset < int(current.size()); ++offset) {
                if (source.count(offset))
                    moved.push_back(current[offset]);
                else {
                    // The destination counts rows before the drag, but the insertion happens after
                    // the dragged rows are taken out, so only staying rows in front of it count.
                    // Dragging row 0 of [a, b, c, d] to 3 leaves [b, c, d] with insertAt 2, and
                    // gives [b, c, a, d].
                    if (offset < destination) ++insertAt;
                    rest.push_back(current[offset]);
                }
            }
            rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
            reorderSections(rest);
        },
        [this](const QString& identifier) -> QWidget* {
            const auto kind = OptionEnumeration<Kind>::fromRawValue(identifier);
            if (!kind) return nullptr;
            auto* icon = tunewell::SettingsItemIcon::symbol(symbolOf(*kind), tunewell::primaryColor(palette(), 0.68));
            return new tunewell::SettingsItemRow(ControlPanelSection::title(*kind), std::nullopt, false, icon);
        });
    m_order = new tunewell::SettingsLabeledContent(
        //: Control Center order list title
        tr("Left Column Order"),
        //: Control Center order list description
        tr("Drag to reorder. The running apps column always sits to the right."), m_orderList);
    markTarget(m_order, QStringLiteral("controlCenter.layout"));
    arrangement->addRow(m_order);

    // The 320 is the default of the icon grid; sync() replaces it with 300 when the list style is
    // chosen.
    m_leadingWidth = new tunewell::SettingsCGFloatSlider(
        //: Control Center left column width slider
        tr("Left Column Width"),
        //: Control Center left column width slider description
        tr("The pinned grid fits as many icon columns as the width allows."),
        {leadingWidthMinimum, leadingWidthMaximum, 10}, QStringLiteral("%.0f pt"), true, false, 320);
    markTarget(m_leadingWidth, QStringLiteral("controlCenter.leadingWidth"));
    connect(m_leadingWidth, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double width) { SettingsStore::write(SettingsKeys::controlPanelLeadingWidth(), width); });
    arrangement->addRow(m_leadingWidth);

    m_trailingWidth = new tunewell::SettingsCGFloatSlider(
        //: Control Center running apps column width slider
        tr("Running Apps Width"), std::nullopt, {trailingWidthMinimum, trailingWidthMaximum, 10},
        QStringLiteral("%.0f pt"), true, false, 300);
    markTarget(m_trailingWidth, QStringLiteral("controlCenter.trailingWidth"));
    connect(m_trailingWidth, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double width) { SettingsStore::write(SettingsKeys::controlPanelTrailingWidth(), width); });
    arrangement->addRow(m_trailingWidth);
    m_page->addRow(arrangement);

    // The pinned-items editor goes here, bound to the drawer apps and their sort order.
    m_drawerAppsPlace = new QWidget;
    m_drawerAppsPlace->setObjectName(QStringLiteral("drawerAppsSettingsSection"));
    auto* drawerAppsLayout = new QVBoxLayout(m_drawerAppsPlace);
    drawerAppsLayout->setContentsMargins(0, 0, 0, 0);
    m_drawerAppsPlace->hide();
    markTarget(m_drawerAppsPlace, QStringLiteral("controlCenter.drawerApps"));
    m_page->addRow(m_drawerAppsPlace);

    //: Control panel quick actions settings section
    m_quickActions = new tunewell::SettingsSection(tr("Quick Actions"));
    m_quickActions->setObjectName(QStringLiteral("actionButtonSettingsSection"));
    m_quickActions->hide();
    m_page->addRow(m_quickActions);

    // These are the four settings sync() reads. Another one read there must be added here, or the
    // page will miss its changes.
    m_changes = SettingsStore::changes({&SettingsKeys::controlPanelSections(), &SettingsKeys::controlPanelPinnedStyle(),
                                        &SettingsKeys::controlPanelLeadingWidth(),
                                        &SettingsKeys::controlPanelTrailingWidth()},
                                       false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &ControlCenterSettingsPage::sync);
    sync();
}

ControlCenterSettingsPage::~ControlCenterSettingsPage() = default;

// Adding the editor to the layout reparents it, so the page owns it from here on. A null editor
// leaves the place hidden.
void ControlCenterSettingsPage::setDrawerAppsEditor(QWidget* editor) {
    if (!editor) return;
    m_drawerAppsPlace->layout()->addWidget(editor);
    m_drawerAppsPlace->show();
}

void ControlCenterSettingsPage::setQuickActionsEditor(QWidget* editor) {
    if (!editor) return;
    m_quickActions->addRow(editor);
    m_quickActions->show();
}

tunewell::SettingsToggle* ControlCenterSettingsPage::sectionToggle(Kind kind) const {
    for (const auto& [toggleKind, toggle] : m_toggles)
        if (toggleKind == kind) return toggle;
    return nullptr;
}

// Walks from the view up to the page, which is itself not asked, and looks for a hidden step.
// isHidden() is used because isVisible() would also be false while the window is closed. A null
// view skips the loop and gives false.
bool ControlCenterSettingsPage::shows(const QWidget* view) const {
    for (const QWidget* around = view; around && around != this; around = around->parentWidget())
        if (around->isHidden()) return false;
    return view != nullptr;
}

// The rows that depend on sections are all derived from one read of the list, so they agree with
// each other.
void ControlCenterSettingsPage::sync() {
    const Sections stored = SettingsStore::read(SettingsKeys::controlPanelSections());
    for (const auto& [kind, toggle] : m_toggles) toggle->setChecked(isSectionEnabled(stored, kind));

    const ControlPanelPinnedStyle style = SettingsStore::read(SettingsKeys::controlPanelPinnedStyle());
    m_pinnedStyle->setSelection(OptionEnumeration<ControlPanelPinnedStyle>::rawValue(style));
    m_pinnedStyle->setVisible(isSectionEnabled(stored, Kind::apps));

    const Sections orderable = orderableSections(stored);
    QStringList identifiers;
    for (const ControlPanelSection& section : orderable) identifiers << rawName(section.kind);
    // The comparison covers order as well as membership, so the list is reset only when its rows
    // really differ.
    if (identifiers != m_orderList->items()) m_orderList->setItems(identifiers);
    // With fewer than two sections there is nothing to reorder.
    m_order->setVisible(orderable.size() > 1);

    // The default depends on the style: switching from grid to list moves it from 320 to 300, and
    // an unset width follows it within the slider's limits.
    m_leadingWidth->setDefaultValue(leadingWidthDefault(style));
    m_leadingWidth->setValue(leadingWidthShown(SettingsStore::read(SettingsKeys::controlPanelLeadingWidth()), style));
    m_trailingWidth->setValue(trailingWidthShown(SettingsStore::read(SettingsKeys::controlPanelTrailingWidth())));
    m_trailingWidth->setVisible(isSectionEnabled(stored, Kind::running));
}

} // namespace quayline
