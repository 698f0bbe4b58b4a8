/*
 * Builds and refreshes the rows that place the dock: its edge, its anchor or margin, and the
 * overrides of each display. The constructor makes the lasting widgets, and sync() brings them in
 * line with the store and the given screens. Parts that depend on the screens are made from sync()
 * instead: the offset slider, whose upper bound follows the displays, and the groups of override
 * rows. m_rowsKey and m_maxOffset record what those parts were made for, so that a sync() in which
 * neither has changed keeps them. The controls made here write the user's choices to the store,
 * from which a later sync() shows them.
 */
#include "settingswindow/pages/GeneralPositionSection.h"

#include "model/DockProfileManager.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/PickerOptionLabel.h"
#include "settingswindow/pages/DisplayOverrideRows.h"
#include "settingswindow/pages/GeneralSettingsPage.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;
constexpr int indent = 24;

// sync() compares this text with the one on show to decide whether to replace the note, so the two
// cases must keep different wordings.
QString displaysNoteText(bool several) {
    if (!several)
        return text("Connect another display to set per-display visibility, edge, and profile overrides.",
                    "Single-display configuration note");
    return text("Turn the dock on or off per display, and give each its own edge and profile. \"Use Global\" "
                "follows the orientation above; \"Active Profile\" follows whichever profile you switch to.",
                "Per-display configuration note");
}

// Describes the selected mode, so sync() sets it again with each selection. Any mode other than
// allScreens gets the text for the main display.
QString screenModeDescription(DockScreenMode mode) {
    if (mode == DockScreenMode::allScreens)
        return text("Every display, except those you turn off below.", "All-screens mode description");
    return text("Only the main display \u2014 the dock follows whichever display is currently primary.",
                "Main-screen-only mode description");
}

} // namespace

