/*
 * Builds an app's dock rows from the inputs it was given and runs their actions. rebuild replaces
 * the whole section and runs once at construction and again when the mirrored menu's layout
 * changes. The rows depend on three things: whether the app is pinned, whether it has a bundle
 * identifier and whether it is running. Pinning goes through DockProfileManager, while hiding and
 * window grouping edit sets of bundle identifiers in SettingsStore. The inputs stay as they were
 * at construction, so code that runs after a confirmation checks the manager's current state, not
 * the copy held here.
 */
#include "panels/action/AppPinActionsSection.h"

#include "core/AppRuntimeIdentity.h"
#include "core/SafeLocalizedFormat.h"
#include "dock/cells/MenuItemActionRow.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelSection.h"
#include "model/DockProfileManager.h"
#include "model/PinnedItemRepresentation.h"
#include "panels/action/PanelFileManager.h"
#include "panels/action/RemovalConfirmation.h"
#include "panels/previews/AppMoveToDesktopRow.h"
#include "platform/Platform.h"
#include "services/window/NativeDockMenuModel.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "widgets/media/MediaFocus.h"

#include <QCoreApplication>
#include <QUrl>
#include <QVBoxLayout>

namespace quayline {

// m_model is a QPointer, so it turns null if the model is destroyed first; rebuild then sees no
// mirrored menu instead of a dangling pointer.
AppPinActionsSection::AppPinActionsSection(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs))
    , m_model(m_inputs.nativeDockMenu) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_model) connect(m_model, &NativeDockMenuModel::layoutChanged, this, [this] { rebuild(); });
    rebuild();
}

// Starts from the state's key, but for a running app prefers the key of the item that pinning it
// would create, as the two can differ. Only top-level app items are compared, so an app that sits
// inside a group counts as not pinned. The result is a copy of the first match, taken from the
// configuration given at construction.
std::optional<DockItem> AppPinActionsSection::pinnedApp() const {
    const DockAppState& state = m_inputs.state;
    QString candidate = state.key;
    if (state.runningApp)
        if (const std::optional<DockItem> item =
                AppRuntimeIdentity::pinnedAppItem(m_platform, *state.runningApp, state.name, false, state.pid))
            if (const std::optional<QString> key = item->appKey()) candidate = *key;
    for (const DockItem& item : m_inputs.dockConfig.pinnedItems)
        if (item.kind == DockItem::Kind::app && item.appKey() == candidate) return item;
    return std::nullopt;
}

bool AppPinActionsSection::isPinned() const {
    return pinnedApp().has_value();
}

