#pragma once

#include "widgets/framework/marketplace/MarketplaceWidgetActionState.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"
#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace quayline {

class MarketplaceCardGrid;
class MarketplaceError;
class MarketplaceInstaller;
class MarketplaceWidgetCard;
class MarketplaceWidgetDetailSheet;
class MarketplaceWidgetTrial;
class SettingsChanges;
class SettingsRelatedLink;
class WidgetMarketplace;

// The "Marketplace" page of the settings: the build guide, the community catalogue with its search, its
// orientation filter and its cards, and a link for submitting widgets. It keeps the fetched catalogue and the
// running actions as view state, which starts afresh each time the page is shown, and hands every real
// operation to the engine, the installer and the try-out. Main thread.
class MarketplaceSettingsSection : public QWidget {
    Q_OBJECT
public:
    enum class OrientationFilter { all, horizontal, vertical };
    // What the state area of the catalogue shows.
    enum class Shown { nothing, loading, error, grid, noMatch, empty };

    // What the page takes from the layers above.
    struct Hooks {
        // The detail sheet's live rendering of a loaded widget.
        MarketplaceWidgetDetailView::LivePreview livePreview;
    };

    MarketplaceSettingsSection(WidgetMarketplace& marketplace, MarketplaceInstaller& installer,
                               MarketplaceWidgetTrial& trial, Hooks hooks, QWidget* parent = nullptr);
    ~MarketplaceSettingsSection() override;

    static QString title(OrientationFilter filter);
    static bool keeps(OrientationFilter filter, const MarketplaceWidgetEntry& entry);

    bool isInstalled(const MarketplaceWidgetEntry& entry) const;
    // Started from this showing of the page, or still downloading from an earlier one.
    bool isInstalling(const QString& widgetId) const;
    std::vector<MarketplaceWidgetEntry> filteredWidgets() const;
    void loadManifest();
    void install(const MarketplaceWidgetEntry& entry);
    void startTrial(const MarketplaceWidgetEntry& entry);
    void installFromTrial(const MarketplaceWidgetEntry& entry);

    const std::vector<MarketplaceWidgetEntry>& availableWidgets() const { return m_availableWidgets; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::set<QString>& installingIds() const { return m_installingIds; }
    const std::set<QString>& trialLoadingIds() const { return m_trialLoadingIds; }
    bool hasFetched() const { return m_hasFetched; }
    const std::optional<MarketplaceWidgetEntry>& detailWidget() const { return m_detailWidget; }
    void openDetail(const MarketplaceWidgetEntry& entry);
    void closeDetail();
    OrientationFilter orientationFilter() const { return m_orientationFilter; }
    void setOrientationFilter(OrientationFilter filter);
    QString searchQuery() const;
    void setSearchQuery(const QString& query);

    Shown shown() const { return m_shown; }
    QWidget* stateArea() const { return m_stateArea; }
    // What the state area shows now; none while it shows nothing.
    QWidget* stateView() const { return m_stateView; }
    // The grid while the state area shows it; its cards live as long as the fetched catalogue.
    MarketplaceCardGrid* cardGrid() const { return m_shown == Shown::grid ? m_grid : nullptr; }
    QLineEdit* searchField() const { return m_search; }
    QAbstractButton* filterButton(OrientationFilter filter) const;
    QAbstractButton* refreshButton() const { return m_refresh; }
    QAbstractButton* retryButton() const { return m_retry; }
    SettingsRelatedLink* submitLink() const { return m_submitLink; }
    MarketplaceWidgetDetailSheet* detailSheet() const { return m_sheet; }

Q_SIGNALS:
    // After the page was drawn again from its state.
    void refreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What a card's action view shows; a change of it replaces the view.
    struct ActionShown {
        MarketplaceWidgetActionState::Kind kind;
        bool isUpdate;
        bool isInstalling;
        bool operator==(const ActionShown&) const = default;
    };
    // The card made for one catalogue entry (the grid makes cards as they come into view, and keeps a few).
    struct CardSlot {
        QPointer<MarketplaceWidgetCard> card;
        QWidget* actionHolder = nullptr;
        std::optional<ActionShown> action;
    };

    QWidget* makeToolbar();
    std::vector<std::size_t> filteredIndices() const;
    QWidget* makeCard(std::size_t index);
    // The height of the Get button, which every card's action takes.
    int actionHeight();
    // Takes a new catalogue: the cards of unchanged entries are kept with their previews, the others go.
    void takeCatalogue(std::vector<MarketplaceWidgetEntry> entries);
    void updateAction(CardSlot& slot, const MarketplaceWidgetEntry& entry);
    QWidget* makeAction(const MarketplaceWidgetEntry& entry, const MarketplaceWidgetActionState& state);
    std::optional<QString> trialWidgetId() const;
    MarketplaceWidgetDetailView::Flags detailFlags(const MarketplaceWidgetEntry& entry) const;
    void resetState();
    void refresh();
    void showState();
    void fail(const MarketplaceError& error);

    WidgetMarketplace& m_marketplace;
    MarketplaceInstaller& m_installer;
    MarketplaceWidgetTrial& m_trial;
    Hooks m_hooks;

    std::vector<MarketplaceWidgetEntry> m_availableWidgets;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::set<QString> m_installingIds;
    std::set<QString> m_trialLoadingIds;
    std::optional<MarketplaceWidgetEntry> m_detailWidget;
    bool m_hasFetched = false;
    OrientationFilter m_orientationFilter = OrientationFilter::all;
    // Each showing of the page; a fetch of an earlier one lands nowhere.
    int m_showing = 0;

    Shown m_shown = Shown::nothing;
    QLineEdit* m_search = nullptr;
    std::vector<QAbstractButton*> m_filterButtons;
    QAbstractButton* m_refresh = nullptr;
    QWidget* m_stateArea = nullptr;
    QVBoxLayout* m_stateLayout = nullptr;
    QWidget* m_stateView = nullptr;
    std::optional<QString> m_shownError;
    MarketplaceCardGrid* m_grid = nullptr;
    // By index into m_availableWidgets.
    std::unordered_map<std::size_t, CardSlot> m_cards;
    int m_actionHeight = 0;
    QAbstractButton* m_retry = nullptr;
    SettingsRelatedLink* m_submitLink = nullptr;
    QPointer<MarketplaceWidgetDetailSheet> m_sheet;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
