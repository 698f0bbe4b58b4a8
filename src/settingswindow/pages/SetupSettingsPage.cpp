/*
 * Builds the Setup page and runs the permission preflight sheet over it. The constructor stacks
 * the hero, the permissions overview and a section holding the tour row and the directory steps.
 * Coming on screen queues presentOnAppear(), which decides whether the sheet is due and at which
 * step; the hero's button gets there through reviewPermissions(), and both end in
 * presentPreflight(). The sheet's handlers hold Shared through a shared_ptr, so closing the sheet
 * can still complete onboarding when the page is gone. Until then each step change is stored, and
 * completion sets the stored step back to 0.
 */
#include "settingswindow/pages/SetupSettingsPage.h"

#include "BuildInfo.h"
#include "core/QuitRequested.h"
#include "kit/SettingsSheetMinSize.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/pages/SetupDirectoryStepRow.h"
#include "settingswindow/pages/SetupHeroView.h"
#include "settingswindow/pages/SetupPermissionPreflightSheet.h"
#include "settingswindow/pages/SetupPermissionsOverviewSection.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsSheet.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QTimer>

namespace quayline {

namespace {

// The English text is the lookup key and the comment is Qt's disambiguation. Qt returns the
// English text itself when no translation is found.
QString text(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

void anchor(QWidget* view, const QString& identifier) {
    tunewell::settingsSearchTarget(view, identifier);
    tunewell::settingsNewBadge(view, identifier);
}

// Read from the store at each call and never cached, so sheetClosed() sees the flag that
// completeOnboarding() has just written.
bool onboarded() {
    return SettingsStore::read(SettingsKeys::hasCompletedOnboarding());
}

} // namespace

// What the sheet's handlers need, kept apart from the page: the sheet lives on the settings window and may
// outlast the page that opened it.
struct SetupSettingsPage::Shared {
    SetupIntroState navigation;
    std::function<void()> completed;
    QPointer<tunewell::SettingsSheet> sheet;

    // The flag is written before the sheet is accepted. Closing the sheet leads to sheetClosed(),
    // which would otherwise find onboarding unfinished and complete it a second time.
    void completeOnboarding() {
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        SettingsStore::write(SettingsKeys::setupIntroStep(), 0);
        // The member is cleared before accept(), so that code run by the closing finds no open
        // sheet here; the local pointer keeps it reachable for the call.
        if (tunewell::SettingsSheet* open = sheet) {
            sheet = nullptr;
            open->accept();
        }
        // Comes last, when the settings are stored and the sheet has been told to close. It runs
        // on each completion, also when the preflight was reopened after onboarding.
        if (completed) completed();
    }

