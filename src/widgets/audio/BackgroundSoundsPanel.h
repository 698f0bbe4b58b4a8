#pragma once

#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/audio/BackgroundSoundsView.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quayline {

class WidgetSlider;

struct BackgroundSoundsActions {
    std::function<void()> toggle;
    std::function<void(double)> setVolume;
    std::function<void(BackgroundSound)> select;
};

// The "backgroundSounds" panel: the on/off button with the sound, the volume slider and a grid of the nine
// sounds, or only a message where the sounds cannot be driven. It draws a snapshot and calls only the actions;
// while the slider is dragged it shows the dragged value.
class BackgroundSoundsPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double width = 280;
    static constexpr double maximumWidth = 360;

    // One sound of the grid.
    class Tile : public QAbstractButton {
    public:
        Tile(BackgroundSound sound, QWidget* parent = nullptr);
        BackgroundSound sound() const { return m_sound; }
        bool isSelected() const { return m_selected; }
        void setSelected(bool selected);
        QSize sizeHint() const override;

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        BackgroundSound m_sound;
        bool m_selected = false;
    };

    BackgroundSoundsPanel(BackgroundSoundsSnapshot snapshot, BackgroundSoundsActions actions,
                          QWidget* parent = nullptr);
    ~BackgroundSoundsPanel() override;

    const BackgroundSoundsSnapshot& snapshot() const { return m_snapshot; }
    void setSnapshot(BackgroundSoundsSnapshot snapshot);

    QWidget* unavailableState() const { return m_unavailable; }
    QLabel* soundLabel() const { return m_soundTitle; }
    QPushButton* toggleButton() const { return m_toggle; }
    WidgetSlider* volumeSlider() const { return m_slider; }
    const std::array<Tile*, 9>& tiles() const { return m_tiles; }
    std::optional<double> draftVolume() const { return m_draft; }

private:
    class Badge;
    void update();

    BackgroundSoundsSnapshot m_snapshot;
    BackgroundSoundsActions m_actions;
    std::optional<double> m_draft;
    QWidget* m_unavailable = nullptr;
    QWidget* m_status = nullptr;
    QWidget* m_grid = nullptr;
    Badge* m_badge = nullptr;
    QLabel* m_soundTitle = nullptr;
    QPushButton* m_toggle = nullptr;
    WidgetSlider* m_slider = nullptr;
    std::array<Tile*, 9> m_tiles{};
};

// The panel over the shared model: it rereads the system each time it is shown and follows the model's changes.
class BackgroundSoundsLivePanel : public QWidget {
    Q_OBJECT
public:
    BackgroundSoundsLivePanel(BackgroundSoundsModel& model, std::optional<BackgroundSound> preferred,
                              QWidget* parent = nullptr);

    BackgroundSoundsPanel& panel() const { return *m_panel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<BackgroundSoundsModel> m_model;
    std::optional<BackgroundSound> m_preferred;
    BackgroundSoundsPanel* m_panel = nullptr;
};

} // namespace quayline
