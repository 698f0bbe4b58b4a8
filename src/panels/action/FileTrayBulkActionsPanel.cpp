/*
 * Offers the actions for several tray files at once and applies a click to the whole list. The
 * list of files is fixed when the panel is built and gives the counts and the URLs; the tray state
 * is held weakly and checked again before it is used. Opening, sharing and copying run at once,
 * while trashing and removing pass through confirm() first. A completed action ends in dismiss().
 */
#include "panels/action/FileTrayBulkActionsPanel.h"

#include "core/SafeLocalizedFormat.h"
#include "dock/cells/FileTrayState.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelAlert.h"
#include "panels/action/ActionPanelRows.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

namespace quayline {

FileTrayBulkActionsPanel::FileTrayBulkActionsPanel(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    // Counted once for the titles, so they keep this number while the panel is open; 64 bits wide
    // to match %lld.
    const qint64 count = m_inputs.files.size();
    // Fills the count into the title, so three files turn "Open All (%lld)" into "Open All (3)",
    // and records the row in m_rows in display order.
    const auto row = [&](const char* format, const char* symbol, std::function<void()> action, bool destructive) {
        DrawerActionRow* made = ActionPanelRows::row(SafeLocalizedFormat::format(format, count), symbol, metrics,
                                                     std::move(action), destructive);
        m_rows.push_back(made);
        return made;
    };
    QWidget* openAll = row(
        "Open All (%lld)", "doc.on.doc",
        [this] {
            // Files are opened one by one, in the order of the list.
            for (const QUrl& url : urls())
                m_platform.fileViewer().openWithDefaultApplication(url, {});
            dismiss();
        },
        false);
    // Offered only where the files have somewhere to go: the app chosen to receive them, or nearby sharing.
    QWidget* shareAll = nullptr;
    // Whether sharing is possible is decided once, here; a change later neither adds nor removes
    // the row.
    if (m_inputs.fileTrayState && m_inputs.fileTrayState->canShareURLs())
        shareAll = row(
            "AirDrop All (%lld)", "wifi",
            [this] {
                // The tray state may be gone by the time of the click, which clears the pointer;
                // the panel then just closes.
                if (m_inputs.fileTrayState) m_inputs.fileTrayState->shareURLs(urls());
                dismiss();
            },
            false);
    QWidget* copyAll = row(
        "Copy All (%lld)", "doc.on.doc",
        [this] {
            m_platform.pasteboard().writeURLs(urls());
            dismiss();
        },
        false);
    QWidget* trash = row(
        "Trash All (%lld)", "trash", [this] { trashAll(); }, true);
    QWidget* remove = row(
        "Remove All (%lld)", "minus.circle", [this] { removeAll(); }, true);
    // The share row is null when it was not offered, so the section gets a list without it rather
    // than a null entry.
    ActionPanelRows::layOut(*this, metrics,
                            {ActionPanelRows::section(metrics, shareAll ? QList<QWidget*>{openAll, shareAll, copyAll}
                                                                        : QList<QWidget*>{openAll, copyAll}),
                             ActionPanelRows::section(metrics, {trash, remove})});
}

QList<QUrl> FileTrayBulkActionsPanel::urls() const {
    QList<QUrl> urls;
    for (const FileItem& item : m_inputs.files)
        urls.append(item.originalURL);
    return urls;
}

void FileTrayBulkActionsPanel::dismiss() const {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

// With the setting off no dialog appears and the answer is yes. The informative text is a format
// that must hold one %lld, which receives the number of files.
bool FileTrayBulkActionsPanel::confirm(const QString& message, const char* informative,
                                       const QString& confirmButton) const {
    if (!SettingsStore::read(SettingsKeys::fileTrayConfirmTrash())) return true;
    return PanelAlert::confirm(message, SafeLocalizedFormat::format(informative, qint64(m_inputs.files.size())),
                               confirmButton,
                               //: Default cancel alert button
                               tr("Cancel"));
}

// Declining leaves files, tray and panel as they are.
void FileTrayBulkActionsPanel::trashAll() const {
    //: Confirm trash all dialog title
    if (!confirm(tr("Trash All"), "Are you sure you want to trash %lld files?",
                 //: Confirm trash all button
                 tr("Trash All")))
        return;
    // A link has no file to move: the Trash refuses it and the next item follows.
    for (const QUrl& url : urls())
        m_platform.fileViewer().moveToTrash(url);
    if (m_inputs.fileTrayState) m_inputs.fileTrayState->removeSelected();
    dismiss();
}

// Asks under the same setting as trashAll(), but moves nothing to the Trash itself; it only tells
// the tray to drop its selected items.
void FileTrayBulkActionsPanel::removeAll() const {
    //: Confirm remove all dialog title
    if (!confirm(tr("Remove All"), "Are you sure you want to remove %lld files from the tray?",
                 //: Confirm remove all button
                 tr("Remove All")))
        return;
    if (m_inputs.fileTrayState) m_inputs.fileTrayState->removeSelected();
    dismiss();
}

} // namespace quayline