// Keeps a reference to displays, which must outlive the section. The anchor offset slider is not
// made here, because its range depends on the screens: anchorOffsetSlider() may be used only after
// the first sync(), and a reference taken from it lasts only until the slider is next rebuilt.
GeneralPositionSection::GeneralPositionSection(const platform::Displays& displays, QWidget* parent)
    : tunewell::SettingsSection(text("Position & Display", "Settings section title"), parent)
    , m_displays(displays) {
    m_orientation = marked(new tunewell::SettingsPicker(text("Dock Orientation", "Global dock position setting title"),
                                                        text("Default dock edge used unless a display override is set",
                                                             "Global dock position setting description"),
                                                        std::nullopt),
                           "general.position");
    // The edges are named one by one instead of being taken from allCases(), because top is not
    // offered here.
    for (const DockPosition position : {DockPosition::bottom, DockPosition::left, DockPosition::right})
        pickerOptionLabel(*m_orientation, position);
    connect(m_orientation, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        const auto position = DockPosition(tag.toInt());
        // Top becomes bottom before the write, just as sync() shows a stored top as bottom, so
        // this picker never stores an edge that it does not offer.
        SettingsStore::write(Keys::dockPosition(), position == DockPosition::top ? DockPosition::bottom : position);
    });
    addRow(m_orientation);

    // The nesting decides what is hidden together. m_anchorDetails holds the end picker and the
    // offset slider, while the toggle and the margin slider are its siblings, so sync() can swap
    // the details for the margin and leave the toggle in view.
    QVBoxLayout* anchorRows = nullptr;
    QWidget* anchorContent = column(anchorRows);
    m_anchor = marked(new tunewell::SettingsToggle(
                          text("Anchor Position", "Anchor position toggle"),
                          text("Fix one end of the dock to a screen position so it stays put when switching dock "
                               "profiles",
                               "Anchor position description")),
                      "appearance.anchorPosition");
    connect(m_anchor, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(Keys::dockPinEnabled(), on); });
    anchorRows->addWidget(m_anchor);

    QVBoxLayout* detailRows = nullptr;
    QWidget* details = column(detailRows);
    m_anchoredEnd =
        marked(new tunewell::SettingsPicker(
                   text("Anchored End", "Anchored end setting"),
                   text("Choose which end of the dock stays fixed", "Anchored end description"), std::nullopt),
               "appearance.anchoredEnd");
    for (const DockPinEnd end : OptionEnumeration<DockPinEnd>::allCases())
        pickerOptionLabel(*m_anchoredEnd, end);
    connect(m_anchoredEnd, &tunewell::SettingsPicker::chosen, this,
            [](const QVariant& tag) { SettingsStore::write(Keys::dockPinEnd(), DockPinEnd(tag.toInt())); });
    detailRows->addWidget(m_anchoredEnd);
    // Marks the offset slider's place under the end picker, so that a rebuilt slider lands there
    // without moving the other rows.
    m_anchorOffsetHolder = new QWidget;
    (new QVBoxLayout(m_anchorOffsetHolder))->setContentsMargins(0, 0, 0, 0);
    detailRows->addWidget(m_anchorOffsetHolder);
    m_anchorDetails = tunewell::settingsIndent(details, indent);
    anchorRows->addWidget(m_anchorDetails);

    // This range is fixed at 0 to 500 in steps of 10, unlike the anchor offset's, so the slider is
    // made once and kept.
    m_screenMargin =
        marked(new tunewell::SettingsCGFloatSlider(text("Screen Margin", "Settings control title"), QString(),
                                                   {0, 500, 10}, QStringLiteral("%.0fpt"), true, false, 0.0),
               "appearance.screenMargin");
    connect(m_screenMargin, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double margin) { SettingsStore::write(Keys::dockScreenMargin(), margin); });
    anchorRows->addWidget(m_screenMargin);
    m_anchorSection = new tunewell::SettingsAdvancedSection(
        text("Anchor & screen margin", "Settings section title"),
        text("Pin one end of the dock to a screen position, or set how far it sits from the screen edge.",
             "Settings control description"),
        true, true, indent, anchorContent);
    addRow(m_anchorSection);

    // Starts with the text for a single display; sync() replaces the note once there are two or
    // more.
    m_displaysNote = marked(new tunewell::SettingsNote(displaysNoteText(false), QStringLiteral("display.2"),
                                                       tunewell::SettingsNote::NoteStyle::info),
                            "general.displays");
    addRow(m_displaysNote);

    QVBoxLayout* multipleRows = nullptr;
    m_multipleDisplays = column(multipleRows);
    m_screenMode = marked(new tunewell::SettingsPicker(text("Show Dock On", "Dock screen mode picker title"),
                                                       screenModeDescription(DockScreenMode::allScreens), std::nullopt),
                          "general.displayMode");
    for (const DockScreenMode mode : OptionEnumeration<DockScreenMode>::allCases())
        pickerOptionLabel(*m_screenMode, mode);
    connect(m_screenMode, &tunewell::SettingsPicker::chosen, this,
            [](const QVariant& tag) { SettingsStore::write(Keys::dockScreenMode(), DockScreenMode(tag.toInt())); });
    multipleRows->addWidget(m_screenMode);
    // Empty with fewer than two displays. Otherwise rebuildDisplayRows() adds one group per
    // display, in the order of the screens it is given.
    m_displayRowsHolder = new QWidget;
    auto* holderRows = new QVBoxLayout(m_displayRowsHolder);
    holderRows->setContentsMargins(0, 0, 0, 0);
    holderRows->setSpacing(8);
    multipleRows->addWidget(m_displayRowsHolder);
    addRow(m_multipleDisplays);

    m_verticalNote = new tunewell::SettingsNote(
        text("When the dock is on the left or right, scrolling and gestures use horizontal (left/right) input instead "
             "of vertical.",
             "Vertical dock scroll orientation note"),
        QStringLiteral("hand.draw"), tunewell::SettingsNote::NoteStyle::info);
    addRow(m_verticalNote);
}

// Makes the slider anew for another upper bound, since the range is passed to its constructor. The
// new slider does not know the stored offset, so the caller has to set the value afterwards, as
// sync() does.
void GeneralPositionSection::rebuildAnchorOffsetSlider(double maxOffset) {
    if (m_anchorOffset) {
        // Hidden and detached at once, so that the holder shows only the new slider, but freed on
        // a later turn of the event loop in case one of its handlers is still running.
        m_anchorOffset->hide();
        m_anchorOffset->setParent(nullptr);
        m_anchorOffset->deleteLater();
    }
    m_anchorOffset =
        marked(new tunewell::SettingsCGFloatSlider(text("Anchor Offset", "Anchor offset slider"), QString(),
                                                   {0, maxOffset, 10}, QStringLiteral("%.0fpt"), true, false, 100.0),
               "appearance.anchorOffset");
    connect(m_anchorOffset, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double offset) { SettingsStore::write(Keys::dockPinOffset(), offset); });
    m_anchorOffsetHolder->layout()->addWidget(m_anchorOffset);
}

