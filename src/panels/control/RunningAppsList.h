#pragma once

#include "panels/control/RunningAppEntry.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quayline {

class PanelPager;
class QuaylineService;
class RunningAppCard;
class RunningAppRow;

// The running apps column's list: every app the window package tracks as a row, a page at a time, with at most one
// app open as its card in place of its row. What it shows is rebuilt as the tracked apps change; which app is
// open, the page and the entries already made stay while the list lives.
class RunningAppsList : public QWidget {
    Q_OBJECT
public:
    static constexpr double headerHeight = 20;
    static constexpr double headerSpacing = 6;
    static constexpr double bottomReserve = 2;
    static constexpr double pagerHeight = 22;
    static constexpr double pagerGap = 4;
    static constexpr double pagerTopPadding = 2;

    // One page's worth of the list, worked out from the counts alone.
    struct Layout {
        double available = 0;
        int perPage = 1;
        int pageCount = 1;
        double pagerReserve = 0;
        std::optional<int> openIndex;
        int currentPage = 0;
        int start = 0;
        int end = 0;
        double cap = 0;
        // Indices into the entries that are drawn, in order: the open one always, the others while they fit.
        QList<int> kept;
    };

    static Layout layoutFor(int count, double height, double rowHeight, std::optional<int> openIndex, int page,
                            double openCardNaturalHeight);
    // By name, case-insensitively and stable; the frontmost app's entry first.
    static QList<RunningAppEntry> ordered(QList<RunningAppEntry> entries, std::optional<std::int32_t> frontmostPID);

    RunningAppsList(QuaylineService* quaylineService, double width, double height, std::function<void()> onDismiss,
                    QWidget* parent = nullptr);
    ~RunningAppsList() override;

    void setSize(double width, double height);

    // Reads the tracked apps and the settings again and lays the page out.
    void refresh();

    const QList<RunningAppEntry>& entries() const { return m_entries; }
    const Layout& layout() const { return m_layout; }
    std::optional<std::int32_t> openPID() const { return m_openPID; }
    int page() const { return m_page; }
    double openCardNaturalHeight() const { return m_openCardNaturalHeight; }
    QString headerText() const;
    // The collapsed rows drawn now, in order; the open card, or null.
    const QList<RunningAppRow*>& rows() const { return m_rows; }
    RunningAppCard* card() const { return m_card; }
    PanelPager* pager() const { return m_pager; }

    // As a click on the entry's row, the card's collapse control, and the pager or the wheel do.
    void open(std::int32_t pid);
    void collapse();
    void setPage(int page);

private:
    QList<RunningAppEntry> resolveEntries(std::optional<std::int32_t> frontmostPID);
    void scheduleUpdate();
    void handleAppsChanged(const QList<std::int32_t>& ids);
    void flip(int direction);
    void captureFlips(QWidget* widget);

    QuaylineService* m_service;
    double m_width;
    double m_height;
    std::function<void()> m_onDismiss;
    std::optional<std::int32_t> m_openPID;
    int m_page = 0;
    double m_openCardNaturalHeight = 0;
    QHash<quint64, RunningAppEntry> m_entryCache; // by running-application object
    QList<RunningAppEntry> m_entries;
    std::optional<QList<std::int32_t>> m_shownIDs;
    std::optional<QList<std::int32_t>> m_drawnIDs; // the rows and card of the last layout
    Layout m_layout;
    bool m_updateScheduled = false;

    QLabel* m_header = nullptr;
    QWidget* m_rowsArea = nullptr;
    QVBoxLayout* m_rowsStack = nullptr;
    QList<RunningAppRow*> m_rows;
    RunningAppCard* m_card = nullptr;
    std::int32_t m_cardPID = 0;
    PanelPager* m_pager = nullptr;
};

} // namespace quayline
