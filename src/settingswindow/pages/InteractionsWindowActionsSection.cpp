/*
 * Builds the rows for minimizing into the dock and for quitting apps after their last window, and
 * keeps them in line with the settings store. The constructor creates the fixed rows and connects
 * the scope picker, whose choice goes to the store and nowhere else. sync() then reads the store
 * back and decides what is checked, selected and shown, creating or deleting the app list as the
 * scope needs. The constructor doesn't call sync(), so the owner has to do so before the rows show
 * stored values.
 */
#include "settingswindow/pages/InteractionsWindowActionsSection.h"

#include "settings/store/ClickKeys.h"
#include "settingswindow/MinimizeIntoDockToggle.h"
#include "settingswindow/controls/PickerOptionLabel.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/LastWindowQuitAppListSettings.h"
#include "tunewell/SettingsPicker.h"

namespace quayline {
namespace {

namespace Keys = SettingsKeys;
using namespace generalSettingsRows;

constexpr int indentWidth = 24;

} // namespace

InteractionsWindowActionsSection::InteractionsWindowActionsSection(platform::Platform& platform, QWidget* parent)
    : tunewell::SettingsSection(text("Window Actions", "Settings section title"), parent)
    , m_platform(platform) {
    m_minimizeIntoDock = marked(new MinimizeIntoDockToggle(platform), "interactions.minimizeIntoDock");
    addRow(m_minimizeIntoDock);
    m_quit = boundToggle(Keys::quitAppWhenLastWindowClosed(), "interactions.quitAfterLastWindowCloses",
                         controlTitle("Quit After Last Window Closes"),
                         description("Quit an app when its last tracked window closes"));
    addRow(m_quit);
    m_scope = marked(new tunewell::SettingsPicker(controlTitle("Apply To"),
                                                  description("Choose whether this applies to all apps, only "
                                                              "selected apps, or all apps except selected ones"),
                                                  std::nullopt),
                     "interactions.quitAfterLastWindowClosesScope");
    for (const LastWindowQuitScope scope : OptionEnumeration<LastWindowQuitScope>::allCases())
        pickerOptionLabel(*m_scope, scope);
    // The tag is the scope's integer value, the same form sync() hands to setSelection(). Rows and
    // list stay as they are until the next sync().
    connect(m_scope, &tunewell::SettingsPicker::chosen, this, [](const QVariant& tag) {
        SettingsStore::write(Keys::quitAppWhenLastWindowClosedScope(), LastWindowQuitScope(tag.toInt()));
    });
    // The indenting wrapper is kept beside the picker so that sync() can hide the whole row, inset
    // included.
    m_scopeRow = tunewell::settingsIndent(m_scope, indentWidth);
    addRow(m_scopeRow);
    QVBoxLayout* listRows = nullptr;
    // Holds the list's place in the section, since the list itself comes and goes in sync().
    m_listHolder = column(listRows);
    addRow(m_listHolder);
}

void InteractionsWindowActionsSection::sync() {
    const bool quit = SettingsStore::read(Keys::quitAppWhenLastWindowClosed());
    const LastWindowQuitScope scope = SettingsStore::read(Keys::quitAppWhenLastWindowClosedScope());
    m_quit->setChecked(quit);
    m_scopeRow->setVisible(quit);
    m_scope->setSelection(int(scope));

    // Each scope has its own list; switching shows the other one and leaves both as they are.
    std::optional<LastWindowQuitAppListSettings::Mode> mode;
    // mode stays empty when the rule is off or covers all apps, and then no list is shown.
    if (quit && scope == LastWindowQuitScope::selectedApps) mode = LastWindowQuitAppListSettings::Mode::selected;
    if (quit && scope == LastWindowQuitScope::allAppsExcept) mode = LastWindowQuitAppListSettings::Mode::excluded;
    // A list is tied at construction to one key and one mode, so going from selected to excluded
    // replaces it. With the mode unchanged the existing list is kept and only synced below.
    if (m_appList && (!mode || m_appList->mode() != *mode)) {
        delete m_appList;
        m_appList = nullptr;
    }
    if (mode && !m_appList) {
        m_appList = new LastWindowQuitAppListSettings(mode == LastWindowQuitAppListSettings::Mode::selected
                                                          ? Keys::quitAppWhenLastWindowClosedBundleIds()
                                                          : Keys::quitAppWhenLastWindowClosedExcludedBundleIds(),
                                                      *mode, &m_platform);
        m_listHolder->layout()->addWidget(m_appList);
    }
    m_listHolder->setVisible(m_appList != nullptr);
    if (m_appList) m_appList->sync();
}

} // namespace quayline