    // The sheet went away by any means: Done, its close button, Escape or a quit.
    void sheetClosed() {
        // When the user closed the sheet, this keeps the completeOnboarding() call below from
        // accepting a sheet that is already closing.
        sheet = nullptr;
        // A quit ends every sheet first: it completes nothing, and the step to resume at stays stored.
        if (quitRequested) return;
        // Recorded after onboarding too: presentOnAppear() asks for it, and would otherwise bring
        // the sheet back the next time the page is shown.
        if (navigation.setDismissed) navigation.setDismissed();
        // Closing the sheet early counts as finishing. After a regular finish the flag is already
        // stored and this does nothing.
        if (!onboarded()) completeOnboarding();
    }
};

// The callbacks are moved out of `inputs` one by one, while `cloneNativeDock` stays in place
// because the directory steps further down still need it. The permissions and the scheduler are
// plain pointers that the page hands on and never deletes.
SetupSettingsPage::SetupSettingsPage(Inputs inputs, QWidget* parent)
    : tunewell::SettingsScrollablePage(10, 8, parent)
    , m_shared(std::make_shared<Shared>()) {
    m_shared->navigation = std::move(inputs.navigationState);
    m_shared->completed = std::move(inputs.onPermissionPreflightCompleted);
    m_presentsOnAppear = inputs.presentsPermissionPreflightOnAppear;
    m_permissions = inputs.permissions;
    m_scheduler = inputs.scheduler;
    m_restart = std::move(inputs.restart);

    m_hero = new SetupHeroView([this] { reviewPermissions(); });
    anchor(m_hero, QStringLiteral("setup.welcome"));
    addRow(m_hero);

    m_overview = new SetupPermissionsOverviewSection(m_permissions, false);
    anchor(m_overview, QStringLiteral("setup.permissions"));
    addRow(m_overview);

    auto* section = new tunewell::SettingsSection(text("Setup", "Setup settings section title"));
    const QString tourAddress = QString::fromUtf8(BuildInfo::setupTourUrl);
    m_tour = new tunewell::SettingsLinkButton(text("Watch", "Setup video button"), QStringLiteral("play.rectangle"),
                                              tourAddress);
    // A build that names no tour has nothing to open.
    m_tour->setEnabled(!tourAddress.isEmpty());
    auto* tour = new tunewell::SettingsRow(
        text("Watch the Setup Tour", "Setup video row title"),
        text("An 11 minute video walking through every setting.", "Setup video row description"), m_tour);
    anchor(tour, QStringLiteral("setup.tour"));
    section->addRow(tour);
    // Rows are numbered after steps have been left out: without `cloneNativeDock`, "displays" gets
    // index 0 instead of 2. The anchors use the step's id, so they stay the same in both cases.
    const std::vector<SetupDirectoryStep> steps = directorySteps(inputs.cloneNativeDock);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto* row = new SetupDirectoryStepRow(steps[i], int(i));
        anchor(row, QStringLiteral("setup.") + steps[i].id);
        section->addRow(row);
        m_rows.push_back(row);
    }
    addRow(section);
}

SetupSettingsPage::~SetupSettingsPage() = default;

// Builds the list anew at each call. The table keeps the English texts, merely marked for
// extraction, and they are translated here, so a later call follows the translators installed by
// then.
std::vector<SetupDirectoryStep> SetupSettingsPage::directorySteps(const std::function<void()>& cloneNativeDock) {
    struct Row {
        const char* id;
        const char* icon;
        const char* title;
        const char* description;
        const char* destination;
        qint64 page;
        const char* target;
    };
    // The texts' translator comments: "Setup directory step title", "Setup directory step description" and
    // "Setup directory destination", in that order; they are looked up without one.
    static const Row rows[] = {
        {"cloneNativeDock", "square.on.square.dashed", QT_TRANSLATE_NOOP("Quayline", "Clone your native Dock"),
         QT_TRANSLATE_NOOP("Quayline", "Copy the apps, folders, and files from your macOS Dock into your active "
                                       "profile so Quayline Pro feels familiar right away."),
         QT_TRANSLATE_NOOP("Quayline", "Clone"), 0, ""},
        {"replaceDock", "dock.rectangle", QT_TRANSLATE_NOOP("Quayline", "Decide how Quayline Pro fits"),
         QT_TRANSLATE_NOOP("Quayline", "Hide the native Dock only when you are ready to replace it. This changes Dock "
                                       "preferences and restarts the Dock process."),
         QT_TRANSLATE_NOOP("Quayline", "Native Dock"), 4, "general.hideNativeDock"},
        {"displays", "display.2", QT_TRANSLATE_NOOP("Quayline", "Choose your displays"),
         QT_TRANSLATE_NOOP("Quayline", "On multi-display Macs, each display can show or hide Quayline Pro and use its "
                                       "own edge and profile."),
         QT_TRANSLATE_NOOP("Quayline", "Displays"), 4, "general.displays"},
        {"apps", "square.grid.2x2", QT_TRANSLATE_NOOP("Quayline", "Build the dock"),
         QT_TRANSLATE_NOOP("Quayline", "Add pinned apps, create app groups, and make profiles for different work "
                                       "modes."),
         QT_TRANSLATE_NOOP("Quayline", "Pinned Items"), 0, "dock.pinnedItems"},
        {"fileTray", "tray.and.arrow.down", QT_TRANSLATE_NOOP("Quayline", "Use File Tray"),
         QT_TRANSLATE_NOOP("Quayline", "Drop files onto the dock to stage them, then scroll over the dock to open the "
                                       "tray and choose what clicks do."),
         QT_TRANSLATE_NOOP("Quayline", "File Tray"), 3, "fileTray.scrollToOpen"},
        {"widgets", "square.grid.3x3.fill", QT_TRANSLATE_NOOP("Quayline", "Add widgets and tools"),
         QT_TRANSLATE_NOOP("Quayline", "Enable widget stacks to keep tools beside your apps, then add Trash, clocks, "
                                       "weather, and marketplace widgets."),
         QT_TRANSLATE_NOOP("Quayline", "Widget Stacks"), 1, "widgets.showWidgets"},
        {"appearance", "paintbrush", QT_TRANSLATE_NOOP("Quayline", "Choose the dock style"),
         QT_TRANSLATE_NOOP("Quayline", "Start with floating or taskbar style, then continue through Appearance for "
                                       "size, indicators, and background."),
         QT_TRANSLATE_NOOP("Quayline", "Dock Style"), 5, "appearance.dockStyle"},
        {"previews", "macwindow.on.rectangle", QT_TRANSLATE_NOOP("Quayline", "Preview app windows"),
         QT_TRANSLATE_NOOP("Quayline", "Hover or long-press a running app to see its windows. Screen Recording "
                                       "enables live thumbnails."),
         QT_TRANSLATE_NOOP("Quayline", "Window Previews"), 6, "previews.enableWindowPreviews"},
        {"windowSwitcher", "rectangle.grid.2x2", QT_TRANSLATE_NOOP("Quayline", "Switch windows from the keyboard"),
         QT_TRANSLATE_NOOP("Quayline", "Use the window switcher shortcut to open previews without touching the "
                                       "dock."),
         QT_TRANSLATE_NOOP("Quayline", "Window Switcher"), 10, "previews.altTabWindowSwitcher"},
        {"externalDrop", "arrow.down.doc", QT_TRANSLATE_NOOP("Quayline", "Edit the dock directly"),
         QT_TRANSLATE_NOOP("Quayline", "Drag dock items anytime to rearrange them. Choose what dropping a file from "
                                       "Finder does."),
         QT_TRANSLATE_NOOP("Quayline", "Dropping Files on the Dock"), 7, "interactions.externalDropBehavior"},
    };
    std::vector<SetupDirectoryStep> steps;
    steps.reserve(std::size(rows));
    // Must iterate by reference: the test below compares the row's address with the first two
    // table entries, and a copy would match neither. For the same reason the clone and replace
    // steps have to remain the first two.
    for (const Row& row : rows) {
        // The first two copy and hide a system Dock: a desktop without one (X11) has neither step.
        if (!cloneNativeDock && (&row == &rows[0] || &row == &rows[1])) continue;
        steps.push_back({.id = QLatin1String(row.id),
                         .icon = QLatin1String(row.icon),
                         .title = text(row.title, nullptr),
                         .description = text(row.description, nullptr),
                         .destination = text(row.destination, nullptr),
                         .page = row.page,
                         .target = QLatin1String(row.target),
                         .action = {}});
    }
    // The front is the clone step only because nothing is skipped when `cloneNativeDock` is set.
    // Without it the front is "displays", which must not get this action.
    if (cloneNativeDock) steps.front().action = cloneNativeDock;
    return steps;
}

void SetupSettingsPage::showEvent(QShowEvent* event) {
    tunewell::SettingsScrollablePage::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. They are no new visit to the page and must not bring up the sheet.
    if (event->spontaneous()) return;
    // Once the window around the page is on screen: the sheet opens over it.
    QTimer::singleShot(0, this, [this] { presentOnAppear(); });
}

// Runs one event loop turn after the show event, so the page may have been hidden or a sheet
// opened in between; hence the first check.
void SetupSettingsPage::presentOnAppear() {
    if (!isVisible() || m_sheet) return;
    // A dismissal in this run wins over everything below, including the request to present on each
    // appearance.
    if (m_shared->navigation.didDismiss && m_shared->navigation.didDismiss()) return;
    if (!m_presentsOnAppear && onboarded()) return;
    // Only unfinished onboarding resumes. If the user quit at step 2, 2 is stored and the sheet
    // opens there; once onboarded it starts at 0.
    m_permissionPreflightStep = onboarded() ? 0 : SettingsStore::read(SettingsKeys::setupIntroStep());
    presentPreflight();
    // Only the automatic presentation brings the window forward; a click on the hero comes from a
    // window already in use.
    window()->raise();
    window()->activateWindow();
}

// An explicit request, so neither an earlier dismissal nor finished onboarding stops it. The check
// keeps a second call from stacking another sheet over the first.
void SetupSettingsPage::reviewPermissions() {
    if (m_sheet) return;
    m_permissionPreflightStep = 0;
    presentPreflight();
}

// Callers make sure that no sheet is open and set m_permissionPreflightStep first, since the
// preflight starts from it.
void SetupSettingsPage::presentPreflight() {
    // The lambdas capture this copy, which keeps Shared alive as long as they exist. Shared points
    // back to the sheet through a QPointer, so the two don't own each other in a circle.
    const std::shared_ptr<Shared> shared = m_shared;
    auto* preflight = new SetupPermissionPreflightSheet(
        m_permissionPreflightStep, [shared] { shared->completeOnboarding(); },
        {.permissions = m_permissions, .scheduler = m_scheduler, .restart = m_restart});
    // Read back, so that the page reports the step the preflight is really at and not merely the
    // one it was asked for.
    m_permissionPreflightStep = preflight->stepIndex();
    QPointer<SetupSettingsPage> self(this);
    // The page is the connection's context, so the raw `this` is never used after its destruction.
    // Steps taken in a later review are not stored, which leaves the 0 written on completion.
    connect(preflight, &SetupPermissionPreflightSheet::stepIndexChanged, this, [this](int step) {
        m_permissionPreflightStep = step;
        if (!onboarded()) SettingsStore::write(SettingsKeys::setupIntroStep(), step);
    });
    settingsSheetMinSize(preflight, preflightMinimumSize.width(), preflightMinimumSize.height());
    // The parent is the window, not the page, so the sheet can outlive the page. `self` then reads
    // null and only the shared part of the handler runs.
    auto* sheet = new tunewell::SettingsSheet(text("Permissions", "Setup permission preflight sheet title"), preflight,
                                              window(), [shared, self] {
                                                  if (self) {
                                                      // Cleared by hand because the sheet object lives on
                                                      // until its deferred deletion. It happens before
                                                      // sheetClosed(), whose callbacks may ask the page
                                                      // whether the preflight is still presented.
                                                      self->m_sheet = nullptr;
                                                      self->m_preflight = nullptr;
                                                  }
                                                  shared->sheetClosed();
                                              });
    // The sheet's own width limits would keep it narrower than its content's minimum. Its size is set before it
    // opens (the configurator would only grow it a turn later), so it is placed over the window at its real size.
    sheet->setMaximumWidth(QWIDGETSIZE_MAX);
    sheet->setMinimumSize(preflightMinimumSize);
    // Each presentation creates a new sheet, so this one goes once finished. The deletion is
    // deferred because the sheet is still emitting the signal.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    // All three pointers are set before open(), so a handler that runs from then on finds the page
    // and Shared in agreement.
    shared->sheet = sheet;
    m_sheet = sheet;
    m_preflight = preflight;
    // Returns at once, unlike exec(), so presentOnAppear() can go on to raise the window while the
    // sheet is up.
    sheet->open();
}

} // namespace quayline
