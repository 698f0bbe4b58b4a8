#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetContext.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/wellness/PostureWidget.h"
#include "widgets/wellness/WellnessFace.h"

#include <QDateTime>
#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quayline {

class FocusButton;
class StopwatchTicking;
class WidgetSwitchView;
class WidgetTickModifier;

// The break reminder's tile at one instant: a ring emptying towards the next break, the kind and the time left.
struct PostureDockView {
    using Shape = WidgetLayout::Shape;

    PostureState state;
    PostureSettings settings;
    QDateTime date;
    WidgetLayout layout;

    bool isPaused() const { return state.isPaused(date); }
    double progress() const;
    QString countdownText() const;
    QString titleText() const;
    bool showsUpNext() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// The tile as the module hands it out: synced when it comes on screen and every 30 seconds while visible, redrawn
// at the present after every change of the state.
class PostureLiveView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    PostureLiveView(const BuiltInWidgetContext& context, std::shared_ptr<PostureStore> store,
                    QObject* parent = nullptr);
    ~PostureLiveView() override;

    PostureDockView view() const;
    void paint(QPainter& painter, const QSizeF& size) override;

private:
    BuiltInWidgetContext m_context;
    PostureSettings m_settings;
    std::shared_ptr<PostureStore> m_store;
    QDateTime m_now;
    WidgetTickModifier* m_tick = nullptr;
};

struct PosturePanelActions {
    std::function<void()> restart;
    std::function<void(bool paused)> setPaused;
};

// The panel: the ring with the kind, the status and the interval, the pause switch, Restart Countdown and the tip;
// redrawn every 30 seconds while shown, or once at a fixed date.
class PosturePanelContent : public QWidget {
    Q_OBJECT
public:
    PosturePanelContent(PostureState state, PostureSettings settings, std::optional<QDateTime> date,
                        std::optional<PosturePanelActions> actions, WellnessTimers timers, QWidget* parent = nullptr);
    ~PosturePanelContent() override;

    void setState(PostureState state);
    QDateTime date() const;
    QString statusText() const;
    QString intervalText() const;
    WidgetSwitchView* pauseSwitch() const { return m_switch; }
    FocusButton* restartButton() const { return m_restart; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Header;

    void refresh();

    PostureState m_state;
    PostureSettings m_settings;
    std::optional<QDateTime> m_fixedDate;
    std::optional<PosturePanelActions> m_actions;
    std::unique_ptr<WidgetVisibilityView> m_visibility;
    StopwatchTicking* m_ticking = nullptr;
    Header* m_header = nullptr;
    WidgetSwitchView* m_switch = nullptr;
    FocusButton* m_restart = nullptr;
};

// The panel over the instance's store; it syncs the schedule when it opens.
class PosturePanel : public QWidget {
    Q_OBJECT
public:
    PosturePanel(std::shared_ptr<PostureStore> store, PostureSettings settings, const BuiltInWidgetServices& services,
                 QWidget* parent = nullptr);
    PosturePanelContent* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<PostureStore> m_store;
    PostureSettings m_settings;
    PosturePanelContent* m_content = nullptr;
};

} // namespace quayline
