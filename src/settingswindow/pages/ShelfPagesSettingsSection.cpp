/*
 * Lets the user switch the shelf's pages on and off, choose a symbol for each and drag the enabled
 * ones into order. The settings store holds the state: handlers write to it, and sync() redraws
 * the controls from it, called by the switches directly and by m_changes when a watched key
 * changes. Disabled pages stay in the stored list and keep their places while the others are
 * reordered. The last enabled page can't be switched off: setPageEnabled() refuses it and sync()
 * disables its switch.
 */
#include "settingswindow/pages/ShelfPagesSettingsSection.h"

#include "core/ScaledAnimations.h"
#include "kit/SymbolPickerButton.h"
#include "model/ShelfKeys.h"
#include "model/ThemeIcon.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/GeneralSettingsRows.h"
#include "settingswindow/pages/SettingsListEdits.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsItemIcon.h"
#include "tunewell/SettingsItemList.h"
#include "tunewell/SettingsItemRow.h"
#include "tunewell/SettingsLabeledContent.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QSignalBlocker>

#include <algorithm>

namespace quayline {
namespace {

using namespace generalSettingsRows;
namespace Keys = SettingsKeys;

struct ShelfPageRowIds {
    FooterZonePageKind kind;
    const char* toggleId;
    const char* symbolId;
};

// The switches keep this order whatever the order of the pages.
constexpr ShelfPageRowIds shelfPageRows[] = {
    {FooterZonePageKind::fileTray, "shelfPages.fileTray", "fileTray.shelfSymbol"},
    {FooterZonePageKind::runningApps, "shelfPages.openApps", "openApps.shelfSymbol"},
    {FooterZonePageKind::widgets, "shelfPages.widgets", "shelfWidgets.shelfSymbol"},
};

// Replaces the whole list, so callers pass disabled pages too; a list of enabled ones alone would
// lose the rest.
void storePageList(const std::vector<ShelfPage>& pages) {
    SettingsStore::write(Keys::shelfPageList(), std::optional<std::vector<ShelfPage>>(pages));
}

// A row of the order list stands for the enabled page at its offset.
QString pageOrderIdentifier(int offset, const ShelfPage& page) {
    // pageOrderRow() reads back only the offset. The kind after the colon makes the identifier
    // differ when another page takes that offset.
    return QString::number(offset) + u':' + OptionEnumeration<FooterZonePageKind>::rawValue(page.kind);
}

} // namespace

ShelfPagesSettingsSection::ShelfPagesSettingsSection(QWidget* parent)
    : tunewell::SettingsSection(text("Shelf Pages", "Settings section title"), parent) {
    for (const ShelfPageRowIds& page : shelfPageRows) {
        const FooterZonePageKind kind = page.kind;
        auto* toggle = marked(
            new tunewell::SettingsToggle(OptionEnumeration<FooterZonePageKind>::label(kind), settingsDescription(kind)),
            page.toggleId);
        // setPageEnabled() may refuse the change. The store then stays as it was and reports
        // nothing, so sync() is called here to put the switch back.
        connect(toggle, &tunewell::SettingsToggle::toggled, this, [this, kind](bool on) {
            setPageEnabled(kind, on);
            m_lastSwitchAnimation = switchAnimation();
            sync();
        });
        m_toggles[kind] = toggle;
        addRow(toggle);

        auto* symbol = new SymbolPickerButton(resolvedSymbol(kind));
        // Only writes. The symbol keys are among those watched below, so the change comes back
        // through sync(), which also renews the icon in the order list.
        connect(symbol, &SymbolPickerButton::symbolChanged, this,
                [kind](const QString& chosen) { SettingsStore::write(symbolKey(kind), chosen); });
        auto* row = marked(new tunewell::SettingsRow(controlTitle("Symbol"),
                                                     description("Shown for this page in the page switcher"), symbol),
                           page.symbolId);
        m_symbolButtons[kind] = symbol;
        m_symbolRows[kind] = row;
        // The holder is what the section contains, so sync() hides it and not just the row inside.
        m_symbolRowHolders[kind] = tunewell::settingsIndent(row, symbolIndent);
        addRow(m_symbolRowHolders[kind]);
    }

    m_pageOrderList = new tunewell::SettingsItemList(
        tunewell::SettingsItemListSizing::fitToRows,
        [](const std::set<int>& offsets, int destination) {
            // The offsets count the rows of the order list, which shows enabled pages only, so
            // they apply to enabledPages() and not to the stored list.
            mergeEnabledPages(movedElements(enabledPages(), offsets, destination));
        },
        [this](const QString& identifier) { return pageOrderRow(identifier); });
    m_pageOrder = marked(
        new tunewell::SettingsLabeledContent(
            text("Page Order", "Shelf page order list title"),
            text("Drag to reorder the pages in the switcher. With a single page, the shelf hides the switcher and "
                 "gives the page the whole row.",
                 "Shelf page order list description"),
            m_pageOrderList),
        "fileTray.shelfPages");
    addRow(m_pageOrder);

    m_changes =
        SettingsStore::changes({&Keys::shelfPageList(), &Keys::shelfPageConfiguration(), &Keys::fileTrayShelfSymbol(),
                                &Keys::openAppsShelfSymbol(), &Keys::widgetsShelfSymbol()},
                               false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &ShelfPagesSettingsSection::sync);
    // Gives the controls their first state. It has to follow the loop and the order list, because
    // sync() looks up every kind with at() and uses the list.
    sync();
}

ShelfPagesSettingsSection::~ShelfPagesSettingsSection() = default;

// Keeps the stored order. The offsets in the row identifiers are positions in this result.
std::vector<ShelfPage> ShelfPagesSettingsSection::enabledPages() {
    std::vector<ShelfPage> enabled;
    for (const ShelfPage& page : currentShelfPageList())
        if (page.isEnabled) enabled.push_back(page);
    return enabled;
}

// The first entry of a kind decides, and a kind missing from the list counts as off.
bool ShelfPagesSettingsSection::isPageEnabled(FooterZonePageKind kind) {
    for (const ShelfPage& page : currentShelfPageList())
        if (page.kind == kind) return page.isEnabled;
    return false;
}

// With a single enabled page, switching off is refused, so the shelf keeps at least that one. A
// kind missing from the list is not added.
void ShelfPagesSettingsSection::setPageEnabled(FooterZonePageKind kind, bool enabled) {
    if (!enabled && enabledPages().size() < 2) return;
    std::vector<ShelfPage> pages = currentShelfPageList();
    const auto first = std::find_if(pages.begin(), pages.end(), [kind](const ShelfPage& p) { return p.kind == kind; });
    if (first != pages.end()) first->isEnabled = enabled;
    storePageList(pages);
}

// Deals the new order out to the places held by enabled pages. With file tray on, running apps off
// and widgets on, the order widgets, file tray gives widgets, running apps (off), file tray. If
// `order` is shorter than the enabled pages, the remaining ones stay as they are; surplus entries
// are ignored.
void ShelfPagesSettingsSection::mergeEnabledPages(const std::vector<ShelfPage>& order) {
    std::vector<ShelfPage> pages = currentShelfPageList();
    auto next = order.begin();
    for (ShelfPage& page : pages)
        if (page.isEnabled && next != order.end()) page = *next++;
    storePageList(pages);
}

const SettingsKey<QString>& ShelfPagesSettingsSection::symbolKey(FooterZonePageKind kind) {
    switch (kind) {
    case FooterZonePageKind::runningApps:
        return Keys::openAppsShelfSymbol();
    case FooterZonePageKind::widgets:
        return Keys::widgetsShelfSymbol();
    case FooterZonePageKind::fileTray:
        break;
    }
    // Reached by the file tray and by any value outside the enumeration, so a key is returned in
    // every case.
    return Keys::fileTrayShelfSymbol();
}

// A stored symbol counts only if the theme has an icon for it; otherwise the key's default is
// shown. The stored value is left untouched.
QString ShelfPagesSettingsSection::resolvedSymbol(FooterZonePageKind kind) {
    const SettingsKey<QString>& key = symbolKey(kind);
    const QString stored = SettingsStore::read(key);
    if (!stored.isEmpty() && ThemeIcon::find(ThemeIcon::namesForSymbol(stored))) return stored;
    return key.defaultValue();
}

std::optional<double> ShelfPagesSettingsSection::switchAnimation() {
    // Read once, so that the scaling and the animation work with the same speed.
    const double speed = ScaledAnimations::currentSpeed();
    return ScaledAnimations::withScaledAnimation(ScaledAnimations::scaledByGlobalSpeed(switchResponse, speed), speed);
}

// Takes the page from the list as it is now: an identifier starting with "1:" gives the second
// enabled page. An offset beyond the list, as from an outdated identifier, gets an empty widget,
// since the list expects one.
QWidget* ShelfPagesSettingsSection::pageOrderRow(const QString& identifier) const {
    const std::vector<ShelfPage> enabled = enabledPages();
    const int offset = identifier.section(u':', 0, 0).toInt();
    if (offset < 0 || offset >= int(enabled.size())) return new QWidget;
    const FooterZonePageKind kind = enabled[std::size_t(offset)].kind;
    auto* icon = tunewell::SettingsItemIcon::symbol(resolvedSymbol(kind),
                                                    tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph));
    return new tunewell::SettingsItemRow(OptionEnumeration<FooterZonePageKind>::label(kind), std::nullopt, false, icon);
}

