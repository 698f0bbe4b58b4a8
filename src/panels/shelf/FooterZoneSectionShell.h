#pragma once

#include "dock/cells/DockZoneBackground.h"
#include "settings/store/DockPosition.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace quayline {

class SpringValueAnimation;

// The frame a pinned folder's section shares with its placeholder: the content across the whole width (and
// height on a left or right dock), at the leading end (the top on a left or right dock), clipped to the dock's
// rounded corner, over a background that shows the drop confirmation, the targeted drag or the idle dashed
// outline. Changes of the look follow a 0.15 s spring at the animation speed.
class FooterZoneSectionShell : public QWidget {
    Q_OBJECT

public:
    static constexpr double springResponse = 0.15;

    struct Inputs {
        bool isTargeted = false;
        DockPosition dockPosition = DockPosition::bottom;
        bool confirmationActive = false;
        bool showsBackground = true;
        bool operator==(const Inputs&) const = default;
    };

    // Takes `content` as its child.
    FooterZoneSectionShell(Inputs inputs, QWidget* content, QWidget* parent = nullptr);
    ~FooterZoneSectionShell() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(const Inputs& inputs);
    QWidget* content() const { return m_content; }

    // The background the inputs ask for at rest: the confirmation's green, the accent while targeted, the dashed
    // outline in the primary colour, or none.
    static std::optional<DockZoneBackground> restingBackground(const Inputs& inputs, const QColor& accent,
                                                               const QColor& primary);
    std::optional<DockZoneBackground> restingBackground() const;
    // As drawn now, part of the way while the look changes.
    std::optional<DockZoneBackground> shownBackground() const;
    // `dockBackgroundRadius`, read each time.
    static double cornerRadius();
    // Where the content lies in the shell.
    QRect contentGeometry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool isVertical() const;
    void layoutContent();

    Inputs m_inputs;
    QPointer<QWidget> m_content;
    // The look the change started from; progress 0 there, 1 at rest.
    std::optional<DockZoneBackground> m_from;
    SpringValueAnimation* m_progress = nullptr;
};

} // namespace quayline
