/*
 * Builds the action rows for one pinned item and runs what they do. The constructor picks the rows
 * by the item's kind, lays them out as one section and adds a second section for removal when
 * onRemove is set. Most rows act and then call dismiss(), which hands closing to the owner's
 * onDismiss. Since that call, or the removal dialog's loop, can end the panel, handlers copy what
 * they need later beforehand.
 */
#include "panels/action/PinnedItemActionsPanel.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelAlert.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/action/ActionPanelRows.h"
#include "panels/action/PanelFileManager.h"
#include "panels/action/RemovalConfirmation.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPointer>

#include <chrono>

namespace quayline {

namespace {

// The link when the item's text parses as one.
std::optional<QUrl> parsedLink(const DockItem& item) {
    // Strict parsing rejects malformed text, and the scheme test rejects relative text:
    // "example.com" parses as a valid path without a scheme, so it yields no link and linkRows()
    // leaves out "Copy URL".
    const QUrl url(item.urlString, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

} // namespace

PinnedItemActionsPanel::PinnedItemActionsPanel(platform::Platform& platform, PinnedItemActionsPanelSource source,
                                               QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(source)) {
    QList<QWidget*> actions;
    switch (m_inputs.item.kind) {
    case DockItem::Kind::folder:
        actions = folderRows();
        break;
    case DockItem::Kind::file:
        actions = fileRows();
        break;
    case DockItem::Kind::url:
        actions = linkRows();
        break;
    default:
        // Other kinds leave here with no sections, so they get no removal row either, even when
        // onRemove is set.
        ActionPanelRows::layOut(*this, m_inputs.spacingMetrics, {});
        return;
    }
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    QList<QWidget*> sections{ActionPanelRows::section(metrics, actions)};
    if (m_inputs.onRemove)
        sections.append(ActionPanelRows::section(
            //: Action to remove item from dock
            metrics, {added(ActionPanelRows::row(
                         tr("Remove from Dock"), "minus.circle", metrics, [this] { remove(); }, true))}));
    ActionPanelRows::layOut(*this, metrics, sections);
}

void PinnedItemActionsPanel::registerWith(PanelCoordinator& host, platform::Platform& platform) {
    // The factory runs whenever the host needs this content, and it holds the platform by
    // reference, so the platform must outlive the registration.
    host.registerContentFor<PinnedItemActionsPanelSource>(QString::fromLatin1(PinnedItemActionsPanelSource::panelKind),
                                                          [&platform](const PinnedItemActionsPanelSource& source) {
                                                              return new PinnedItemActionsPanel(platform, source);
                                                          });
}

// Records the row for rows() and hands it back, so a row can be listed and laid out in one
// expression. m_rows keeps the order of creation, with the removal row last.
DrawerActionRow* PinnedItemActionsPanel::added(DrawerActionRow* row) {
    m_rows.push_back(row);
    return row;
}

QList<QWidget*> PinnedItemActionsPanel::folderRows() {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    const QUrl url = QUrl::fromLocalFile(m_inputs.item.path);
    // Passed to the shared rows as their closing step. It reads m_inputs through this when called,
    // so it relies on the panel still being there.
    const auto done = [this] { dismiss(); };
    QList<QWidget*> rows;
    // A missing folder loses "Open" but keeps the reveal and copy-path rows, which work from the
    // stored path.
    if (m_inputs.folderAccessState != FolderAccessState::missing)
        //: Action to open folder
        rows << added(ActionPanelRows::row(tr("Open"), "folder", metrics, [this] { open(); }));
    // All three are needed: a folder that can be read, contents to show, and a handler that shows
    // them.
    if (m_inputs.folderAccessState == FolderAccessState::accessible && m_inputs.folderContents &&
        m_inputs.onShowFolderContents)
        //: Action to show folder contents
        rows << added(
            ActionPanelRows::row(tr("Show Contents"), "square.grid.2x2", metrics, [this] { showContents(); }));
    rows << added(ActionPanelRows::row(PanelFileManager::currentRevealTitle(), "magnifyingglass", metrics,
                                       [url, done] { ActionPanelRows::reveal(url, done); }));
    rows << added(ActionPanelRows::copyPathRow(m_platform, url, metrics, done));
    return rows;
}

QList<QWidget*> PinnedItemActionsPanel::fileRows() {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    const QUrl url = QUrl::fromLocalFile(m_inputs.item.path);
    const auto done = [this] { dismiss(); };
    QList<QWidget*> rows;
    //: Action to open file
    rows << added(ActionPanelRows::row(tr("Open"), "doc", metrics, [this] { open(); }));
    // The desktop's own file viewer, whichever file manager reveals: the panel has no app chooser of its own.
    //: Action to open file with app chooser
    rows << added(ActionPanelRows::row(tr("Open With..."), "ellipsis.circle", metrics, [this, url] {
        m_platform.fileViewer().selectInFileViewer({url}, {});
        dismiss();
    }));
    rows << added(ActionPanelRows::row(PanelFileManager::currentRevealTitle(), "magnifyingglass", metrics,
                                       [url, done] { ActionPanelRows::reveal(url, done); }));
    rows << added(ActionPanelRows::copyPathRow(m_platform, url, metrics, done));
    rows << added(ActionPanelRows::copyFileRow(m_platform, url, metrics, done));
    return rows;
}

QList<QWidget*> PinnedItemActionsPanel::linkRows() {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    QList<QWidget*> rows;
    //: Action to open URL
    rows << added(ActionPanelRows::row(tr("Open URL"), "globe", metrics, [this] { open(); }));
    // "Open URL" is offered for any text, as open() hands over the whole item; copying needs a
    // parsed link.
    if (const std::optional<QUrl> link = parsedLink(m_inputs.item))
        //: Action to copy URL to clipboard
        rows << added(ActionPanelRows::row(tr("Copy URL"), "doc.on.doc", metrics, [this, url = *link] {
            // The encoded form is plain ASCII: an "é" in the path is copied as %C3%A9.
            m_platform.pasteboard().writeText(url.toString(QUrl::FullyEncoded));
            dismiss();
        }));
    return rows;
}

void PinnedItemActionsPanel::dismiss() const {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

void PinnedItemActionsPanel::open() const {
    // The item is opened before the panel is asked to close. Without an openItem handler the row
    // merely closes the panel.
    if (m_inputs.openItem) m_inputs.openItem(m_inputs.item);
    dismiss();
}

void PinnedItemActionsPanel::showContents() const {
    // The scheduler gets its own copy, so the delayed call does not go through this panel's
    // inputs.
    std::function<void()> show = m_inputs.onShowFolderContents;
    dismiss();
    if (!show) return;
    // Waits showContentsDelay after the dismissal before the contents appear. The 0.2 seconds are
    // a floating-point duration, which chrono turns into integer nanoseconds (200,000,000) only
    // through an explicit cast.
    m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(showContentsDelay)),
        std::move(show));
}

void PinnedItemActionsPanel::remove() const {
    // The confirmation's loop may close this panel: what the answer needs is copied first.
    const QPointer<const PinnedItemActionsPanel> alive(this);
    // Called after the dialog, when m_inputs may no longer exist.
    const std::function<void()> onRemove = m_inputs.onRemove;
    // With the setting off there is no question, and the removal follows at once.
    if (SettingsStore::read(SettingsKeys::confirmDockItemRemoval())) {
        const QString message = SafeLocalizedFormat::format("Remove %@ from Dock?", m_inputs.item.displayName());
        //: Confirm dock item removal dialog message
        const QString informative = tr("This item will no longer be pinned to the dock.");
        //: Confirm dock item removal button
        const QString confirm = tr("Remove");
        //: Default cancel alert button
        const QString cancel = tr("Cancel");
        // False covers both a "Cancel" and a question already open for this item; either way
        // nothing is removed and the panel is left as it is. The lambda may capture the texts by
        // reference because askOnce() runs it before returning.
        if (!RemovalConfirmation::askOnce(m_inputs.item.id(), [&] {
                return PanelAlert::confirm(message, informative, confirm, cancel);
            }))
            return;
    }
    // The removal names the item by its id and does nothing once it is gone.
    if (onRemove) onRemove();
    // Both the dialog's loop and onRemove may have destroyed the panel, and dismiss() reads its
    // members.
    if (alive) dismiss();
}

} // namespace quayline
