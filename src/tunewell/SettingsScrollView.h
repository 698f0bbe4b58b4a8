#pragma once

#include <QColor>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tunewell {

// The kit's vertical scroll area: the views stacked `spacing` apart and padded by `padding` (with 14 more at
// the trailing edge, clear of the scroll bar), the top and bottom `fadeLength` points of the visible area fading
// into the background (bands that stay in place while the content scrolls). Not scrollable, it is a plain
// padded stack: no scroll bar, no gutter, no fading. The background is `backgroundColor`, or the accent at 0.25
// while highlighted, and the whole is cut to a rounded rectangle of `cornerRadius`.
class SettingsScrollView : public QWidget {
    Q_OBJECT
public:
    static constexpr int scrollIndicatorGutter = 14;

    struct Options {
        double fadeLength = 0;
        int spacing = 8;
        int padding = 8;
        QColor backgroundColor = Qt::transparent;
        double cornerRadius = 0;
        bool highlighted = false;
        bool scrollable = true;
    };

    explicit SettingsScrollView(Options options, QWidget* parent = nullptr);

    const Options& options() const { return m_options; }
    void setHighlighted(bool highlighted);
    // The area takes the view. Views that cannot grow are centred across the width.
    void addView(QWidget* view);

    // The column that holds the views (inside the scroll area when scrollable).
    QWidget* column() const { return m_column; }
    // None when not scrollable.
    QScrollArea* scrollArea() const { return m_scroll; }
    // What the area paints behind its content.
    QColor effectiveBackground() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Feather;

    void placeFeathers();

    Options m_options;
    QWidget* m_column;
    QVBoxLayout* m_views;
    QScrollArea* m_scroll = nullptr;
    Feather* m_top = nullptr;
    Feather* m_bottom = nullptr;
};

// A simpler scroll area: no fading, scroll bars hidden, the same padding with the 14-point trailing gutter.
class SettingsPlainScrollView : public SettingsScrollView {
    Q_OBJECT
public:
    SettingsPlainScrollView(int spacing, int padding, QColor backgroundColor, double cornerRadius,
                            QWidget* parent = nullptr);
};

} // namespace tunewell
