#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>

namespace tunewell {

class SettingsMotion;

// How a page looks at one moment of a page switch.
struct SettingsPageTransitionLook {
    double opacity = 1;
    double scale = 1; // about the page's top centre
    double blur = 0;  // radius in points
};

// The page switch of the settings window, drawn over the host from snapshots (the live pages get no effect): the
// leaving page fades out while shrinking to 0.995 and blurring by 2 points, the arriving one fades in while growing
// from 0.985 and sharpening from a 6-point blur, over 0.22 s on the page-switch curve. It takes no input and goes
// when done; the arriving page is live underneath all along.
class SettingsPageTransition : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duration{220};
    static constexpr std::chrono::milliseconds frame{16};
    static constexpr SettingsPageTransitionLook arrivingFrom{0, 0.985, 6};
    static constexpr SettingsPageTransitionLook leavingTo{0, 0.995, 2};

    // Runs a switch over `host` from the snapshot of the leaving page to `arriving` (already in place); none when
    // animations are off (the switch is then at once). A switch still running over the host ends first.
    static SettingsPageTransition* run(QWidget* host, const QPixmap& leaving, QWidget* arriving);
    static SettingsPageTransition* runningOver(const QWidget* host);

    // The switch's share done on its curve, 0 to 1.
    double progress() const;
    SettingsPageTransitionLook arrivingLook() const;
    SettingsPageTransitionLook leavingLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsPageTransition(QWidget* host, const QPixmap& leaving, const QPixmap& arriving);

    QPixmap m_leaving;
    QPixmap m_arriving;
    SettingsMotion* m_progress; // along the page-switch curve, on the kit's clock
};

// Shows one page out of several, chosen by a page id: a new id replaces the page view (the old one is destroyed)
// with the page switch above. The caller owns the id; the container never changes it.
class SettingsPageContainer : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*(std::int64_t page)>;

    SettingsPageContainer(std::int64_t currentPage, Content content, QWidget* parent = nullptr);

    std::int64_t currentPage() const { return m_currentPage; }
    void setCurrentPage(std::int64_t page);
    QWidget* pageView() const { return m_page; }

private:
    void build();

    std::int64_t m_currentPage;
    Content m_content;
    QPointer<QWidget> m_page;
};

// A plain page: its views one under the other, 12 points apart and centred across, 8 points in from every edge,
// kept at the top.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(const QList<QWidget*>& content, QWidget* parent = nullptr);
};

// A page of a fixed-width side column and a main column taking the rest, 12 points apart, 8 points in from every
// edge.
class SettingsSplitPage : public QWidget {
    Q_OBJECT
public:
    SettingsSplitPage(QWidget* sidebar, QWidget* content, int sidebarWidth, QWidget* parent = nullptr);
};

} // namespace tunewell
