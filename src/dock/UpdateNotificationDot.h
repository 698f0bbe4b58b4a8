#pragma once

#include <QWidget>

namespace quayline {

// The dot on the dock's settings button while an update waits for the user: an 8 × 8 accent-colour
// circle, shown only while updateStatus of UpdaterState::shared() is available, hidden otherwise
// (and then it takes no space).
class UpdateNotificationDot : public QWidget {
    Q_OBJECT
public:
    static constexpr int diameter = 8;

    explicit UpdateNotificationDot(QWidget* parent = nullptr);
    ~UpdateNotificationDot() override;

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followStatus();
};

} // namespace quayline
