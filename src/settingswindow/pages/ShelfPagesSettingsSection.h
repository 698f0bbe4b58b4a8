#pragma once

#include "settings/store/FooterZonePageKind.h"
#include "tunewell/SettingsSection.h"

#include <map>
#include <memory>

namespace tunewell {
class SettingsToggle;
}

namespace quayline {

class SettingsChanges;

// "Shelf Pages": which of the shelf's pages show (`shelfPageList`), one switch per page. Each switch reads the
// current list when it is flipped and writes it back with only that page's flag changed. The pages' order and
// their switcher symbols are not edited here yet.
class ShelfPagesSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    explicit ShelfPagesSettingsSection(QWidget* parent = nullptr);
    ~ShelfPagesSettingsSection() override;

    tunewell::SettingsToggle& pageToggle(FooterZonePageKind kind) const { return *m_toggles.at(kind); }
    static void setPageEnabled(FooterZonePageKind kind, bool enabled);

private:
    void sync();

    std::map<FooterZonePageKind, tunewell::SettingsToggle*> m_toggles;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
