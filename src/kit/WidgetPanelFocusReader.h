#pragma once

#include <QWidget>

#include <functional>

namespace quayline {

// An invisible widget that hands its panel the keyboard shortly after the panel is shown: 0.05 s after it is
// shown in a window it asks for the keyboard for that window (PanelKeyboardRequest) and, when the window is still
// visible and got it, runs `focus`. It lets every click through and takes no room.
class WidgetPanelFocusReader : public QWidget {
    Q_OBJECT
public:
    static constexpr int checkDelayMs = 50;

    explicit WidgetPanelFocusReader(std::function<void()> focus, QWidget* parent = nullptr);

    void setFocusAction(std::function<void()> focus) { m_focus = std::move(focus); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check();

    std::function<void()> m_focus;
};

} // namespace quayline