// Replaces all the groups instead of matching old ones with new. The list holds plain pointers
// while the holder is the groups' Qt parent, so the list is cleared as soon as they are detached;
// otherwise sync() would go on to use groups that are waiting to be deleted.
void GeneralPositionSection::rebuildDisplayRows(const QList<platform::DisplayInfo>& screens, double maxOffset) {
    // Gone on the next turn: the control that caused the change may still be in its own handler.
    for (DisplayOverrideRows* rows : m_displayRows) {
        rows->hide();
        rows->setParent(nullptr);
        rows->deleteLater();
    }
    m_displayRows.clear();
    // A single display follows the global settings and gets no group. The test comes after the
    // removal above, so the old groups also go when the second display is unplugged.
    if (screens.size() < 2) return;
    for (const platform::DisplayInfo& screen : screens) {
        auto* rows = new DisplayOverrideRows(m_displays, screen, maxOffset);
        m_displayRowsHolder->layout()->addWidget(rows);
        m_displayRows.push_back(rows);
    }
}

// Shows the stored settings for the given screens. Each rebuild comes before the lines that set
// values, because a newly made slider or group still has to be filled from the store.
void GeneralPositionSection::sync(const QList<platform::DisplayInfo>& screens) {
    const DockPosition position = SettingsStore::read(Keys::dockPosition());
    m_orientation->setSelection(int(position == DockPosition::top ? DockPosition::bottom : position));

    // With the taskbar style the whole anchor and margin section is hidden, though its controls
    // are still brought up to date below.
    const bool floating = SettingsStore::read(Keys::dockStyle()) != DockStyle::taskbar;
    const bool pinned = SettingsStore::read(Keys::dockPinEnabled());
    const double maxOffset = GeneralSettingsPage::maxAnchorOffset(m_displays, screens);
    // The null test covers the first call, when a slider is needed whatever the bound is.
    if (!m_anchorOffset || maxOffset != m_maxOffset) rebuildAnchorOffsetSlider(maxOffset);
    m_anchorSection->setVisible(floating);
    m_anchor->setChecked(pinned);
    m_anchorDetails->setVisible(pinned);
    // Within the section, the margin is shown exactly when the anchor details are not. Hiding it
    // leaves its stored value alone, so the margin comes back as it was when the anchor is
    // switched off.
    m_screenMargin->setVisible(!pinned);
    m_anchoredEnd->setSelection(int(SettingsStore::read(Keys::dockPinEnd())));
    m_anchorOffset->setValue(SettingsStore::read(Keys::dockPinOffset()));
    m_screenMargin->setValue(SettingsStore::read(Keys::dockScreenMargin()));

    const bool several = screens.size() >= 2;
    if (m_displaysNote->text() != displaysNoteText(several)) {
        // The note's text is fixed once made: a new one takes its place.
        auto* note = marked(new tunewell::SettingsNote(displaysNoteText(several), QStringLiteral("display.2"),
                                                       tunewell::SettingsNote::NoteStyle::info),
                            "general.displays");
        // replaceWidget() also searches nested layouts and returns the old layout item, which the
        // caller has to delete. That does not delete the old note, so it needs a delete of its
        // own.
        delete body()->layout()->replaceWidget(m_displaysNote, note);
        delete m_displaysNote;
        m_displaysNote = note;
    }
    m_multipleDisplays->setVisible(several);
    const DockScreenMode mode = SettingsStore::read(Keys::dockScreenMode());
    m_screenMode->setSelection(int(mode));
    setSettingsRowDescription(m_screenMode, screenModeDescription(mode));

    // A key for what the override rows are made for. Displays A (1) and B (2) with one enabled
    // profile p, named Work, give A, 1, B, 2, p, Work. A new display, a changed order or a renamed
    // profile each give a different key and so new rows.
    QStringList rowsKey;
    for (const platform::DisplayInfo& screen : screens)
        rowsKey << screen.name << QString::number(screen.displayID);
    // Without a profile manager the key consists of the screens alone.
    if (const DockProfileManager* profiles = DockProfileManager::shared())
        for (const DockProfile& profile : profiles->enabledProfiles())
            rowsKey << profile.id << profile.name;
    if (rowsKey != m_rowsKey || maxOffset != m_maxOffset) {
        m_rowsKey = rowsKey;
        rebuildDisplayRows(screens, maxOffset);
    }
    // Updated only now, because the slider's test and the rows' test above both have to compare
    // with the old bound. Storing it any earlier would leave the rows with the old range.
    m_maxOffset = maxOffset;
    // Kept groups are refreshed as well as new ones, since an override can change in the store
    // without changing the key.
    for (DisplayOverrideRows* rows : m_displayRows)
        rows->sync();

    // Goes by the edge each display ends up with, so one display overridden to the left brings up
    // the note even when the global edge is the bottom.
    m_verticalNote->setVisible(GeneralSettingsPage::hasVerticalDock(m_displays, screens));
}

} // namespace quayline
