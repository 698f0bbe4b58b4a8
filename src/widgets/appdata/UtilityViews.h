#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace quayline {

// The count capsule of the app-data widgets: the number below 100, "99+" from 100 on, white on the tint.
struct UtilityCountBadge {
    qint64 count = 0;
    double dim = 0; // the length its text, padding and least size follow
    QColor tint;

    QString text() const;
    QFont font() const;
    double horizontalPadding() const;
    // Its own size, never compressed.
    QSizeF size() const;
    // Drawn at its own size with its centre at `centre`.
    void paint(QPainter& painter, const QPointF& centre) const;
};

// The round symbol button of the app-data panels, 22 × 22 points, the help as its tooltip; a disabled one is
// drawn at 35 % and does not act. `isShown` false draws nothing and keeps its place.
class UtilityIconButton : public QAbstractButton {
    Q_OBJECT
public:
    UtilityIconButton(QString symbol, QString help, QColor tint, bool isDisabled, std::function<void()> action,
                      QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    const QColor& tint() const { return m_tint; }
    bool isShown() const { return m_isShown; }
    void setShown(bool shown);
    double drawnOpacity() const { return isEnabled() ? 1.0 : 0.35; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_symbol;
    QColor m_tint;
    bool m_isShown = true;
    bool m_isHovered = false;
};

// A date told against now in named words: "now", "5 minutes ago", "yesterday", "in 2 hours".
QString utilityRelativeDate(const QDateTime& date, const QDateTime& now);

} // namespace quayline