void ShelfPagesSettingsSection::sync() {
    const std::vector<ShelfPage> enabled = enabledPages();
    for (const ShelfPageRowIds& page : shelfPageRows) {
        const bool on = isPageEnabled(page.kind);
        tunewell::SettingsToggle* toggle = m_toggles.at(page.kind);
        toggle->setChecked(on);
        // With one page enabled, its switch is locked while the switches of the disabled pages
        // stay usable, so another can be turned on first.
        toggle->setEnabled(!(on && enabled.size() < 2));
        m_symbolRowHolders.at(page.kind)->setVisible(on);
        SymbolPickerButton* symbol = m_symbolButtons.at(page.kind);
        // Without this, setting the symbol could emit symbolChanged, write to the store and lead
        // back into sync(). It ends with each pass of the loop.
        const QSignalBlocker quiet(symbol);
        symbol->setSymbol(SettingsStore::read(symbolKey(page.kind)));
    }
    QStringList identifiers;
    for (int offset = 0; offset < int(enabled.size()); ++offset)
        identifiers << pageOrderIdentifier(offset, enabled[std::size_t(offset)]);
    // Rows show the kinds and symbols of the list as it stands.
    m_pageOrderList->setItems({});
    // A new symbol leaves the identifiers unchanged, as they hold only offset and kind. Emptying
    // the list first makes it build the rows again with the current icons.
    m_pageOrderList->setItems(identifiers);
    // A single page has nothing to reorder.
    m_pageOrder->setVisible(enabled.size() >= 2);
}

} // namespace quayline