void AppPinActionsSection::rebuild() {
    delete m_section;
    // The list points at widgets of the section just deleted, so it has to be emptied along with
    // it. On the first call m_section is null and the delete does nothing.
    m_rows.clear();
    const DockAppState& state = m_inputs.state;
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Rows must be added through here: it keeps m_rows in the same order as the column, which
    // row() depends on.
    const auto add = [&](QWidget* made) {
        m_rows.append(made);
        column->addWidget(made);
    };
    const auto actionRow = [&](QString title, const char* symbol, std::function<void()> action) {
        add(new DrawerActionRow(std::move(title), QString::fromLatin1(symbol), metrics, std::move(action), {}));
    };
    const bool hasBundle = !state.bundleIdentifier.isEmpty();
    const auto groupingRow = [&] {
        // The setting lists apps by bundle identifier, so an app without one cannot be recorded
        // and gets no grouping row.
        if (!state.runningApp || !hasBundle) return;
        const bool ungrouped =
            SettingsStore::read(SettingsKeys::ungroupedWindowApps()).contains(state.bundleIdentifier);
        if (ungrouped)
            //: Action to show this app's windows as one dock icon
            actionRow(tr("Group Windows"), "rectangle.stack", [this] { toggleWindowGrouping(true); });
        else
            //: Action to show each of this app's windows as its own dock icon
            actionRow(tr("Ungroup Windows"), "rectangle.split.2x1", [this] { toggleWindowGrouping(false); });
    };

    // An entry that carries its own pinned item is removed by that item's id. One that only
    // matches an item in the configuration is toggled by its key instead, and anything else is
    // offered pinning.
    if (state.pinnedItem) {
        //: Action to unpin app from dock
        actionRow(tr("Remove from Dock"), "minus.circle", [this] { removePinnedItem(); });
        groupingRow();
    } else if (isPinned()) {
        //: Action to unpin app from dock
        actionRow(tr("Remove from Dock"), "minus.circle", [this] { togglePin(); });
    } else {
        //: Action to pin app to dock
        actionRow(tr("Keep in Dock"), "plus.circle", [this] { togglePin(); });
        // Hiding is stored by bundle identifier too, so without one only the pin row appears here.
        if (hasBundle) {
            //: Action to hide running app from dock
            actionRow(tr("Don't Show in Dock"), "eye.slash", [this] { hideFromDock(); });
            groupingRow();
        }
    }

    // No identifier means no lookup, and without a location the reveal, open-at-login, desktop and
    // media rows below are all left out.
    const std::optional<QString> appURL =
        hasBundle ? AppRuntimeIdentity::lookupApplicationURL(m_platform, state.bundleIdentifier, std::nullopt) : std::nullopt;
    if (appURL) {
        actionRow(PanelFileManager::currentRevealTitle(), "folder", [this, url = *appURL] {
            // The lookup's string may be a plain path or a full URL. "/opt/tool" has no "://" and
            // becomes a file URL, whereas parsing it as a URL directly would leave it without a
            // scheme.
            const QUrl target = url.contains(QLatin1String("://")) ? QUrl(url) : QUrl::fromLocalFile(url);
            if (const auto& reveal = PanelFileManager::installed().reveal) reveal(target);
            dismiss();
        });
        // Without a model the layout is empty, which drops the open-at-login row and gives the
        // desktops row no mirrored assignment.
        const NativeDockMenuLayout layout = m_model ? m_model->layout() : NativeDockMenuLayout{};
        // The handler owns copies of the callback and the item because layout is local to this
        // call. It does not dismiss, so the panel stays open after the switch.
        if (const std::optional<NativeDockMenuItem>& login = layout.openAtLogin)
            add(new MenuItemActionRow(metrics, QStringLiteral("power"), login->title(), login->isChecked, true,
                                      [perform = m_inputs.perform, item = *login] {
                                          if (perform) perform(item);
                                      }));
        if (!state.runningApp) {
            // Created without a parent and asked afterwards whether it has anything to show, so it
            // belongs to this function until add places it in the column; otherwise it has to be
            // deleted here.
            auto* desktops = new AppMoveToDesktopRow(m_platform, {.spacingMetrics = metrics,
                                                     .runningApp = std::nullopt,
                                                     .canMoveWindows = true,
                                                     .assignTo = layout.assignTo,
                                                     .childPanelDepth = m_inputs.childPanelDepth,
                                                     .perform = m_inputs.perform,
                                                     .onDismiss = m_inputs.onDismiss,
                                                     .desktops = DesktopSpace::loadAll(m_platform)});
            if (desktops->childPanelRow())
                add(desktops);
            else
                delete desktops; // neither desktops nor a mirrored assignment: nothing to show
        }
        // Only for an app whose player can play or pause now; asked again at every build.
        if (m_inputs.mediaService && MediaFocus(m_platform).canFocusMediaPlayback(state.bundleIdentifier))
            //: Action to focus media playback from this app
            actionRow(tr("Focus Media"), "music.note", [this, bundle = state.bundleIdentifier] {
                MediaFocus(m_platform).focusMediaPlayback(bundle);
                dismiss();
            });
    }

    m_section = new PanelSection(metrics, std::nullopt, false, false, std::nullopt, nullptr, content);
    layout()->addWidget(m_section);
}

// Each entry of m_rows must yield exactly one title, since row() uses a title's position as an
// index into m_rows. A new kind of row needs a branch here; without it the titles after it shift
// and row() returns the wrong widget.
QStringList AppPinActionsSection::rowTitles() const {
    QStringList titles;
    for (QWidget* shown : m_rows) {
        if (auto* action = qobject_cast<DrawerActionRow*>(shown))
            titles.append(action->title());
        else if (auto* menu = qobject_cast<MenuItemActionRow*>(shown))
            titles.append(menu->title());
        else if (auto* desktops = qobject_cast<AppMoveToDesktopRow*>(shown))
            titles.append(desktops->rowTitle());
    }
    return titles;
}

