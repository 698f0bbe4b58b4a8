/*
 * Lets one display depart from the global dock settings and shows where it does. Each control's
 * signal ends in a setter that updates this display's entry in a map held by SettingsStore; sync()
 * goes the other way, reading the store and pushing values, descriptions and row visibility into
 * the controls. The setters leave the controls alone, so descriptions and dependent rows catch up
 * when sync() next runs. The maps share one key, computed from the screen at construction, and a
 * missing entry means that the display has no choice of its own.
 */
#include "settingswindow/pages/DisplayOverrideRows.h"

#include "core/SafeLocalizedFormat.h"
#include "core/ScreenIdentity.h"
#include "dock/DockSettings.h"
#include "model/DockProfileManager.h"
#include "model/ProfileKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/PickerOptionLabel.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

// Callers keep the returned widget apart from the control: sync() hides the row through the first
// and sets values on the second.
QWidget* indentedRow(QWidget* control, const char* id) {
    return tunewell::settingsIndent(marked(control, id), DisplayOverrideRows::rowIndent);
}

// Without a shared manager the list is empty, which the constructor treats like having no enabled
// profile.
std::vector<DockProfile> enabledProfiles() {
    const DockProfileManager* profiles = DockProfileManager::shared();
    return profiles ? profiles->enabledProfiles() : std::vector<DockProfile>{};
}

// Top is named as bottom, as displayDockPositionSelection() maps it, so the description agrees
// with the picker.
QString positionName(DockPosition position) {
    return OptionEnumeration<DockPosition>::label(position == DockPosition::top ? DockPosition::bottom : position);
}

} // namespace

void setSettingsRowDescription(QWidget* row, const QString& description) {
    // Does nothing when the row has no label of that object name, so a row built without a
    // description stays without one.
    if (auto* label = row->findChild<QLabel*>(QStringLiteral("settingsDescription"))) label->setText(description);
}

// The displays object is held by reference and must outlive the rows. The key is computed from
// m_screen, not from the parameter, which has been moved from by then; this relies on m_screen
// being declared before m_displayKey.
DisplayOverrideRows::DisplayOverrideRows(const platform::Displays& displays, platform::DisplayInfo screen,
                                         double maxAnchorOffset, QWidget* parent)
    : QWidget(parent)
    , m_displays(displays)
    , m_screen(std::move(screen))
    , m_displayKey(ScreenIdentity::stableIdentifier(displays, m_screen)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    // Display names come from the X server.
    m_header = new QLabel(m_screen.name);
    // QLabel's automatic format detection would otherwise render a name that looks like markup as
    // rich text.
    m_header->setTextFormat(Qt::PlainText);
    QFont font = m_header->font();
    font.setPointSizeF(12);
    font.setBold(true);
    m_header->setFont(font);
    m_header->setContentsMargins(4, 6, 0, 0);
    rows->addWidget(tunewell::settingsIndent(m_header, 24));

    // Each description is set in sync; the placeholder makes the kit build the line.
    m_showDock =
        new tunewell::SettingsToggle(text("Show Dock", "Per-display dock enable toggle title"), QStringLiteral(" "));
    connect(m_showDock, &tunewell::SettingsToggle::toggled, this, &DisplayOverrideRows::setDockEnabled);
    m_showDockRow = indentedRow(m_showDock, "general.displayEnabled");
    rows->addWidget(m_showDockRow);

    m_edge = new tunewell::SettingsPicker(text("Edge", "Per-display dock edge picker title"), QStringLiteral(" "),
                                          std::nullopt);
    for (const DisplayDockPositionSelection selection : OptionEnumeration<DisplayDockPositionSelection>::allCases())
        pickerOptionLabel(*m_edge, selection);
    // The tag carries the enumerator's integer value, the same form sync() hands to
    // setSelection().
    connect(m_edge, &tunewell::SettingsPicker::chosen, this,
            [this](const QVariant& tag) { setEdge(DisplayDockPositionSelection(tag.toInt())); });
    m_edgeRow = indentedRow(m_edge, "general.displayPositions");
    rows->addWidget(m_edgeRow);

    // Decided once, at construction: with no enabled profile m_profile and m_profileRow stay null,
    // and sync() has to test for that. A profile enabled later gets no option in this picker.
    const std::vector<DockProfile> profiles = enabledProfiles();
    if (!profiles.empty()) {
        m_profile = new tunewell::SettingsPicker(text("Profile", "Per-display profile picker title"),
                                                 QStringLiteral(" "), std::nullopt);
        // The empty tag stands for "no entry": setProfileId() erases on it and profileId() returns
        // it when nothing is pinned.
        m_profile->addOption(text("Active Profile", "Per-display profile follows the active profile"), QString());
        for (const DockProfile& profile : profiles)
            m_profile->addOption(profile.name, profile.id);
        connect(m_profile, &tunewell::SettingsPicker::chosen, this,
                [this](const QVariant& tag) { setProfileId(tag.toString()); });
        m_profileRow = indentedRow(m_profile, "general.displayProfile");
        rows->addWidget(m_profileRow);
    }

    // The global offset serves as the slider's default, and setPinOffset() treats that same value
    // as having no override.
    m_pinOffset = new tunewell::SettingsCGFloatSlider(
        text("Anchor Offset", "Per-display anchor offset slider title"), QStringLiteral(" "), {0, maxAnchorOffset, 10},
        QStringLiteral("%.0fpt"), true, false, SettingsStore::read(Keys::dockPinOffset()));
    connect(m_pinOffset, &tunewell::SettingsCGFloatSlider::valueChanged, this, &DisplayOverrideRows::setPinOffset);
    m_pinOffsetRow = indentedRow(m_pinOffset, "general.displayPinOffset");
    rows->addWidget(m_pinOffsetRow);

    // Fills in the placeholder descriptions and hides the rows that don't apply before the widget
    // is first used.
    sync();
}

