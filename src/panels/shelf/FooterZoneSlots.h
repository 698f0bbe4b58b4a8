#pragma once

#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QWidget>

namespace quayline {

// One slot of a shelf strip: `extent` along the dock's axis and `iconSize` across it, with its icon centred.
class FooterZoneFileSlot : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        double extent = 48;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
    };

    // The slot takes the content as its child.
    FooterZoneFileSlot(Inputs inputs, QWidget* content, QWidget* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    QWidget* content() const { return m_content; }
    // The slot's size for these inputs.
    static QSize slotSize(const Inputs& inputs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    Inputs m_inputs;
    QPointer<QWidget> m_content;
};

// An empty place of a shelf strip: a faint dashed rounded square of a slot's size, which takes no clicks.
class FooterZoneCubbySlot : public QWidget {
    Q_OBJECT
public:
    static constexpr double fillOpacity = 0.035;
    static constexpr double strokeOpacity = 0.15;

    explicit FooterZoneCubbySlot(FooterZoneFileSlot::Inputs inputs, QWidget* parent = nullptr);

    const FooterZoneFileSlot::Inputs& inputs() const { return m_inputs; }
    void setInputs(FooterZoneFileSlot::Inputs inputs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FooterZoneFileSlot::Inputs m_inputs;
};

} // namespace quayline
