#pragma once

#include "tunewell/SettingsNavigate.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tunewell {

class SettingsMotion;
class SettingsPageContainer;

struct SettingsTabBarItem {
    qint64 id = 0;
    QString title;               // shown as given
    std::optional<QString> icon; // a SymbolCatalog name

    bool operator==(const SettingsTabBarItem&) const = default;
};

// A capsule of segments, one per item, with a raised capsule that glides to the selected one. The owner shows
// the selection with setSelection (silent); a press emits `pressed` with the segment's id, the same one again
// included.
class SettingsTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 3;
    static constexpr int spacing = 2;

    SettingsTabBar(qint64 selection, const QList<SettingsTabBarItem>& items, QWidget* parent = nullptr);
    ~SettingsTabBar() override;

    qint64 selection() const { return m_selection; }
    void setSelection(qint64 id);
    const QList<SettingsTabBarItem>& items() const { return m_items; }

    // Where each segment lies, and where the raised capsule is drawn now (empty when no item is selected).
    QRect segmentRect(int index) const;
    QRectF selectionCapsule() const { return m_capsule; }
    // The segment under the pointer; none when it is on none.
    std::optional<int> hoveredSegment() const { return m_hovered; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void pressed(qint64 id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize segmentSize(int index) const;
    std::optional<int> segmentAt(QPoint point) const;
    int selectedIndex() const;
    QRectF capsuleTarget() const;

    qint64 m_selection;
    QList<SettingsTabBarItem> m_items;
    std::optional<int> m_hovered;
    QRectF m_capsule;
    QRectF m_glideFrom;
    QRectF m_glideTo;
    SettingsMotion* m_glide; // 0 at m_glideFrom, 1 at m_glideTo
};

// A settings page split into sub-pages behind a tab bar. The sub-page shown is the caller's (`setSelection`
// silent, `selectionChanged` on a press or a switch of its own); it is built by `content` on every switch, with
// the kit's page switch. When the scroll target around it names a setting that `searchTargetMapping` puts on
// another sub-page, the page switches to it by itself.
class SettingsTabbedPage : public QWidget, public SettingsScrollTargetObserver {
    Q_OBJECT
public:
    using SubPageBuilder = std::function<QWidget*(qint64 subPage)>;

    SettingsTabbedPage(qint64 selection, const QList<SettingsTabBarItem>& items,
                       const QMap<QString, qint64>& searchTargetMapping, SubPageBuilder content,
                       QWidget* parent = nullptr);

    qint64 selection() const { return m_bar->selection(); }
    void setSelection(qint64 id);
    SettingsTabBar* tabBar() const { return m_bar; }
    QWidget* subPage() const;

    void settingsScrollTargetChanged(const std::optional<QString>& target) override;

Q_SIGNALS:
    void selectionChanged(qint64 id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(qint64 id);
    // False when the sub-page was shown already.
    bool showSubPage(qint64 id);
    void applyScrollTarget(const std::optional<QString>& target);

    QMap<QString, qint64> m_searchTargetMapping;
    SubPageBuilder m_content;
    SettingsTabBar* m_bar;
    SettingsPageContainer* m_subPages;
};

} // namespace tunewell
