#pragma once

#include "core/MutableBox.h"
#include "model/ActionButtonItem.h"
#include "model/DockItem.h"
#include "panels/control/ControlPanelSearchResult.h"
#include "panels/control/ControlPanelSearchSection.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace platform {
class Platform;
}

namespace quayline {

class AppSearchService;
class DrawerActionRow;
class FileTrayState;
class QuaylineService;

// What the Control Center shows while a query is typed: the matching pinned items and quick actions, open windows
// and installed applications in up to three titled sections, or "No Results". It keeps `resultsStore` equal to
// the rows on screen, in order, so that Return opens exactly the first row shown. It redraws when the app search
// publishes; the drawer hands it each new query. Main thread.
class ControlPanelSearchResults : public QWidget {
    Q_OBJECT
public:
    using ResultsStore = MutableBox<QList<ControlPanelSearchResult>>;

    struct Inputs {
        QString query;
        std::vector<DockItem> drawerItems;     // the drawer's pinned items, in the order it shows them
        std::vector<ActionButtonItem> actions; // the quick actions the drawer shows
        AppSearchService* appSearch = nullptr; // the drawer's own; its results are watched
        QuaylineService* quaylineService = nullptr;
        FileTrayState* fileTrayState = nullptr;
        std::shared_ptr<ResultsStore> resultsStore;
        std::function<void(const ControlPanelSearchResult&)> onOpen;
    };

    static constexpr int maximumWindows = 10;
    static constexpr int maximumApplications = 12;
    static constexpr double iconSize = 22;
    static constexpr double emptyStatePadding = 12;

    ControlPanelSearchResults(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);
    ~ControlPanelSearchResults() override;

    // The matching and ranking, pure: no sections for a blank query. Pinned items and quick actions match by
    // their folded names (case and accents aside), prefix matches first; windows and applications are taken as
    // given (at most 10 and 12), less applications already pinned.
    static QList<ControlPanelSearchSection> searchSections(const QString& query,
                                                           const std::vector<DockItem>& drawerItems,
                                                           const std::vector<ActionButtonItem>& actions,
                                                           const QList<WindowPreview>& windows,
                                                           const QList<AppLauncherResult>& applications);
    // The cached previews of the tracked applications, in their order, whose title contains the query (case aside,
    // accents kept); at most 10. No capture and no refresh.
    static QList<WindowPreview> matchingWindows(const QString& query, QuaylineService* service);
    // The text a window's row shows: its title and its application's name.
    static QString windowRowTitle(const WindowPreview& preview);

    void setQuery(const QString& query);
    // Empties the shared results and stops writing them: a view being replaced must not clear what its
    // successor wrote.
    void releaseResults();
    const QString& query() const { return m_inputs.query; }

    const QList<ControlPanelSearchSection>& sections() const { return m_sections; }
    // Every section's results, in section order: what the rows show.
    const QList<ControlPanelSearchResult>& fullList() const { return m_fullList; }
    const std::vector<DrawerActionRow*>& rows() const { return m_rows; }
    // The "No Results" text, null while it does not show.
    QLabel* emptyState() const { return m_emptyState; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    QWidget* rowFor(const ControlPanelSearchResult& result);
    void publish(bool always);

    platform::Platform& m_platform;
    Inputs m_inputs;
    QList<ControlPanelSearchSection> m_sections;
    QList<ControlPanelSearchResult> m_fullList;
    QStringList m_publishedIds;
    bool m_hasPublished = false;
    std::vector<DrawerActionRow*> m_rows;
    QPointer<QWidget> m_content;
    QLabel* m_emptyState = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace quayline
