/*
 * Lets the user hide the system Dock, pin it to another edge and choose whether it returns on
 * quit. The controls write to SettingsStore, and sync() reads the store back into them, opening or
 * closing the dependent rows and replacing the recommendation note when its text changes. The hide
 * switch does more than write: setNativeDockHidden() also runs the hooks and asks for a rebuild of
 * the dock windows. It uses m_animatesNextChange to tell the next sync() whether to animate the
 * rows, and that sync() clears the flag.
 */
#include "settingswindow/pages/GeneralNativeDockSection.h"

#include "core/SafeLocalizedFormat.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/GestureKeys.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsOpeningFrame.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSection.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

// A title and description, a flexible space and a switch whose label is hidden.
QWidget* switchRow(const QString& title, const QString& description, tunewell::SettingsSwitch* control) {
    auto* row = new QWidget;
    auto* line = tunewell::settingsTitleLine(title, description, control);
    line->setContentsMargins(0, 0, 0, 0);
    row->setLayout(line);
    // With the label hidden, the accessible name is what lets a screen reader tell this switch
    // from the others.
    control->setAccessibleName(title);
    return row;
}

QWidget* spacedDivider() {
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(new tunewell::SettingsDivider);
    return view;
}

// For a dock on the left this gives right; for a dock on the right, at the bottom or at the top it
// gives left. The result is therefore never the dock's own edge.
NativeDockPosition recommendedPosition() {
    return SettingsStore::read(Keys::dockPosition()) == DockPosition::left ? NativeDockPosition::right
                                                                           : NativeDockPosition::left;
}

} // namespace

// Works from the stored settings alone, so sync() can call it at any time and compare the result
// with the note on show. With both docks at the bottom the recommended edge is left, and the text
// names bottom and left; once the native dock's setting is left, the result is empty.
QString GeneralNativeDockSection::recommendationText() {
    const NativeDockPosition recommended = recommendedPosition();
    if (SettingsStore::read(Keys::nativeDockPosition()) == recommended) return {};
    return SafeLocalizedFormat::format(
        "Since Quayline Pro is on the %@, we recommend moving the native dock to the %@ to avoid overlap.",
        OptionEnumeration<DockPosition>::label(SettingsStore::read(Keys::dockPosition())).toLower(),
        OptionEnumeration<NativeDockPosition>::label(recommended).toLower());
}

// The two Dock hooks and rebuildLater may be empty functions, since setNativeDockHidden() tests
// each of them before calling it.
GeneralNativeDockSection::GeneralNativeDockSection(SettingsPageHooks hooks, bool newerSystem,
                                                   std::function<void()> rebuildLater, QWidget* parent)
    : tunewell::SettingsSection(text("Native Dock", "Settings section title"), parent)
    , m_hooks(std::move(hooks))
    , m_rebuildLater(std::move(rebuildLater)) {
    auto* card = marked(new tunewell::SettingsGroup(0), "general.hideNativeDock");

    m_hide = new tunewell::SettingsSwitch;
    connect(m_hide, &tunewell::SettingsSwitch::clicked, this, &GeneralNativeDockSection::setNativeDockHidden);
    card->addView(
        switchRow(controlTitle("Hide Native Dock"), description("Replace the system dock with Quayline Pro"), m_hide));

    // These rows get a column of their own so that m_hiddenFrame can open and close them as one,
    // while the hide switch above and the warning below stay in view.
    QVBoxLayout* hiddenRows = nullptr;
    m_hiddenOptions = column(hiddenRows, 0);
    hiddenRows->addWidget(spacedDivider());
    QVBoxLayout* positionRows = nullptr;
    QWidget* positionBlock = marked(column(positionRows, 6), "general.nativeDockPosition");
    m_position = new tunewell::SettingsSegmentedPicker(QString());
    for (const NativeDockPosition position : OptionEnumeration<NativeDockPosition>::allCases())
        m_position->addOption(OptionEnumeration<NativeDockPosition>::label(position), int(position));
    // Only the store is written here. The page notices the changed key in settingsChanged() and
    // passes the new edge to its applyNativeDockPosition hook.
    connect(m_position, &tunewell::SettingsSegmentedPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(Keys::nativeDockPosition(), NativeDockPosition(tag.toInt()));
    });
    m_position->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* positionLine = new QWidget;
    auto* line = tunewell::settingsTitleLine(
        controlTitle("Native Dock Position"),
        description("Pin the native dock to a different edge so it stays out of the way when it appears in fullscreen "
                    "or Mission Control"),
        m_position);
    line->setContentsMargins(0, 0, 0, 0);
    positionLine->setLayout(line);
    positionRows->addWidget(positionLine);
    // The holder keeps the note's place under the picker, because sync() deletes and remakes the
    // note itself.
    m_recommendationHolder = new QWidget;
    (new QVBoxLayout(m_recommendationHolder))->setContentsMargins(0, 0, 0, 0);
    positionRows->addWidget(m_recommendationHolder);
    hiddenRows->addWidget(positionBlock);
    hiddenRows->addWidget(spacedDivider());
    m_restore = new tunewell::SettingsSwitch;
    connect(m_restore, &tunewell::SettingsSwitch::clicked, this,
            [](bool on) { SettingsStore::write(Keys::restoreNativeDockOnQuit(), on); });
    hiddenRows->addWidget(marked(switchRow(controlTitle("Restore Native Dock on Quit"),
                                           description("Re-enable the native dock when Quayline Pro exits"), m_restore),
                                 "general.restoreNativeDockOnQuit"));
    // The spring runs faster or slower with the global animation speed, read when the page is made.
    const double speed = SettingsStore::read(SettingsKeys::globalAnimationSpeed());
    // A higher speed shortens the opening: speed 2 gives 0.2 / 2 = 0.1. A speed of zero or less
    // falls back to 0.2, which also avoids dividing by zero.
    m_hiddenFrame = new tunewell::SettingsOpeningFrame(m_hiddenOptions, false, speed > 0 ? 0.2 / speed : 0.2);
    card->addView(m_hiddenFrame);

    card->addView(new tunewell::SettingsNote(
        controlTitle(
            "This will restart the Dock process, expect your computer to flash briefly. *NOTE*: The native dock may "
            "not restore if the Quayline Pro process is force-quit or crashes, which may leave the native dock "
            "disabled."),
        QStringLiteral("exclamationmark.triangle.fill"), tunewell::SettingsNote::NoteStyle::warning));

    // Without this row m_missionControl stays null, which sync() tests for.
    if (newerSystem) {
        card->addView(spacedDivider());
        m_missionControl = new tunewell::SettingsSwitch;
        connect(m_missionControl, &tunewell::SettingsSwitch::clicked, this,
                [](bool on) { SettingsStore::write(Keys::hideNativeDockInMissionControl(), on); });
        card->addView(marked(switchRow(controlTitle("Hide Native Dock in Mission Control"),
                                       description("Keep the system dock out of Mission Control and App Exposé"),
                                       m_missionControl),
                             "general.hideNativeDockInMissionControl"));
    }
    addRow(card);
}

