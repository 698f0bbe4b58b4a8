#pragma once

#include "model/CodableColor.h"
#include "settings/store/SettingsKey.h"
#include "tunewell/SettingsRow.h"

#include <QColor>

#include <functional>
#include <optional>

class QPushButton;

namespace quayline {

class AppearanceBindings;
class SettingsColorWell;

// A settings row with a colour well bound to a colour setting, stored as sRGB red, green and blue without
// opacity. Over an optional colour the well shows the fallback while none is stored, and a "Reset" button, present
// only while one is, stores none.
class AppearanceColorRow : public tunewell::SettingsRow {
    Q_OBJECT
public:
    using Fallback = std::function<QColor(const QWidget&)>;

    AppearanceColorRow(AppearanceBindings& bindings, const SettingsKey<std::optional<CodableColor>>& key,
                       Fallback fallback, const QString& title, const QString& description, QWidget* parent = nullptr);
    AppearanceColorRow(AppearanceBindings& bindings, const SettingsKey<CodableColor>& key, const QString& title,
                       const QString& description, QWidget* parent = nullptr);

    SettingsColorWell& well() const { return *m_well; }
    // Null for a colour that cannot be unset.
    QPushButton* resetButton() const { return m_reset; }

    // The stored form of a picked colour: its sRGB components (the colour as it is when it has none), no alpha.
    static CodableColor storedColor(const QColor& color);
    static QColor shownColor(const CodableColor& color);

private:
    AppearanceColorRow(const QString& title, const QString& description, SettingsColorWell* well, QPushButton* reset,
                       QWidget* parent);

    SettingsColorWell* m_well;
    QPushButton* m_reset;
};

} // namespace quayline
