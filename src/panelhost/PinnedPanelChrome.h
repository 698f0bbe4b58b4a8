#pragma once

#include "kit/DockBackgroundConfiguration.h"
#include "panelhost/PanelPinActions.h"
#include "panelhost/PanelPinDestination.h"
#include "platform/Appearance.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QVariantAnimation;

namespace platform {
class Platform;
}

namespace quayline {

class PinnedPanelGrip;
class PinnedPanelManager;

// The frame of a pinned panel's content, as the floating panel host frames a panel: the panel background as it was
// when the pin was made, rounded corners of `panelCornerRadius`, the drag grip along the top edge of a screen pin
// (shown while the pointer is over the panel), the pin menu, and the content's size reported to the window. The
// content finds the pin actions of this pin through panelPinActions. Main thread.
class PinnedPanelChrome : public QWidget, public PanelPinActionsSource {
    Q_OBJECT
public:
    static constexpr double gripFadeDuration = 0.15;

    struct Inputs {
        QString pinID;
        PanelPinDestination destination = PanelPinDestination::screen;
        PinnedPanelManager* manager = nullptr;
        DockBackgroundConfiguration backgroundConfiguration;
        double maxContentHeight = 0;
        // Every new size the content asks for.
        std::function<void(QSize)> onSizeChange;
    };

    // Takes the content.
    PinnedPanelChrome(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent = nullptr);
    ~PinnedPanelChrome() override;

    const QString& pinID() const { return m_inputs.pinID; }
    PanelPinDestination destination() const { return m_inputs.destination; }
    double maxContentHeight() const { return m_inputs.maxContentHeight; }
    const DockBackgroundConfiguration& backgroundConfiguration() const { return m_inputs.backgroundConfiguration; }
    QWidget* content() const { return m_content; }

    // The scheme the background is drawn in: the window's appearance, else the desktop's.
    void setColorScheme(std::optional<platform::ColorScheme> scheme);
    platform::ColorScheme effectiveColorScheme() const;

    bool isHovered() const { return m_isHovered; }
    // Null for a lock-screen pin, which is not moved.
    PinnedPanelGrip* grip() const { return m_grip; }

    std::optional<PanelPinActions> panelPinActions() const override;
    // The context menu of the whole panel: the pin entries.
    void fillContextMenu(QMenu& menu) const;

Q_SIGNALS:
    void isHoveredChanged(bool hovered);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovered(bool hovered);
    void reportSize();
    double cornerRadius() const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<PinnedPanelManager> m_manager;
    QWidget* m_wrapper = nullptr;
    QPointer<QWidget> m_content;
    PinnedPanelGrip* m_grip = nullptr;
    std::optional<platform::ColorScheme> m_colorScheme;
    bool m_isHovered = false;
    QSize m_reportedSize;
};

// The handle drawn at the top edge of a screen pin: a small capsule over a thin material, faded in while the pointer
// is over the panel. It takes no input: presses go to the window, whose grip zone it marks.
class PinnedPanelGrip : public QWidget {
public:
    static constexpr QSize zoneSize{64, 14};
    static constexpr QSize capsuleSize{36, 5};

    explicit PinnedPanelGrip(QWidget* parent);

    // Fades to the opacity (at once when animations are off).
    void fadeTo(double opacity);
    double opacity() const { return m_opacity; }
    double targetOpacity() const { return m_target; }
    void setColorScheme(platform::ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setOpacity(double opacity);

    QVariantAnimation* m_fade;
    double m_opacity = 0;
    double m_target = 0;
    platform::ColorScheme m_scheme = platform::ColorScheme::dark;
};

} // namespace quayline
