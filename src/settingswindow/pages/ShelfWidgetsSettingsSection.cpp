#include "settingswindow/pages/ShelfWidgetsSettingsSection.h"

#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settingswindow/pages/GeneralSettingsRows.h"

namespace quayline {
namespace {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

} // namespace

ShelfWidgetsSettingsSection::ShelfWidgetsSettingsSection(QWidget* parent)
    : tunewell::SettingsSection(text("Widgets", "Settings section title"), parent) {
    m_alignment = boundPicker(Keys::shelfWidgetsAlignment(), "shelfWidgets.alignment", controlTitle("Alignment"),
                              description("How widget stacks line up on the shelf's Widgets page"));
    addRow(m_alignment);
    const auto show = [this] { m_alignment->setSelection(int(SettingsStore::read(Keys::shelfWidgetsAlignment()))); };
    m_changes = SettingsStore::changes({&Keys::shelfWidgetsAlignment()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, show);
    show();
}

ShelfWidgetsSettingsSection::~ShelfWidgetsSettingsSection() = default;

} // namespace quayline
