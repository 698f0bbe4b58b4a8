#include "settingswindow/pages/ShelfPagesSettingsSection.h"

#include "model/ShelfKeys.h"
#include "model/ShelfPage.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/GeneralSettingsRows.h"

namespace quayline {
namespace {

using namespace generalSettingsRows;

} // namespace

ShelfPagesSettingsSection::ShelfPagesSettingsSection(QWidget* parent)
    : tunewell::SettingsSection(text("Shelf Pages", "Settings section title"), parent) {
    const struct {
        FooterZonePageKind kind;
        const char* id;
        const char* title;
        const char* description;
    } pages[] = {
        {FooterZonePageKind::fileTray, "shelfPages.fileTray", "File Tray Page",
         "Show or hide the File Tray page in the shelf"},
        {FooterZonePageKind::runningApps, "shelfPages.openApps", "Open Apps Page",
         "Show or hide the Open Apps page in the shelf"},
        {FooterZonePageKind::widgets, "shelfPages.widgets", "Widgets Page",
         "Add a shelf page that shows the widget stacks you pick"},
    };
    for (const auto& page : pages) {
        auto* toggle =
            marked(new tunewell::SettingsToggle(controlTitle(page.title), description(page.description)), page.id);
        const FooterZonePageKind kind = page.kind;
        connect(toggle, &tunewell::SettingsToggle::toggled, this, [kind](bool on) { setPageEnabled(kind, on); });
        m_toggles[kind] = toggle;
        addRow(toggle);
    }
    m_changes =
        SettingsStore::changes({&SettingsKeys::shelfPageList(), &SettingsKeys::shelfPageConfiguration()}, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &ShelfPagesSettingsSection::sync);
    sync();
}

ShelfPagesSettingsSection::~ShelfPagesSettingsSection() = default;

void ShelfPagesSettingsSection::setPageEnabled(FooterZonePageKind kind, bool enabled) {
    std::vector<ShelfPage> pages = currentShelfPageList();
    for (ShelfPage& page : pages)
        if (page.kind == kind) page.isEnabled = enabled;
    SettingsStore::write(SettingsKeys::shelfPageList(), std::optional<std::vector<ShelfPage>>(pages));
}

void ShelfPagesSettingsSection::sync() {
    const std::vector<ShelfPage> pages = currentShelfPageList();
    for (const auto& [kind, toggle] : m_toggles) {
        bool enabled = false;
        for (const ShelfPage& page : pages)
            if (page.kind == kind) enabled = enabled || page.isEnabled;
        toggle->setChecked(enabled);
    }
}

} // namespace quayline
