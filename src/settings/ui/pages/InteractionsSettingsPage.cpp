/*
 * Builds the Interactions page as one scrolling column and keeps its hover and click rows in step
 * with the store. The constructor adds the sections in turn, subscribes to the settings those rows
 * show, then fills them once through sync(). From then on a change to a listed key runs sync()
 * again, which hands the work to the two sections.
 */
#include "settings/ui/pages/InteractionsSettingsPage.h"

#include "settings/store/ClickKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/ui/MinimizeIntoDockToggle.h"
#include "settings/ui/pages/GeneralSettingsRows.h"
#include "settings/ui/pages/InteractionsClickBehaviorSection.h"
#include "settings/ui/pages/InteractionsHoverSection.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsViewMarks.h"

#include <QVBoxLayout>

namespace quayline {
namespace {

namespace Keys = SettingsKeys;

} // namespace

InteractionsSettingsPage::InteractionsSettingsPage(platform::Platform& platform, SettingsPageHooks hooks,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_page(new tunewell::SettingsScrollablePage(10, 8))
    , m_hover(new InteractionsHoverSection)
    , m_clickBehavior(new InteractionsClickBehaviorSection(hooks.fileManagerRevealTitle)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    m_page->addRow(m_hover);
    m_page->addRow(m_clickBehavior);
    // Without this hook, as with the default empty hooks, the page gets no such section and
    // m_fileManager stays null.
    if (hooks.makeFileManagerSettingsSection) {
        m_fileManager = hooks.makeFileManagerSettingsSection();
        m_page->addRow(m_fileManager);
    }
    m_windowActions =
        new tunewell::SettingsSection(generalSettingsRows::text("Window Actions", "Settings section title"));
    m_minimizeIntoDock = new MinimizeIntoDockToggle(platform);
    tunewell::settingsSearchTarget(m_minimizeIntoDock, QString::fromLatin1(minimizeIntoDockEntry));
    tunewell::settingsNewBadge(m_minimizeIntoDock, QString::fromLatin1(minimizeIntoDockEntry));
    m_windowActions->addRow(m_minimizeIntoDock);
    m_page->addRow(m_windowActions);

    // A setting that the hover or click section shows must be in this list, or a change made
    // elsewhere leaves its row stale until another listed key changes.
    m_changes = SettingsStore::changes({&Keys::hoverToActivate(), &Keys::hoverActivateExcludedCategories(),
                                        &Keys::hoverActivateDelay(), &Keys::instantHoverWhenPanelOpen(),
                                        &Keys::dockClickAction(), &Keys::singleWindowFallback(),
                                        &Keys::middleClickAction(), &Keys::confirmDockItemRemoval()},
                                       false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &InteractionsSettingsPage::sync);
    sync();
}

// Defined here, where SettingsChanges is complete, because the header only forward-declares it and
// unique_ptr must delete it.
InteractionsSettingsPage::~InteractionsSettingsPage() = default;

void InteractionsSettingsPage::sync() {
    m_hover->sync();
    m_clickBehavior->sync();
}

} // namespace quayline
