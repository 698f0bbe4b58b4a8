#pragma once

#include "tunewell/SettingsNavigate.h"

#include <QScrollArea>
#include <QSet>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

class QGraphicsOpacityEffect;
class QVBoxLayout;

namespace tunewell {

class SettingsMotion;
class SettingsSearchTargetIDsKey;

// A settings page that scrolls vertically: its rows one under the other with a spacing, the edges fading out
// over `fadeLength` points where more content lies beyond them. When the scroll target around it names a row
// marked inside (settingsSearchTarget), the page scrolls that row to its centre, opening the collapsed cards and
// sections around it; when no such row is mounted 1.2 s after the request, a hint floats at the top for 2.5 s.
class SettingsScrollablePage : public QScrollArea, public SettingsScrollTargetObserver {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds scrollOnChangeDelay{50};
    static constexpr std::chrono::milliseconds scrollOnAppearDelay{300};
    static constexpr std::chrono::milliseconds reachabilityDelay{1200};
    static constexpr std::chrono::milliseconds hintDuration{2500};

    SettingsScrollablePage(double fadeLength, int spacing, QWidget* parent = nullptr);
    ~SettingsScrollablePage() override;

    // The page takes the row.
    void addRow(QWidget* row);
    double fadeLength() const { return m_fadeLength; }
    int spacing() const;

    // Scrolls to the row marked with the target now and lights it; false when no row inside is.
    bool scrollToSearchTarget(const QString& entryIdentifier);
    // The target shown lit now; empty when none.
    QString highlightedTarget() const;
    // The floating hint that the requested setting cannot be reached right now.
    bool showsUnreachableHint() const { return m_showsUnreachableHint; }
    QWidget* unreachableHint() const;

    bool showsTopFade() const;
    bool showsBottomFade() const;

    void settingsScrollTargetChanged(const std::optional<QString>& target) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class EdgeFade;
    class UnreachableTargetHint;

    void updateFades();
    QWidget* targetView(const QString& target) const;
    void openBlocksAround(const QString& target);
    bool scrollToTarget(const QString& target);
    void scheduleScroll(std::chrono::milliseconds delay, const QString& target);
    void stopScrollingToTarget();
    void scheduleHint(const QString& target);
    void showHintIfUnreachable(const QString& target);
    void resolvePendingTarget(const QSet<QString>& mounted);
    void cancelPendingHint();
    void setShowsUnreachableHint(bool shows);
    void placeHint();

    double m_fadeLength;
    QVBoxLayout* m_rows;
    EdgeFade* m_topFade;
    EdgeFade* m_bottomFade;
    UnreachableTargetHint* m_hint;
    QGraphicsOpacityEffect* m_hintFade = nullptr;
    SettingsMotion* m_hintPresence = nullptr; // 0 out above the top edge, 1 in place
    SettingsMotion* m_scroll = nullptr;       // the scroll position while it springs to a target
    SettingsSearchTargetIDsKey* m_targetIDs;
    bool m_showsUnreachableHint = false;
    std::int64_t m_hintGeneration = 0;
    std::optional<QString> m_pendingTarget;
    std::uint64_t m_pendingHintWork = 0;
};

} // namespace tunewell
