#pragma once

#include <QAbstractButton>
#include <QUrl>

#include <variant>

class QLabel;

namespace platform {
class FileViewer;
}

namespace quayline {

// A full-width link row in the settings: a symbol, the title and an arrow on the row style, leading to a
// page of the settings window (and a setting on it) or to a web address opened in the default browser.
// The symbols are drawn in the link accent colour: the user's customAccentColor at opacity 1 when set,
// else the desktop's accent, read anew at every repaint.
class SettingsRelatedLink : public QAbstractButton {
    Q_OBJECT
public:
    struct Tab {
        qint64 page = 0;
        QString target; // the search-target identifier of the setting to bring into view
        bool operator==(const Tab&) const = default;
    };
    using Destination = std::variant<Tab, QUrl>;

    static constexpr double cornerRadius = 14;
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 8;
    static constexpr int spacing = 8;
    static constexpr int minimumSpacer = 6;

    // `opener` opens web addresses; a link to one without it does nothing when clicked.
    SettingsRelatedLink(const QString& title, const QString& systemImage, Destination destination,
                        platform::FileViewer* opener = nullptr, QWidget* parent = nullptr);

    QString title() const { return text(); }
    QString systemImage() const { return m_systemImage; }
    const Destination& destination() const { return m_destination; }
    // "arrow.up.right" to a web address, "arrow.right" to a page.
    QString arrowSymbol() const;
    bool isHovered() const { return m_hovered; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }

private:
    void follow();
    void setHovered(bool hovered);
    void colourTitle();
    QWidget* symbolSlot(int side);

    QString m_systemImage;
    Destination m_destination;
    platform::FileViewer* m_opener;
    bool m_hovered = false;
    QWidget* m_symbol;
    QLabel* m_title;
    QWidget* m_arrow;
};

} // namespace quayline