// The screen mode and the map are both passed on, so there is an answer for a display without an
// entry too.
bool DisplayOverrideRows::dockEnabled() const {
    return isDockEnabledOnScreen(m_displays, m_screen, SettingsStore::read(Keys::dockScreenMode()),
                                 SettingsStore::read(Keys::displayDockEnabledMapping()));
}

// Stores an explicit true or false and, unlike the other setters, never erases the entry. Once
// toggled, the display is no longer described as shown or hidden "by default", even if it is
// switched back.
void DisplayOverrideRows::setDockEnabled(bool enabled) {
    auto mapping = SettingsStore::read(Keys::displayDockEnabledMapping());
    mapping[m_displayKey] = enabled;
    SettingsStore::write(Keys::displayDockEnabledMapping(), mapping);
}

DisplayDockPositionSelection DisplayOverrideRows::edge() const {
    const auto mapping = SettingsStore::read(Keys::displayDockPositionMapping());
    const auto entry = mapping.find(m_displayKey);
    return displayDockPositionSelection(entry == mapping.end() ? std::nullopt : std::optional(entry->second));
}

// Choosing "Use Global" yields no stored position, so the entry is erased and later changes of the
// global edge apply here; choosing "Left" stores left, which holds whatever the global edge
// becomes.
void DisplayOverrideRows::setEdge(DisplayDockPositionSelection selection) {
    auto mapping = SettingsStore::read(Keys::displayDockPositionMapping());
    if (const std::optional<DockPosition> stored = storedDockPosition(selection))
        mapping[m_displayKey] = *stored;
    else
        mapping.erase(m_displayKey);
    SettingsStore::write(Keys::displayDockPositionMapping(), mapping);
}

QString DisplayOverrideRows::profileId() const {
    const auto mapping = SettingsStore::read(Keys::displayProfileMapping());
    const auto entry = mapping.find(m_displayKey);
    return entry == mapping.end() ? QString() : entry->second;
}

void DisplayOverrideRows::setProfileId(const QString& profileId) {
    auto mapping = SettingsStore::read(Keys::displayProfileMapping());
    if (profileId.isEmpty())
        mapping.erase(m_displayKey);
    else
        mapping[m_displayKey] = profileId;
    SettingsStore::write(Keys::displayProfileMapping(), mapping);
}

// With a global offset of 20 and no entry this gives 20; with an entry of 50 it gives 50.
double DisplayOverrideRows::pinOffset() const {
    const auto mapping = SettingsStore::read(Keys::displayDockPinOffsetMapping());
    const auto entry = mapping.find(m_displayKey);
    return entry == mapping.end() ? SettingsStore::read(Keys::dockPinOffset()) : entry->second;
}

// A value exactly equal to the global offset removes the entry instead of storing a copy. With a
// global offset of 20, moving to 50 stores 50, and moving back to 20 erases it, so the display
// follows the global value again.
void DisplayOverrideRows::setPinOffset(double offset) {
    auto mapping = SettingsStore::read(Keys::displayDockPinOffsetMapping());
    if (offset == SettingsStore::read(Keys::dockPinOffset()))
        mapping.erase(m_displayKey);
    else
        mapping[m_displayKey] = offset;
    SettingsStore::write(Keys::displayDockPinOffsetMapping(), mapping);
}

