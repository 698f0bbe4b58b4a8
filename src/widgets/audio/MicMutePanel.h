#pragma once

#include "widgets/audio/MicMuteModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quayline {

class WidgetPanel;
class WidgetSlider;

struct MicMuteActions {
    std::function<void()> toggle;
    std::function<void(double)> setVolume;
    std::function<void()> requestAccess;
};

// The "micMute" panel: the device with its state and a Mute or Unmute button, the level row (or the button that
// asks for access) and the input volume slider where the volume can be set. It draws a snapshot and calls only
// the actions; while the slider is dragged it shows the dragged value.
class MicMutePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 280;
    static constexpr double maximumWidth = 360;

    MicMutePanel(MicMuteSnapshot snapshot, MicMuteActions actions, QWidget* parent = nullptr);
    ~MicMutePanel() override;

    const MicMuteSnapshot& snapshot() const { return m_snapshot; }
    void setSnapshot(MicMuteSnapshot snapshot);

    QWidget* emptyState() const { return m_empty; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* muteButton() const { return m_mute; }
    QPushButton* accessButton() const { return m_access; }
    QWidget* levelBars() const { return m_bars; }
    WidgetSlider* volumeSlider() const { return m_slider; }
    QLabel* percentLabel() const { return m_percent; }
    std::optional<double> draftVolume() const { return m_draft; }

private:
    class Badge;
    class Bars;
    void update();

    MicMuteSnapshot m_snapshot;
    MicMuteActions m_actions;
    std::optional<double> m_draft;
    QWidget* m_empty = nullptr;
    QWidget* m_device = nullptr;
    Badge* m_badge = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_mute = nullptr;
    QPushButton* m_access = nullptr;
    QWidget* m_bars = nullptr; // a Bars
    QWidget* m_waveform = nullptr;
    QWidget* m_levelRow = nullptr;
    QWidget* m_volumeRow = nullptr;
    WidgetSlider* m_slider = nullptr;
    QLabel* m_percent = nullptr;
};

} // namespace quayline
