#pragma once

#include "model/ShelfPage.h"
#include "settings/store/FooterZonePageKind.h"
#include "settings/store/SettingsKey.h"
#include "tunewell/SettingsSection.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace tunewell {
class SettingsItemList;
class SettingsLabeledContent;
class SettingsRow;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsChanges;
class SymbolPickerButton;

// "Shelf Pages": which of the shelf's pages show (`shelfPageList`), the symbol of each in the page switcher, and,
// while two or more show, the order of those that show. The section keeps no copy of the list: each edit reads the
// shelf's current list and writes a whole list back in the same turn. The last page that shows cannot be switched
// off.
class ShelfPagesSettingsSection : public tunewell::SettingsSection {
    Q_OBJECT
public:
    // The spring of a page switched on or off, before `globalAnimationSpeed` scales it (twice).
    static constexpr double switchResponse = 0.2;
    static constexpr int symbolIndent = 40;

    explicit ShelfPagesSettingsSection(QWidget* parent = nullptr);
    ~ShelfPagesSettingsSection() override;

    // The entries of the current page list that are on, in list order.
    static std::vector<ShelfPage> enabledPages();
    // Whether the first entry of that kind is on; false when there is none.
    static bool isPageEnabled(FooterZonePageKind kind);
    // Switches the first entry of that kind; switching off the last page that shows changes nothing.
    static void setPageEnabled(FooterZonePageKind kind, bool enabled);
    // Puts the pages that show in this order, on the places pages that show held: pages that are off stay put.
    static void mergeEnabledPages(const std::vector<ShelfPage>& order);
    // The kind's stored symbol when there is a picture for it, else the kind's default.
    static QString resolvedSymbol(FooterZonePageKind kind);
    static const SettingsKey<QString>& symbolKey(FooterZonePageKind kind);
    // The spring response a page switch runs with at the current speed; none when changes are not animated.
    static std::optional<double> switchAnimation();

    tunewell::SettingsToggle& pageToggle(FooterZonePageKind kind) const { return *m_toggles.at(kind); }
    tunewell::SettingsRow& symbolRow(FooterZonePageKind kind) const { return *m_symbolRows.at(kind); }
    SymbolPickerButton& symbolButton(FooterZonePageKind kind) const { return *m_symbolButtons.at(kind); }
    tunewell::SettingsLabeledContent& pageOrder() const { return *m_pageOrder; }
    tunewell::SettingsItemList& pageOrderList() const { return *m_pageOrderList; }
    // The animation the last page switch ran with (none also when none was animated).
    std::optional<double> lastSwitchAnimation() const { return m_lastSwitchAnimation; }

private:
    void sync();
    QWidget* pageOrderRow(const QString& identifier) const;

    std::map<FooterZonePageKind, tunewell::SettingsToggle*> m_toggles;
    std::map<FooterZonePageKind, tunewell::SettingsRow*> m_symbolRows;
    std::map<FooterZonePageKind, QWidget*> m_symbolRowHolders;
    std::map<FooterZonePageKind, SymbolPickerButton*> m_symbolButtons;
    tunewell::SettingsLabeledContent* m_pageOrder;
    tunewell::SettingsItemList* m_pageOrderList;
    std::optional<double> m_lastSwitchAnimation;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
