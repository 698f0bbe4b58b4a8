#pragma once

#include "core/SpringValueAnimation.h"

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace quayline {

class MarqueeText;

// The translucent capsule a card's title may sit on: the content padded 8 points on each side.
struct TitlePillBackground {
    static constexpr double horizontalPadding = 8;
    static constexpr double borderOpacity = 0.1;
    static constexpr double borderWidth = 1;

    bool isEnabled = false;

    QMarginsF padding() const;
    // The capsule filling `rect`, in the palette's ultra-thin material with its inner border; nothing when off.
    void paint(QPainter& painter, const QRectF& rect, const QPalette& palette) const;
};

// A window card's title: the browser profile's round icon when there is one, then the title on one line, faded
// while dimmed. The card's control bar hides it (and lets clicks through) while the title is not shown.
class PreviewCardTitleRow : public QWidget {
    Q_OBJECT
public:
    static constexpr double spacing = 4;
    static constexpr double verticalPadding = 5;
    static constexpr double profileIconSide = 16;
    static constexpr double dimmedOpacity = 0.45;
    static constexpr double titleStartDelay = 1.0;
    static constexpr double fadeResponse = 0.2; // of a critically damped spring

    explicit PreviewCardTitleRow(QWidget* parent = nullptr);

    // Window titles come from other programs: shown as plain text.
    void setTitle(const QString& title);
    QString title() const;
    void setBrowserProfileIcon(std::optional<QImage> icon);
    void setPillStyle(bool enabled);
    bool pillStyle() const { return m_pill.isEnabled; }
    // A change fades on the spring.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    // The opacity the row fades towards, and the one it is drawn at now.
    double targetOpacity() const;
    double opacity() const { return m_opacity.value(); }

    // Where the profile icon (empty without one) and the title lie, in the row's coordinates.
    QRectF profileIconRect() const;
    QRectF titleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTitle();

    MarqueeText* m_title = nullptr;
    std::optional<QImage> m_profileIcon;
    TitlePillBackground m_pill;
    bool m_dimmed = false;
    SpringValueAnimation m_opacity{1};
};

} // namespace quayline
