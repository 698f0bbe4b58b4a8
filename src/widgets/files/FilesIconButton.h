#pragma once

#include "kit/WidgetHoverButtonStyle.h"

#include <QString>

#include <functional>

namespace quayline {

// The small borderless symbol button of the file widgets' panels: 24 × 22 points, the symbol in the secondary
// colour, a rounded highlight only under the pointer and while pressed. `help` is its tooltip and accessible name,
// as given.
class FilesIconButton : public WidgetHoverButtonBody {
    Q_OBJECT
public:
    static constexpr int width = 24;
    static constexpr int height = 22;

    FilesIconButton(QString symbol, QString help, std::function<void()> action, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }

private:
    QString m_symbol;
};

} // namespace quayline
