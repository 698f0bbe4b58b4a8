#pragma once

#include <QWidget>

namespace quayline {

// Marks the selected row of a list: a bold check in the accent colour (customAccentColor when set, read at each
// paint, else the desktop's).
class DrawerSelectionCheckmark : public QWidget {
    Q_OBJECT
public:
    explicit DrawerSelectionCheckmark(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quayline
