#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace quayline {

// The card of the widget galleries: a preview (centred in a well unless it fills it), a title, a subtitle
// of a fixed number of lines and a footer, in the settings card style. A click anywhere runs `onOpen`;
// with an open action the card is highlighted under the pointer.
class WidgetGalleryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 10;
    static constexpr double wellRadius = 10;
    static constexpr int wellVerticalInset = 14;
    static constexpr double cornerRadius = 14;

    // The card takes the preview and the footer.
    WidgetGalleryCard(const QString& title, const QString& subtitle, int subtitleLines, bool previewFillsWell,
                      std::function<void()> onOpen, QWidget* preview, QWidget* footer, QWidget* parent = nullptr);

    QString title() const { return m_titleText; }
    // The title as shown: cut to one line.
    QString shownTitle() const;
    QString subtitle() const { return m_subtitle; }
    // The subtitle as shown: cut to its lines.
    QString shownSubtitle() const;
    bool isHovered() const { return m_isHovered; }
    // How much of the hover highlight shows, 0 to 1; it follows the pointer at the animation speed.
    double highlight() const { return m_highlight; }
    bool opens() const { return bool(m_onOpen); }
    QWidget* preview() const { return m_preview; }
    QWidget* footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);
    void layOutTexts();

    QString m_titleText;
    QString m_subtitle;
    int m_subtitleLines;
    std::function<void()> m_onOpen;
    QWidget* m_well;
    QWidget* m_preview;
    QWidget* m_footer;
    QLabel* m_title;
    QLabel* m_subtitleLabel;
    bool m_isHovered = false;
    double m_highlight = 0;
    QVariantAnimation* m_highlightAnimation;
};

} // namespace quayline
