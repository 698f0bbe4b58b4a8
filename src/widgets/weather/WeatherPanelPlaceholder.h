#pragma once

#include <QWidget>

#include <optional>

class QLabel;

namespace quayline {

// A weather panel's row while it has no data: the cloud and the failure, or "Loading weather…".
class WeatherPanelPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit WeatherPanelPlaceholder(std::optional<QString> failure, QWidget* parent = nullptr);

    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* m_symbol;
    QLabel* m_text;
};

} // namespace quayline
