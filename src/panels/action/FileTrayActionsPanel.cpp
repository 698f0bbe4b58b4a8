#include "panels/action/FileTrayActionsPanel.h"

#include "dock/cells/FileTrayOwnedFiles.h"
#include "dock/cells/FileTrayState.h"
#include "kit/DrawerActionRow.h"
#include "kit/PanelAlert.h"
#include "panels/action/ActionPanelRows.h"
#include "panels/action/PanelFileManager.h"
#include "panels/action/RemovalConfirmation.h"
#include "platform/Platform.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/SettingsStore.h"

#include <algorithm>

namespace quayline {

FileTrayActionsPanel::FileTrayActionsPanel(platform::Platform& platform, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_inputs(std::move(inputs)) {
    const PanelSpacingMetrics& metrics = m_inputs.spacingMetrics;
    const QUrl url = m_inputs.file.originalURL;
    const auto done = [this] { dismiss(); };
    using ActionPanelRows::row;

    QList<QWidget*> actions;
    const auto add = [&](QList<QWidget*>& rows, DrawerActionRow* made) {
        m_rows.push_back(made);
        rows.append(made);
    };
    const auto open = [this, url] {
        m_platform.fileViewer().openWithDefaultApplication(url, {});
        dismiss();
    };
    if (isFile())
        //: Action to open file
        add(actions, row(tr("Open"), "doc", metrics, open));
    else
        //: Action to open web link
        add(actions, row(tr("Open Link"), "safari", metrics, open));
    if (isFile() && !isTrayOwnedFile(m_platform.fileLocations(), url))
        add(actions, row(PanelFileManager::currentRevealTitle(), "magnifyingglass", metrics,
                         [url, done] { ActionPanelRows::reveal(url, done); }));
    // Offered only where the file has somewhere to go: the app chosen to receive it, or nearby sharing.
    if (m_inputs.fileTrayState && m_inputs.fileTrayState->canShareURLs())
        //: Action to AirDrop file
        add(actions, row(tr("AirDrop"), "wifi", metrics, [this] {
                if (m_inputs.fileTrayState) m_inputs.fileTrayState->share(m_inputs.file);
                dismiss();
            }));
    if (isFile()) {
        add(actions, ActionPanelRows::copyPathRow(m_platform, url, metrics, done));
        add(actions, ActionPanelRows::copyFileRow(m_platform, url, metrics, done));
    } else {
        //: Action to copy web link to clipboard
        add(actions, row(tr("Copy Link"), "doc.on.clipboard", metrics, [this, url] {
                m_platform.pasteboard().writeText(url.toString(QUrl::FullyEncoded));
                dismiss();
            }));
    }

    QList<QWidget*> removal;
    if (isFile())
        // Never asks, whatever fileTrayConfirmTrash says: the Trash gives the file back.
        add(removal, row(
                         //: Action to move file to system Trash
                         tr("Move to Trash"), "trash", metrics,
                         [this, url, done] {
                             std::function<void()> completion;
                             if (m_inputs.allowsRemoveFromTray) completion = [this] { removeFromTray(); };
                             ActionPanelRows::moveToTrash(m_platform, url, completion, done);
                         },
                         true));
    if (m_inputs.allowsRemoveFromTray)
        //: Action to remove file from tray
        add(removal, row(
                         tr("Remove from Tray"), "minus.circle", metrics, [this] { removeWithConfirmation(); }, true));

    ActionPanelRows::layOut(*this, metrics,
                            {ActionPanelRows::section(metrics, actions), ActionPanelRows::section(metrics, removal)});
}

void FileTrayActionsPanel::dismiss() const {
    if (m_inputs.onDismiss) m_inputs.onDismiss();
}

namespace {

// Deletes the tray's own copy, then takes the item out of the tray; an item the tray no longer holds is left alone.
void takeOutOfTray(platform::Platform& platform, const FileItem& file, FileTrayState* tray) {
    if (!tray) {
        removeTrayOwnedFile(platform.fileLocations(), file.originalURL);
        return;
    }
    FileTrayStorage& storage = tray->storage();
    const QList<FileItem>& stored = storage.storedFiles();
    if (std::none_of(stored.begin(), stored.end(), [&](const FileItem& held) { return held.id == file.id; })) return;
    storage.remove(file);
}

} // namespace

void FileTrayActionsPanel::removeFromTray() const {
    takeOutOfTray(m_platform, m_inputs.file, m_inputs.fileTrayState);
}

void FileTrayActionsPanel::removeWithConfirmation() const {
    // The confirmation's loop may close this panel: what the answer needs is copied first.
    const QPointer<const FileTrayActionsPanel> alive(this);
    platform::Platform& platform = m_platform;
    const FileItem file = m_inputs.file;
    const QPointer<FileTrayState> tray = m_inputs.fileTrayState;
    if (SettingsStore::read(SettingsKeys::fileTrayConfirmTrash())) {
        //: Confirm removal dialog title
        const QString title = tr("Remove from Tray");
        //: Confirm removal dialog message
        const QString message = tr("Are you sure you want to remove this file from the tray?");
        //: Confirm removal button
        const QString remove = tr("Remove");
        //: Default cancel alert button
        const QString cancel = tr("Cancel");
        if (!RemovalConfirmation::askOnce(QStringLiteral("tray:") + file.id.toString(QUuid::WithoutBraces),
                                          [&] { return PanelAlert::confirm(title, message, remove, cancel); }))
            return;
    }
    takeOutOfTray(platform, file, tray);
    if (alive) dismiss();
}

} // namespace quayline
