/*
 * Stacks the appearance sections into one scrollable column and wires them all to a single shared
 * AppearanceBindings, which is started once the last section has registered its controls. After
 * that the page subscribes to the dock style and to the two colour scheme keys. A real change to
 * one of them is queued to the next event loop turn, where it either presents the restart dialog
 * or reapplies the colour schemes. The remaining methods let a caller find a control by its search
 * id, ask whether a row is hidden, and refresh the controls on demand.
 */
#include "settingswindow/pages/AppearanceSettingsPage.h"

#include "panelhost/PanelCoordinator.h"
#include "platform/Appearance.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/AppearanceBackgroundSection.h"
#include "settingswindow/pages/AppearanceBindings.h"
#include "settingswindow/pages/AppearanceBorderSection.h"
#include "settingswindow/pages/AppearanceColorsSection.h"
#include "settingswindow/pages/AppearanceCornerRadiusSection.h"
#include "settingswindow/pages/AppearanceFoldersSection.h"
#include "settingswindow/pages/AppearanceIndicatorsSection.h"
#include "settingswindow/pages/AppearanceMagnificationSection.h"
#include "settingswindow/pages/AppearanceMaterialSection.h"
#include "settingswindow/pages/AppearanceSizeSection.h"
#include "settingswindow/pages/AppearanceSpacingSection.h"
#include "settingswindow/pages/AppearanceStyleSection.h"
#include "settingswindow/pages/AppearanceWidgetsSection.h"
#include "tunewell/SettingsRestartDialog.h"
#include "tunewell/SettingsScrollablePage.h"
#include "tunewell/SettingsViewMarks.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quayline {

namespace Keys = SettingsKeys;

namespace {

// Runs `work` on the next turn of the page's event loop, unless the page has gone by then: a change observed
// inside a control's own write must not open an alert from there.
void later(QObject* page, std::function<void()> work) {
    // The page is passed as the context object, so Qt drops the queued call if the page is
    // destroyed first. It must not be null, which is why the callers test their pointer before
    // coming here.
    QMetaObject::invokeMethod(page, std::move(work), Qt::QueuedConnection);
}

} // namespace

