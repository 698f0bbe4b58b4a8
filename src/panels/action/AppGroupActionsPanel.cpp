/*
 * Builds the four possible action rows for a dock group and carries out what they ask. The
 * constructor works out once which members can open, and that list feeds both the count in the row
 * title and the bulk launch. Opening goes through open, which resolves the member again at click
 * time. Ungrouping and removal go through confirmRemoval, whose alert can run an event loop that
 * outlives the panel, so both copy their data first and check a QPointer before touching members
 * again. Alerts use the runner from the inputs, or the one shared through PanelAlert.
 */
#include "panels/action/AppGroupActionsPanel.h"

#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/SafeLocalizedFormat.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelAlert.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "model/DockProfileManager.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/RemovalConfirmation.h"
#include "platform/Platform.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

namespace quayline {

// The runner is kept by PanelAlert rather than by this class, so installing one here also changes
// the alerts of other panels that pass no runner of their own.
void AppGroupActionsPanel::setAlertRunner(AlertRunner runner) {
    PanelAlert::setRunner(std::move(runner));
}

AppGroupActionsPanel::AlertRunner AppGroupActionsPanel::alertRunner() {
    return PanelAlert::runner();
}

// The factory captures the platform by reference, so the platform has to outlive the registration
// and each panel made from it.
void AppGroupActionsPanel::registerWith(PanelCoordinator& host, platform::Platform& platform) {
    host.registerContentFor<AppGroupActionsPanelSource>(
        QString::fromLatin1(AppGroupActionsPanelSource::panelKind),
        [&platform](const AppGroupActionsPanelSource& source) { return new AppGroupActionsPanel(platform, source); });
}

std::optional<QString> AppGroupActionsPanel::launchURL(const platform::Platform& platform, const DockItem& member) {
    switch (member.kind) {
    case DockItem::Kind::app: {
        const std::optional<QString>& stored = member.applicationPath;
        // Without an identifier there is nothing to look up or compare, so the stored path is the
        // sole way in and counts only while it exists on disk.
        if (member.bundleIdentifier.isEmpty()) {
            if (stored && QFileInfo::exists(*stored)) return *stored;
            return std::nullopt;
        }
        // A stored entry that now belongs to another application is passed over for the identifier's own.
        if (stored && QFileInfo::exists(*stored) &&
            AppRuntimeIdentity::bundleMatches(platform, *stored, member.bundleIdentifier))
            return *stored;
        // Reached when the stored path is absent, gone from disk or owned by another identifier.
        // The stored path is still passed along with the identifier to the lookup.
        return AppRuntimeIdentity::applicationURL(platform, member.bundleIdentifier, stored);
    }
    case DockItem::Kind::folder:
    case DockItem::Kind::file:
        // Handed back as stored, with no check that it exists, so a folder or file deleted since
        // still counts as launchable wherever a path is set.
        return member.path;
    case DockItem::Kind::url: {
        const QUrl url(member.urlString, QUrl::StrictMode);
        // A bare word such as "notes" is a valid relative URL but has no scheme, so the second
        // test is what turns it away. A string that passes is returned unchanged, not in the form
        // QUrl would write it.
        if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
        return member.urlString;
    }
    default:
        return std::nullopt;
    }
}

std::vector<DockItem> AppGroupActionsPanel::launchableItems(const platform::Platform& platform,
                                                            const std::vector<DockItem>& items) {
    std::vector<DockItem> launchable;
    for (const DockItem& item : items)
        if (launchURL(platform, item)) launchable.push_back(item);
    return launchable;
}

// m_launchable is computed from m_inputs, not from the parameter, which has been moved from by
// then. This relies on m_inputs being declared before m_launchable in the class, since members are
// initialised in declaration order.
AppGroupActionsPanel::AppGroupActionsPanel(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_launchable(launchableItems(platform, m_inputs.groupItems)) {
    PanelSpacingMetrics rowMetrics = m_inputs.spacingMetrics;
    // Only the rows take their spacing from the setting; the sections and the layout keep the
    // metrics that came with the inputs. The value is read once, so a later change of the setting
    // does not reach a panel already built.
    rowMetrics.spacing = SettingsStore::read(SettingsKeys::panelSpacing());
    // Builds a row and records it in m_rows, so rows() follows the order of these calls: show,
    // open, ungroup, then remove if present. The member pointer is captured by value because the
    // click comes long after this lambda is gone.
    auto row = [&](QString title, const char* symbol, bool destructive, void (AppGroupActionsPanel::*action)()) {
        DrawerActionRow::Options options;
        options.isDestructive = destructive;
        options.iconSize = 22;
        options.iconScale = 1;
        auto* made = new DrawerActionRow(
            std::move(title), QString::fromLatin1(symbol), rowMetrics, [this, action] { (this->*action)(); }, options);
        m_rows.push_back(made);
        return made;
    };
    auto section = [&](QList<QWidget*> rows) {
        auto* content = new QWidget();
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* r : rows)
            column->addWidget(r);
        return new PanelSection(m_inputs.spacingMetrics, std::nullopt, false, false, std::nullopt, nullptr, content);
    };

    //: Action to show app group contents
    QWidget* show = row(tr("Show Contents"), "square.grid.2x2", false, &AppGroupActionsPanel::showContents);
    // Counts the members that can open, not the size of the group: five members of which one has
    // no launch target give "Open All (4)". The cast to qint64 matches the width that %lld
    // expects.
    QWidget* openAllRow = row(SafeLocalizedFormat::format("Open All (%lld)", qint64(m_launchable.size())),
                              "arrow.right.square", false, &AppGroupActionsPanel::openAll);
    //: Action to ungroup items back into the dock
    QList<QWidget*> second{row(tr("Ungroup"), "rectangle.expand.vertical", true, &AppGroupActionsPanel::ungroup)};
    // Without a removal callback the row would do nothing, so it is left out and the panel has
    // three rows instead of four.
    if (m_inputs.onRemove)
        //: Action to remove app group from dock
        second.append(row(tr("Remove from Dock"), "minus.circle", true, &AppGroupActionsPanel::removeGroup));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new PanelLayout(m_inputs.spacingMetrics, 240, 360, {section({show, openAllRow}), section(second)}));
}