// When two rows share a title, the first one is returned.
QWidget* AppPinActionsSection::row(const QString& title) const {
    const QStringList titles = rowTitles();
    const qsizetype at = titles.indexOf(title);
    return at < 0 ? nullptr : m_rows.at(at);
}

// The item's id only keys the one-at-a-time rule; the question itself shows the name from the
// state. With the setting off it returns true at once, so no event loop runs and nothing can close
// the panel in between.
bool AppPinActionsSection::confirmRemoval(const QString& itemId) const {
    if (!SettingsStore::read(SettingsKeys::confirmDockItemRemoval())) return true;
    const QString message = SafeLocalizedFormat::format("Remove %@ from Dock?", m_inputs.state.name);
    //: Confirm dock item removal dialog message
    const QString informative = tr("This item will no longer be pinned to the dock.");
    //: Confirm dock item removal button
    const QString remove = tr("Remove");
    //: Default cancel alert button
    const QString cancel = tr("Cancel");
    const PanelAlert::Runner run = m_inputs.runAlert; // the loop may close this panel
    return RemovalConfirmation::askOnce(itemId,
                                        [&] { return PanelAlert::confirm(message, informative, remove, cancel, run); });
}

void AppPinActionsSection::togglePin() {
    // The confirmation's loop may close this panel: what the answer needs is copied first.
    const QPointer<AppPinActionsSection> alive(this);
    const DockAppState state = m_inputs.state;
    const QString profileId = m_inputs.profileId;
    // Keeping an app never asks; only taking it out does.
    const std::optional<DockItem> pinned = pinnedApp();
    // pinned is empty for an app about to be kept, so the question is skipped and the toggle below
    // adds it.
    if (pinned && !confirmRemoval(pinned->id())) return;
    if (DockProfileManager* manager = DockProfileManager::shared()) {
        // Toggling an app that another answer already took out would pin it again.
        const DockProfile* profile = manager->profile(profileId);
        // Compares with the manager's current profile, as dockConfig still shows the state from
        // before the question. If the app was taken out meanwhile its key is missing and gone is
        // true; a profile that no longer exists counts the same. For an app that was not pinned,
        // gone is false and the toggle goes ahead.
        const bool gone = pinned && !(profile && DockConfiguration::topLevelAppKeys(profile->configuration.pinnedItems)
                                                     .contains(pinned->appKey().value_or(QString())));
        if (!gone) manager->togglePin(state.key, state.name, state.bundleIdentifier, state.runningApp, profileId);
    }
    // The change above used only copies, so it happens even if the panel has closed; only the
    // dismissal needs this object.
    if (alive) dismiss();
}

void AppPinActionsSection::removePinnedItem() {
    if (!m_inputs.state.pinnedItem) return;
    // The confirmation's loop may close this panel: what the answer needs is copied first.
    const QPointer<AppPinActionsSection> alive(this);
    const QString itemId = m_inputs.state.pinnedItem->id();
    const QString profileId = m_inputs.profileId;
    if (!confirmRemoval(itemId)) return;
    // The removal names the item by its id and does nothing once it is gone.
    if (DockProfileManager* manager = DockProfileManager::shared()) manager->removeFromDock(itemId, profileId);
    if (alive) dismiss();
}

void AppPinActionsSection::hideFromDock() {
    // The whole set is read, extended and written back. Inserting an identifier that is already
    // there changes nothing.
    std::set<QString> hidden = SettingsStore::read(SettingsKeys::hiddenRunningApps());
    hidden.insert(m_inputs.state.bundleIdentifier);
    SettingsStore::write(SettingsKeys::hiddenRunningApps(), hidden);
    dismiss();
}

void AppPinActionsSection::toggleWindowGrouping(bool wasUngrouped) {
    std::set<QString> ungrouped = SettingsStore::read(SettingsKeys::ungroupedWindowApps());
    // Follows what the row offered when built instead of flipping the stored value. If the setting
    // changed in the meantime, "Group Windows" still ends with the app grouped, because erasing a
    // missing entry or inserting a present one has no effect.
    if (wasUngrouped)
        ungrouped.erase(m_inputs.state.bundleIdentifier);
    else
        ungrouped.insert(m_inputs.state.bundleIdentifier);
    SettingsStore::write(SettingsKeys::ungroupedWindowApps(), ungrouped);
    dismiss();
}

// The callback may destroy this section, so callers make this their last step.
void AppPinActionsSection::dismiss() const {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

} // namespace quayline
