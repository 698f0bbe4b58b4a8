#pragma once

#include <QObject>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractButton;
class QProgressBar;

namespace tunewell {

// The busy state of a settings button: while loading, a progress indicator stands in for the title, at the
// button's width, and the button ignores clicks and keys.
class SettingsButtonLoading : public QObject {
    Q_OBJECT
public:
    explicit SettingsButtonLoading(QAbstractButton* button);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractButton* m_button;
    QProgressBar* m_indicator = nullptr;
    QString m_title;
    bool m_loading = false;
};

// What the primary and secondary buttons share: a label of an optional symbol and the title (spacing 8, the
// semibold callout font), a spinner in a 14-point frame in place of the symbol while loading, and no clicks while
// loading or disabled (QWidget's enabled flag is the disabled state). Each button paints its own shape.
class SettingsActionButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int spinnerSide = 14;
    static constexpr int labelSpacing = 8;

    QString systemImage() const { return m_systemImage; }
    void setSystemImage(const std::optional<QString>& systemImage);
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    bool isHovered() const { return m_hovered; }
    // Dimmed while disabled or loading.
    bool isDimmed() const { return m_loading || !isEnabled(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    SettingsActionButton(const QString& title, std::function<void()> action, QWidget* parent);

    // The label centred in `bounds`, in `ink`.
    void paintLabel(QPainter& painter, const QRectF& bounds, const QColor& ink) const;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont buttonFont() const;
    bool hasLeading() const { return m_loading || !m_systemImage.isEmpty(); }

    QString m_systemImage;
    bool m_loading = false;
    bool m_hovered = false;
    int m_spinnerTurn = 0;
    std::uint64_t m_spinnerTicks = 0; // the spinner's frames on the kit's scheduler
};

} // namespace tunewell