// Turns the yes or no of PanelAlert into button codes: 1000 when confirmed, 1001 otherwise.
// Callers should compare with firstButtonResponse and not treat the result as a truth value, since
// both codes are non-zero.
int AppGroupActionsPanel::runAlert(const QString& message, const QString& informative, const QString& confirm,
                                   const QString& cancel) {
    return PanelAlert::confirm(message, informative, confirm, cancel, m_inputs.runAlert) ? firstButtonResponse
                                                                                         : firstButtonResponse + 1;
}

bool AppGroupActionsPanel::confirmBulkLaunch(int count) {
    // Zero or one member goes ahead unasked; the question starts at two.
    if (count < 2) return true;
    //: Confirm bulk app launch button
    const QString confirm = tr("Open All");
    //: Cancel bulk app launch button
    const QString cancel = tr("Cancel");
    return runAlert(SafeLocalizedFormat::format("Open %lld Apps?", qint64(count)),
                    SafeLocalizedFormat::format("You are about to open %lld apps. Proceed?", qint64(count)), confirm,
                    cancel) == firstButtonResponse;
}

bool AppGroupActionsPanel::confirmRemoval(const char* message, const QString& informative, const QString& confirm) {
    if (!SettingsStore::read(SettingsKeys::confirmDockItemRemoval())) return true;
    //: Default cancel alert button
    const QString cancel = tr("Cancel");
    const QString text = SafeLocalizedFormat::format(message, m_inputs.item.displayName());
    const auto run = m_inputs.runAlert; // the loop may close this panel
    // Keyed by the group's id, so ungrouping and removing the same group share one slot and cannot
    // both be asking at once. The lambda uses only the local copies, not the panel.
    return RemovalConfirmation::askOnce(m_inputs.item.id(), [&] {
        return PanelAlert::confirm(text, informative, confirm, cancel, run);
    });
}

