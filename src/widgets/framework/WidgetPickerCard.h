#pragma once

#include "widgets/framework/WidgetDefinition.h"
#include "widgets/framework/WidgetGalleryCard.h"

#include <functional>
#include <memory>

class QLabel;

namespace quayline {

class SettingsObservation;

// The add-widget picker's card of one definition: its tinted face, name and category (or "Marketplace"),
// and an "Add" label in the accent colour. A click runs `action`, the pick.
class WidgetPickerCard : public WidgetGalleryCard {
    Q_OBJECT
public:
    WidgetPickerCard(const WidgetDefinition& definition, std::function<void()> action, QWidget* parent = nullptr);
    ~WidgetPickerCard() override;

    // The user's customAccentColor at opacity 1 when set, else the palette's accent.
    static QColor accentColor(const QPalette& palette);

    const WidgetDefinition& definition() const { return m_definition; }
    QLabel* addLabel() const { return m_addText; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateAccent();

    WidgetDefinition m_definition;
    QLabel* m_addSymbol = nullptr;
    QLabel* m_addText = nullptr;
    std::unique_ptr<SettingsObservation> m_accentObservation;
};

} // namespace quayline