// Stores the choice, carries it out through the matching hook, then asks for the rebuild and
// refreshes the rows. The other switches here only write their key; this one acts on the system
// Dock, so it must run for a user's choice and not when a stored value is merely shown.
void GeneralNativeDockSection::setNativeDockHidden(bool hidden) {
    // The rows that follow the switch open or close on their spring, unless animations are off.
    m_animatesNextChange = SettingsStore::read(SettingsKeys::globalAnimationSpeed()) < 3.99;
    // The animation flag has to be set before this write. The page answers a change of this key
    // with sync(), and the first sync() that sees the new value moves the frame and clears the
    // flag.
    SettingsStore::write(Keys::nativeDockDisabled(), hidden);
    if (hidden) {
        if (m_hooks.hideNativeDock) m_hooks.hideNativeDock();
    } else if (m_hooks.restoreNativeDock) {
        m_hooks.restoreNativeDock();
    }
    if (m_rebuildLater) m_rebuildLater();
    sync();
}

// Copies the stored state into the controls. It can be called as often as needed: the frame moves
// only when the hidden state has changed, and an existing note is replaced only when its text has.
void GeneralNativeDockSection::sync() {
    const auto show = [](tunewell::SettingsSwitch* control, bool on) {
        // Signals are held back here so that showing a stored value cannot run a switch's handler,
        // which for the hide switch would call the Dock hooks.
        const QSignalBlocker quiet(control);
        control->setChecked(on);
    };
    const bool hidden = SettingsStore::read(Keys::nativeDockDisabled());
    show(m_hide, hidden);
    // m_showsHiddenOptions starts false, so if the native dock is already hidden at the first
    // sync(), the rows open then, and without animation because no click has set the flag.
    if (hidden != m_showsHiddenOptions) {
        m_showsHiddenOptions = hidden;
        m_hiddenFrame->open(hidden, m_animatesNextChange);
    }
    // Cleared even when the frame did not move, so that a later change from elsewhere does not
    // inherit an animation meant for a click.
    m_animatesNextChange = false;
    m_position->setSelection(int(SettingsStore::read(Keys::nativeDockPosition())));
    show(m_restore, SettingsStore::read(Keys::restoreNativeDockOnQuit()));
    if (m_missionControl) show(m_missionControl, SettingsStore::read(Keys::hideNativeDockInMissionControl()));

    const QString recommendation = recommendationText();
    // With no note on show and nothing to recommend, this block is entered but changes nothing:
    // deleting null has no effect and no new note is made.
    if (!m_recommendation || m_recommendation->text() != recommendation) {
        delete m_recommendation;
        m_recommendation = nullptr;
        if (!recommendation.isEmpty()) {
            m_recommendation = new tunewell::SettingsNote(recommendation, QStringLiteral("lightbulb.fill"),
                                                          tunewell::SettingsNote::NoteStyle::info);
            m_recommendationHolder->layout()->addWidget(m_recommendation);
        }
    }
    // An empty holder is hidden so that it does not add the column's spacing below the picker.
    m_recommendationHolder->setVisible(m_recommendation != nullptr);
}

} // namespace quayline
