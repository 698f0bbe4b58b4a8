#pragma once

#include "dock/cells/NativeDockMenuSectionView.h"
#include "kit/PanelAlert.h"
#include "kit/PanelSpacingMetrics.h"
#include "model/DockAppState.h"
#include "model/DockConfiguration.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace platform {
class Platform;
}

namespace quayline {

class MediaServiceProtocol;
class NativeDockMenuModel;

// The rows of an app's actions panel about its place in the dock and the app on disk: keep or remove it, leave it
// out of the dock, show its windows as one icon or several, reveal it, the mirrored open-at-login item and, while
// it is not running, its desktops, and, while its player can play or pause, focusing its media. Rebuilt when the mirrored menu changes. Every action but open-at-login closes
// the panel; a cancelled removal leaves everything as it was.
class AppPinActionsSection : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        PanelSpacingMetrics spacingMetrics;
        DockAppState state;
        DockConfiguration dockConfig;
        MediaServiceProtocol* mediaService = nullptr;
        QString profileId;
        NativeDockMenuModel* nativeDockMenu = nullptr;
        int childPanelDepth = 0;
        NativeDockMenuSectionView::Perform perform;
        std::function<void()> onDismiss;
        // None: the installed alert runner.
        PanelAlert::Runner runAlert;
    };

    AppPinActionsSection(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    // The app is a top-level app item of the dock's configuration.
    bool isPinned() const;
    // The titles of the rows shown, in order.
    QStringList rowTitles() const;
    // The row with that title; null when none shows.
    QWidget* row(const QString& title) const;

    void togglePin();
    void removePinnedItem();
    void hideFromDock();
    // `wasUngrouped`: the app was listed as ungrouped when the row was built.
    void toggleWindowGrouping(bool wasUngrouped);

private:
    // The top-level app item of the dock's configuration that this app is.
    std::optional<DockItem> pinnedApp() const;
    void rebuild();
    // One confirmation per item at a time: false while another for `itemId` is open.
    bool confirmRemoval(const QString& itemId) const;
    void dismiss() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<NativeDockMenuModel> m_model;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_section = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace quayline
