#pragma once

#include "settings/store/PreviewAction.h"

#include <QWidget>

#include <vector>

namespace quayline {

// The strip of window-control buttons a preview card shows: one round button per action, in order, coloured or
// grey, on a rounded backing with the pill style.
class PreviewAppearanceActionPreview : public QWidget {
    Q_OBJECT
public:
    struct Style {
        std::vector<PreviewAction> actions;
        bool monochrome = false;
        bool pillStyle = true;
        double buttonSize = 18;
        bool operator==(const Style&) const = default;
    };

    explicit PreviewAppearanceActionPreview(QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setStyle(const Style& style);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
};

} // namespace quayline