void AppGroupActionsPanel::showContents() {
    std::function<void()> show = m_inputs.onShowContents;
    if (m_inputs.onDismiss) m_inputs.onDismiss();
    if (!show) return;
    // The delay is held as fractional seconds, and converting that to whole nanoseconds needs an
    // explicit cast: 0.2 becomes 200,000,000 ns.
    m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(showContentsDelay)),
        std::move(show));
}

void AppGroupActionsPanel::open(const DockItem& member) {
    // An app is launched directly through the workspace only when the inputs give no openItem;
    // with one, apps take the same route as folders, files and links below.
    if (member.kind == DockItem::Kind::app && !m_inputs.openItem) {
        // Resolved again although m_launchable was filtered already, because an app may have been
        // removed since the panel was built.
        const std::optional<QString> target = launchURL(m_platform, member);
        if (!target) return;
        platform::LaunchRequest request;
        request.bundleIdentifier = member.bundleIdentifier;
        // The identifier takes precedence. The resolved path goes into the request only when there
        // is no identifier, so otherwise the target merely proves that the app can be found.
        if (request.bundleIdentifier.isEmpty()) request.bundlePath = *target;
        // The launch result arrives through a callback, so it captures the id by value and neither
        // the member nor the panel.
        const QString id = member.id();
        m_platform.workspace().launchApplication(request, [id](const platform::LaunchResult& result) {
            if (!result.succeeded())
                DebugLogger::log(QStringLiteral("[AppGroup] open failed"), id + u' ' + result.errorMessage);
        });
        return;
    }
    if (!launchURL(m_platform, member)) return; // a link that does not parse is skipped
    if (m_inputs.openItem) m_inputs.openItem(member);
}

void AppGroupActionsPanel::openAll() {
    // Holds the members that could open when the panel was built, the same ones the row title
    // counted, so the number in the question matches the number in the title.
    const std::vector<DockItem> members = m_launchable;
    if (!confirmBulkLaunch(int(members.size()))) return;
    for (const DockItem& member : members)
        open(member);
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void AppGroupActionsPanel::ungroup() {
    // The confirmation's loop may close this panel: what the answer needs is copied first.
    const QPointer<AppGroupActionsPanel> alive(this);
    const QString groupID = m_inputs.item.id();
    const std::vector<DockItem> members = m_inputs.groupItems;
    const QString profileId = m_inputs.profileId;
    //: Confirm ungroup dialog message
    const QString informative = tr("The apps in this group will return to the dock as individual items.");
    //: Confirm ungroup button
    if (!confirmRemoval("Ungroup %@?", informative, tr("Ungroup"))) return;
    if (DockProfileManager* manager = DockProfileManager::shared())
        manager->updateConfiguration(profileId, [&](DockConfiguration& configuration) {
            auto& items = configuration.pinnedItems;
            const auto found =
                std::find_if(items.begin(), items.end(), [&](const DockItem& item) { return item.id() == groupID; });
            // The group may have gone while the question was open. Stopping here keeps its members
            // from being put into the dock without a group to replace.
            if (found == items.end()) return;
            const auto at = items.erase(found);
            // erase returns the position after the removed group, so the members take its place in
            // their own order: A, group(x, y), B becomes A, x, y, B. These are all the group's
            // members, including those that cannot open.
            items.insert(at, members.begin(), members.end());
        });
    if (alive && m_inputs.onDismiss) m_inputs.onDismiss();
}

void AppGroupActionsPanel::removeGroup() {
    //: Confirm app group removal dialog message
    const QString informative = tr("This group and its apps will be removed from the dock.");
    //: Confirm dock item removal button
    const QPointer<AppGroupActionsPanel> alive(this);
    // Copied so that a confirmed removal still takes effect when the panel was closed during the
    // question.
    const std::function<void()> onRemove = m_inputs.onRemove;
    if (!confirmRemoval("Remove %@ from Dock?", informative, tr("Remove"))) return;
    if (onRemove) onRemove();
    // The guard also covers onRemove itself, which may have closed the panel.
    if (alive && m_inputs.onDismiss) m_inputs.onDismiss();
}

} // namespace quayline
