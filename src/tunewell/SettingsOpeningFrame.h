#pragma once

#include <QWidget>

namespace tunewell {

class SettingsMotion;

// Holds collapsible content at its own height and shows as much of it from the top as an opening spring allows; the
// rest is clipped. At rest closed the content is hidden: no room, no clicks, nothing for accessibility.
class SettingsOpeningFrame : public QWidget {
    Q_OBJECT
public:
    SettingsOpeningFrame(QWidget* content, bool open, double response, QWidget* parent = nullptr);

    // Opens or closes on the spring, or at once when not `animated`.
    void open(bool open, bool animated = true);
    bool isMoving() const;
    // 0 closed, 1 open (clamped: the spring's overshoot shows no more than the content).
    double opening() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // On every frame of the spring, with opening().
    void openingChanged(double opening);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int contentHeight(int width) const;
    int shownHeight(int width) const;
    void placeContent();

    QWidget* m_content;
    double m_response;
    SettingsMotion* m_opening;
};

} // namespace tunewell
