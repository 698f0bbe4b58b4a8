#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace tunewell {
class SettingsSecondaryButton;
}

namespace quayline {

// The head of the Setup page: the application's icon and name, what the page is for, and a button that shows the
// permission preflight again.
class SetupHeroView : public QWidget {
    Q_OBJECT
public:
    static constexpr int iconSide = 92;
    static constexpr double cornerRadius = 8;

    explicit SetupHeroView(std::function<void()> reviewPermissions, QWidget* parent = nullptr);

    tunewell::SettingsSecondaryButton* reviewButton() const { return m_review; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    tunewell::SettingsSecondaryButton* m_review;
};

} // namespace quayline
