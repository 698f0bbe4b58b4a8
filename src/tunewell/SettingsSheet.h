#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

namespace tunewell {

// Gives a dialog about to be shown its size and a place centred over its parent's window (kept on that window's
// screen), so that it maps there rather than where the window manager would first put it; while it is shown it
// moves along with that window. A dialog without a parent, or already on screen, is left alone.
void placeOverParentWindow(QDialog& dialog);

// A settings-styled sheet: a window-modal dialog over the settings window without a frame of the window manager's
// (transient for the window, of the dialog type), 380 to 420 points wide, its height
// following the content. With a title it has a header (the title and a round close button) and the content
// right under it; without one only the content, 20 points from the top, which must offer its own way out.
// Closing it in any way calls `onDismiss`, with which the owner clears its flag.
class SettingsSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int narrowest = 380;
    static constexpr int widest = 420;
    static constexpr int closeSide = 24;

    SettingsSheet(const std::optional<QString>& title, QWidget* content, QWidget* parent,
                  std::function<void()> onDismiss = {});

    QString title() const { return m_title.value_or(QString()); }
    bool hasHeader() const { return m_title.has_value(); }
    QWidget* content() const { return m_content; }
    // None without a title.
    QAbstractButton* closeButton() const { return m_close; }

    void setVisible(bool visible) override;

protected:
    void done(int result) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_title;
    QWidget* m_content;
    QAbstractButton* m_close = nullptr;
    std::function<void()> m_onDismiss;
};

// A card-styled button that opens its own sheet: a symbol and a caption (or the caller's label), drawn at 70 %
// while the pointer is over it. The sheet takes `sheetTitle`, else `title`; with neither it has no header.
class SettingsSheetButton : public QAbstractButton {
    Q_OBJECT
public:
    using ContentBuilder = std::function<QWidget*()>;

    SettingsSheetButton(const std::optional<QString>& title, const std::optional<QString>& systemImage,
                        const std::optional<QString>& sheetTitle, ContentBuilder sheetContent,
                        QWidget* parent = nullptr);
    // With the caller's label in place of the symbol and caption; the button takes the label.
    SettingsSheetButton(const std::optional<QString>& sheetTitle, QWidget* label, ContentBuilder sheetContent,
                        QWidget* parent = nullptr);

    bool isPresented() const { return m_sheet != nullptr; }
    SettingsSheet* sheet() const { return m_sheet; }
    bool isHovered() const { return m_hovered; }
    double drawnOpacity() const { return m_hovered ? 0.7 : 1.0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void build(QWidget* label);
    void present();
    void setHovered(bool hovered);

    std::optional<QString> m_sheetTitle;
    ContentBuilder m_sheetContent;
    QWidget* m_face = nullptr;
    QPixmap m_dimmed;
    QPointer<SettingsSheet> m_sheet;
    bool m_hovered = false;
};

} // namespace tunewell
