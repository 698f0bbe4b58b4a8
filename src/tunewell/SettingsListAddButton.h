#pragma once

#include <QAbstractButton>

#include <functional>

namespace tunewell {

class SettingsListAddLabel;

// The add row under a settings list: the kit's add label with a plus, padded by 8 points, whose whole
// rounded shape takes the click that runs `action`.
class SettingsListAddButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int padding = 8;

    SettingsListAddButton(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

    SettingsListAddLabel& label() const { return *m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& position) const override;

private:
    SettingsListAddLabel* m_label;
};

} // namespace tunewell
