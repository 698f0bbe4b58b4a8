#pragma once

#include <QFrame>

namespace tunewell {

// A settings view drawn as a card: padded, on a rounded fill, with the accent laid over it when highlighted.
class SettingsCard : public QFrame {
    Q_OBJECT
public:
    struct Style {
        double cornerRadius = 14;
        bool highlighted = false;
        int horizontalPadding = 10;
        int verticalPadding = 8;
    };

    explicit SettingsCard(Style style, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setHighlighted(bool highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
};

} // namespace tunewell