// "By default" depends on the entry being absent, not on its value: a stored true reads as "Dock
// shown on this display" even where the dock would have been shown anyway.
QString DisplayOverrideRows::dockEnabledDescription() const {
    const bool shown = dockEnabled();
    const bool byDefault = !SettingsStore::read(Keys::displayDockEnabledMapping()).contains(m_displayKey);
    if (shown && byDefault)
        return text("Shown by default on this display", "Per-display dock enabled default description");
    if (shown) return text("Dock shown on this display", "Per-display dock enabled override description");
    if (byDefault) return text("Hidden by default on this display", "Per-display dock disabled default description");
    return text("Dock hidden on this display", "Per-display dock disabled override description");
}

// A stored top reads "Override: Bottom"; with no entry and a global edge of left the line reads
// "Using global left".
QString DisplayOverrideRows::edgeDescription() const {
    const auto mapping = SettingsStore::read(Keys::displayDockPositionMapping());
    if (const auto entry = mapping.find(m_displayKey); entry != mapping.end())
        return SafeLocalizedFormat::format("Override: %@", positionName(entry->second));
    return SafeLocalizedFormat::format("Using global %@",
                                       positionName(SettingsStore::read(Keys::dockPosition())).toLower());
}

// A pinned id that no enabled profile carries falls through to the same text as no pin at all.
QString DisplayOverrideRows::profileDescription() const {
    const QString id = profileId();
    if (!id.isEmpty())
        for (const DockProfile& profile : enabledProfiles())
            if (profile.id == id)
                return SafeLocalizedFormat::format("Always shows %@", tunewell::shownText(profile.name));
    return text("Follows the active profile", "Per-display profile description when none is pinned");
}

// Tests for an entry rather than comparing values, so an override still counts as one if the
// global offset later comes to equal it.
QString DisplayOverrideRows::pinOffsetDescription() const {
    if (SettingsStore::read(Keys::displayDockPinOffsetMapping()).contains(m_displayKey))
        return text("This display uses its own anchor offset. Reset to follow the global value again.",
                    "Per-display anchor offset override description");
    return text("Following the global anchor offset. Move the slider to set one just for this display.",
                "Per-display anchor offset inherited description");
}

void DisplayOverrideRows::sync() {
    // The header takes the user's accent colour, opaque, else the desktop's.
    const std::optional<CodableColor> accent = SettingsStore::read(Keys::customAccentColor());
    // Starts from the label's own palette so that just the text colour changes.
    QPalette colours = m_header->palette();
    colours.setColor(QPalette::WindowText,
                     accent ? QColor::fromRgbF(float(accent->red), float(accent->green), float(accent->blue))
                            : tunewell::accentColor(palette()));
    m_header->setPalette(colours);

    const bool enabled = dockEnabled();
    m_showDock->setChecked(enabled);
    // Outside the all-screens mode the toggle still shows the outcome, but the user can't change
    // it.
    m_showDock->setEnabled(SettingsStore::read(Keys::dockScreenMode()) == DockScreenMode::allScreens);
    setSettingsRowDescription(m_showDock, dockEnabledDescription());

    // Hidden rows are updated all the same, so they are right when the dock is switched on here
    // again.
    m_edgeRow->setVisible(enabled);
    m_edge->setSelection(int(edge()));
    setSettingsRowDescription(m_edge, edgeDescription());

    if (m_profile) {
        m_profileRow->setVisible(enabled);
        const QString id = profileId();
        // A pinned profile that is disabled or gone selects no option.
        bool known = id.isEmpty();
        // Checked against the profiles enabled now, while the picker's options date from
        // construction.
        for (const DockProfile& profile : enabledProfiles())
            known = known || profile.id == id;
        if (known) {
            m_profile->setSelection(id);
        } else if (auto* options = m_profile->findChild<QComboBox*>()) {
            // The combo box is cleared directly, with its signals blocked, so that showing no
            // option can't be taken for a choice and overwrite the stored pin.
            const QSignalBlocker quiet(options);
            options->setCurrentIndex(-1);
        }
        setSettingsRowDescription(m_profile, profileDescription());
    }

    // The offset row needs pinning switched on and a style other than the taskbar. Hiding it
    // leaves a stored offset in place.
    const bool anchored =
        SettingsStore::read(Keys::dockPinEnabled()) && SettingsStore::read(Keys::dockStyle()) != DockStyle::taskbar;
    m_pinOffsetRow->setVisible(enabled && anchored);
    // The global offset may have changed since construction, so the default is refreshed along
    // with the value.
    m_pinOffset->setDefaultValue(SettingsStore::read(Keys::dockPinOffset()));
    m_pinOffset->setValue(pinOffset());
    setSettingsRowDescription(m_pinOffset, pinOffsetDescription());
}

} // namespace quayline