AppearanceSettingsPage::AppearanceSettingsPage(platform::Appearance* appearance, QWidget* parent)
    : QWidget(parent)
    , m_appearance(appearance)
    , m_page(new tunewell::SettingsScrollablePage(10, 8))
    , m_bindings(new AppearanceBindings(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    // Every section gets the same bindings, so one refresh reaches all their controls. The order
    // of the addRow calls is the order on the page.
    AppearanceBindings& bindings = *m_bindings;
    m_page->addRow(new AppearanceStyleSection(bindings));
    m_page->addRow(new AppearanceColorsSection(bindings));
    m_page->addRow(new AppearanceSizeSection(bindings));
    m_page->addRow(new AppearanceIndicatorsSection(bindings));
    m_page->addRow(new AppearanceFoldersSection(bindings));
    m_page->addRow(new AppearanceWidgetsSection(bindings));
    m_page->addRow(new AppearanceMagnificationSection(bindings));
    m_page->addRow(new AppearanceSpacingSection(bindings));
    m_page->addRow(new AppearanceCornerRadiusSection(bindings));
    m_page->addRow(new AppearanceBorderSection(bindings));
    m_page->addRow(new AppearanceBackgroundSection(bindings));
    auto* material = new AppearanceMaterialSection(bindings);
    m_page->addRow(material);
    // The section is built whatever the background style is, and this condition alone decides
    // whether it is seen. Its controls are therefore registered before start() even while it is
    // hidden.
    bindings.showWhen(material, [] {
        return SettingsStore::read(Keys::dockBackgroundStyle()) == DockBackgroundStyle::frostedMaterial;
    });
    // Comes after all sections, when their controls and visibility conditions have been handed
    // over.
    bindings.start();

    // Must be made before the dock style observer below, which uses the pointer without a null
    // test.
    m_restartDialog = tunewell::settingsRestartDialog(
        m_page, tr("Restart Required", "Restart prompt title"),
        tr("A restart is recommended to recalibrate magnification zones for the new dock style.",
           "Restart prompt message"));

    // Only changes from now on: the values the page finds are not news.
    QPointer<AppearanceSettingsPage> self(this);
    // The handler captures a QPointer and tests it twice: once when the change is reported and
    // again when the queued call runs, as the page may be destroyed in between. Writing a value
    // equal to the old one, such as floating over floating, prompts nothing. The returned
    // observation is kept in a member so that it lives as long as the page.
    m_dockStyle = SettingsStore::observe(Keys::dockStyle(), {}, [self](const SettingsKeyChange<DockStyle>& change) {
        if (!self || change.newValue == change.oldValue) return;
        later(self, [self] {
            if (self) self->m_restartDialog->setPresented(true);
        });
    });
    m_appScheme = SettingsStore::observe(Keys::appColorScheme(), {},
                                         [self](const SettingsKeyChange<AppColorSchemeOverride>& change) {
                                             if (!self || change.newValue == change.oldValue) return;
                                             later(self, [self] {
                                                 if (self) self->colorSchemeChanged(true);
                                             });
                                         });
    // Passes false, so only the panels are redrawn and the application's own scheme is left as it
    // is.
    m_panelScheme = SettingsStore::observe(Keys::panelColorScheme(), {},
                                           [self](const SettingsKeyChange<PanelColorSchemeOverride>& change) {
                                               if (!self || change.newValue == change.oldValue) return;
                                               later(self, [self] {
                                                   if (self) self->colorSchemeChanged(false);
                                               });
                                           });
}

// Defined here rather than in the header, where SettingsObservation is only forward declared and
// the unique_ptr members could not delete it.
AppearanceSettingsPage::~AppearanceSettingsPage() = default;

// Reads the scheme from the store instead of taking it from the change, since the call runs a turn
// later. If light and then dark are written within one turn, both queued calls read dark and the
// outcome is the same.
void AppearanceSettingsPage::colorSchemeChanged(bool appScheme) {
    if (appScheme && m_appearance) {
        switch (SettingsStore::read(Keys::appColorScheme())) {
        case AppColorSchemeOverride::system:
            // An empty optional stands for no override, unlike the two cases below, which force a
            // scheme.
            m_appearance->setApplicationColorScheme(std::nullopt);
            break;
        case AppColorSchemeOverride::light:
            m_appearance->setApplicationColorScheme(platform::ColorScheme::light);
            break;
        case AppColorSchemeOverride::dark:
            m_appearance->setApplicationColorScheme(platform::ColorScheme::dark);
            break;
        }
    }
    // Runs for both kinds of change, and after the application scheme has been set. Without a
    // shared coordinator there are no panels to update and the step is skipped.
    if (PanelCoordinator* panels = PanelCoordinator::shared()) panels->applyAppearance();
}

QWidget* AppearanceSettingsPage::control(const QString& entryIdentifier) const {
    // Searches all descendants, hidden ones included, and returns the first match. A caller that
    // needs a visible control has to ask showsRow() as well.
    for (QWidget* view : findChildren<QWidget*>())
        if (tunewell::settingsSearchTargetOf(view) == entryIdentifier) return view;
    return nullptr;
}

bool AppearanceSettingsPage::showsRow(const QWidget* view) const {
    // Climbs from the view up to the page but leaves the page itself out, so the answer is the
    // same while the settings window is closed. isHidden() suits this because it reports widgets
    // that were themselves hidden, whereas isVisible() is also false for every child of a window
    // not yet shown. A null view skips the loop and gives false.
    for (const QWidget* around = view; around && around != this; around = around->parentWidget())
        if (around->isHidden()) return false;
    return view != nullptr;
}

void AppearanceSettingsPage::refresh() {
    m_bindings->refresh();
}

} // namespace quayline
