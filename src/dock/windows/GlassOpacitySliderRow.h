#pragma once

#include "settings/store/DockLiquidGlassFlavor.h"
#include "settings/store/SettingsKey.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QSlider;

namespace quayline {

// A settings row choosing a glass flavour with a slider from the clearest to the most frosted of the
// given flavours (callers pass LiquidGlass::availableFlavors()). Shows nothing with fewer than two.
// The value lives in the settings store under `key`; the row keeps none of its own.
class GlassOpacitySliderRow : public QWidget {
    Q_OBJECT
public:
    GlassOpacitySliderRow(const SettingsKey<DockLiquidGlassFlavor>& key, const QString& title,
                          const QString& description, std::vector<DockLiquidGlassFlavor> flavors,
                          QWidget* parent = nullptr);

    DockLiquidGlassFlavor flavor() const;
    // The nearest available index of the stored flavour.
    int sliderPosition() const;
    // Rounds to the nearest index (halves away from zero); stores that flavour when it is in the list and
    // differs from the stored one.
    void setSliderPosition(double position);
    // The flavour at the nearest available index when that lies in the list, else the key's default.
    DockLiquidGlassFlavor shownFlavor() const;
    void resetToDefault();
    bool showsResetButton() const;

    // Re-reads the stored flavour, after a change from elsewhere.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SettingsKey<DockLiquidGlassFlavor>& m_key;
    std::vector<DockLiquidGlassFlavor> m_flavors;
    QSlider* m_slider = nullptr;
    QLabel* m_nameLabel = nullptr;
    QPushButton* m_resetButton = nullptr;
};

} // namespace quayline
