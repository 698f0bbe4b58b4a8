#pragma once

#include <QWidget>

#include <optional>

namespace quayline {

// A titled card of the weather panels: the header upper-cased and faded over the content, which sits on a dark
// translucent rounded card across the full width.
class WeatherSkySection : public QWidget {
    Q_OBJECT
public:
    // Takes the content.
    WeatherSkySection(std::optional<QString> header, QWidget* content, QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }

private:
    QWidget* m_card;
};

} // namespace quayline
