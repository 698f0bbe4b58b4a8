#pragma once

#include "core/SpringMotion.h"
#include "dock/bar/DockShelfHook.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "model/FileTrayPinnedFolder.h"
#include "platform/Scheduler.h"
#include "settings/store/GestureKeys.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quayline {

class DockFrameTicker;
class FooterZonePagedContentView;
class FooterZoneScrollController;
class SettingsObservation;

// The shelf of one dock bar: inserted when its expansion controller opens, grown out of the seam with the icon
// row, hidden again when it closes. A closed shelf has no page views at all. The bar places the widget beside its
// icon row, towards the screen edge, at crossExtent() deep; the paged content inside keeps its full depth, sits
// against the screen edge and is cut by the widget while it grows. Main thread.
class FooterZoneExpansionView final : public QWidget, public DockShelf, public ElasticHost {
    Q_OBJECT
public:
    static constexpr double revealResponse = 0.2;
    static constexpr int pinnedFolderDisplayLimit = 12;
    static constexpr std::size_t preparedPinnedFolders = 3;

    // Prepares the listings of the first pinned folders (the pinned-folder content store installs it).
    struct PinnedFolderPrewarm {
        std::vector<FileTrayPinnedFolder> folders;
        SettingsKeys::FolderSortOrders sortOrders;
        SettingsKeys::FolderFlags sortReversed;
        SettingsKeys::FolderFlags sortDisabled;
        int limit = pinnedFolderDisplayLimit;
    };
    static void setPinnedFolderPrewarm(std::function<void(const PinnedFolderPrewarm&)> prewarm);

    // The pager is the bar's FooterZoneScrollController (none: the shelf never shows pages).
    FooterZoneExpansionView(const DockShelfInputs& inputs, QWidget* parent = nullptr);
    ~FooterZoneExpansionView() override;

    // DockShelf.
    QWidget& widget() override { return *this; }
    double crossExtent() const override;
    void update(const DockShelfInputs& inputs) override;

    // ElasticHost: the shelf follows the magnified row past its ends.
    void applyElasticStretch(double leading, double trailing, DockPosition dockPosition, bool animated) override;

    // E: the paged content's depth across the dock (its 8 points, and on a horizontal dock a section's label).
    static double fullCrossExtent(DockPosition position, double iconSize);
    // The reveal geometry for a progress (clamped): the widget's depth and where the content lies in it.
    struct Reveal {
        double depth = 0;
        QRectF content;
    };
    static Reveal reveal(double progress, const QSizeF& size, DockPosition position, double iconSize,
                         double seamPadding, double stretchLeading = 0, double stretchTrailing = 0);

    bool showsFooter() const { return m_showFooter; }
    double revealProgress() const;
    FooterZonePagedContentView* pagedContent() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    FooterZoneScrollController* pager() const;
    void stateChanged();
    void opened();
    void closed();
    void animateReveal(double target);
    bool revealFrame();
    void revealSettled();
    void setShowFooter(bool show);
    void prewarmPinnedFolders() const;
    void observeSettings();
    void registerStretch();
    void placeContent();
    void extentChanged();

    DockShelfInputs m_inputs;
    bool m_showFooter = false;
    SpringMotion m_reveal{1};
    double m_lastDepth = 0;
    bool m_announcesExtent = false;
    double m_stretchLeading = 0;
    double m_stretchTrailing = 0;
    std::optional<platform::Scheduler::Token> m_growWork;
    std::optional<platform::Scheduler::Token> m_closeWork;
    std::unique_ptr<DockFrameTicker> m_ticker;
    QPointer<FooterZonePagedContentView> m_content;
    QPointer<MagnificationCoordinator> m_stretchCoordinator;
    std::function<void()> m_unregisterStretch;
    std::vector<std::unique_ptr<SettingsObservation>> m_observations;
};

} // namespace quayline
