#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace paneforge {
class AppWindowState;
}

namespace quayline {

class PanelDisclosureChevron;

// The trailing marks of a running app's row: "eye.slash" while every window is hidden with the app, the window
// count in a capsule, and the disclosure chevron. It follows the app's window state itself, so the marks change
// with the windows without a new list.
class RunningAppStatusCluster : public QWidget {
    Q_OBJECT
public:
    RunningAppStatusCluster(std::int32_t pid, bool isOpen, QWidget* parent = nullptr);
    ~RunningAppStatusCluster() override;

    std::int32_t pid() const { return m_pid; }
    bool isOpen() const;
    void setOpen(bool open);
    // What it shows now.
    int windowCount() const { return m_windowCount; }
    bool showsHiddenMark() const { return m_showsHiddenMark; }
    QString countText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placeChevron();
    QRectF markRect() const;
    QRectF capsuleRect() const;

    std::int32_t m_pid;
    QPointer<paneforge::AppWindowState> m_state;
    PanelDisclosureChevron* m_chevron;
    int m_windowCount = 0;
    bool m_showsHiddenMark = false;
};

} // namespace quayline
