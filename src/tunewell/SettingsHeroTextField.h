#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tunewell {

class SettingsMotion;

// The kit's large one-line entry: an optional headline over a roomy rounded field with clear and paste buttons,
// and a counter under it when a limit is set, on the card style. The limit counts what a reader sees as one
// character (a family emoji is one), and a longer text is cut back to it. `textEdited` reports every change the
// user makes (typing, paste, clear, the cut); setText shows the bound text and emits nothing unless it has to cut.
class SettingsHeroTextField : public QWidget {
    Q_OBJECT
public:
    SettingsHeroTextField(const std::optional<QString>& title, const QString& placeholder, bool showPasteButton,
                          bool showClearButton, bool isSecure, bool monospaced,
                          std::optional<int> characterLimit = std::nullopt, std::function<void()> onSubmit = {},
                          QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    QToolButton* pasteButton() const { return m_paste; }
    QToolButton* clearButton() const { return m_clear; }
    // "12/40", empty without a limit.
    QString counterText() const;
    bool isCounterShown() const;
    // The container's outline: 2 points in the accent while the entry has the focus, else 1 point.
    double strokeWidth() const;

    // What a reader sees as characters (grapheme clusters).
    static int characterCount(const QString& text);
    static QString firstCharacters(const QString& text, int count);

Q_SIGNALS:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Container;

    void edited(const QString& text);
    void paste();
    void clear();
    // Cuts a text over the limit; true when it did.
    bool keepToLimit();
    void refresh();
    void showClearButton();

    std::optional<int> m_characterLimit;
    std::function<void()> m_onSubmit;
    bool m_showClearButton;
    QLabel* m_title = nullptr;
    Container* m_container;
    QLineEdit* m_field;
    QToolButton* m_clear;
    QToolButton* m_paste;
    QLabel* m_counter;
    SettingsMotion* m_clearShown; // the clear button's scale and opacity
};

// A smaller entry without title, card, clear button, counter or limit; its paste button is always on. Its outline
// follows the pointer and the focus at once, without a spring.
class SettingsHeroTextFieldCompact : public QWidget {
    Q_OBJECT
public:
    SettingsHeroTextFieldCompact(const QString& placeholder, bool showPasteButton, bool monospaced,
                                 QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    QToolButton* pasteButton() const { return m_paste; }

Q_SIGNALS:
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLineEdit* m_field;
    QToolButton* m_paste;
    bool m_hovered = false;
};

} // namespace tunewell
