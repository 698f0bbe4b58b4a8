#pragma once

#include "kit/PanelSearchTextField.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace quayline {

class WidgetPanelFocusReader;
class WidgetSymbolView;

// The search field of widget panels: a magnifying glass, the panels' bare search field and, while there is text, a
// clear button, on a faint rounded background. Return runs onSubmit; with onMove the up and down arrows step the
// owner's selection by -1 and +1 and never reach the text. With focusesOnAppear it takes the keyboard shortly
// after its panel is shown, when the panel can take it (WidgetPanelFocusReader).
class WidgetSearchField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isFocused READ isFocused WRITE setFocused NOTIFY isFocusedChanged)
public:
    struct Options {
        QString placeholder; // shown as it is
        bool isCompact = false;
        bool focusesOnAppear = false;
    };

    explicit WidgetSearchField(Options options, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool isFocused() const { return m_isFocused; }
    // True gives the text field the keyboard focus (the window's own focus; taking the keyboard from the desktop is
    // the focus reader's part); false takes it away.
    void setFocused(bool focused);

    void setOnSubmit(std::function<void()> action) { m_onSubmit = std::move(action); }
    // None leaves the arrow keys to the text field.
    void setOnMove(std::function<void(int)> action) { m_onMove = std::move(action); }

    PanelSearchTextField* lineEdit() const { return m_edit; }
    QAbstractButton* clearButton() const { return m_clear; }
    WidgetPanelFocusReader* focusReader() const { return m_reader; } // null without focusesOnAppear

    static constexpr int cornerRadius = 8;

Q_SIGNALS:
    void textChanged(const QString& text);
    void isFocusedChanged(bool isFocused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void trackFocus(bool focused);

    Options m_options;
    WidgetSymbolView* m_glass;
    PanelSearchTextField* m_edit;
    QAbstractButton* m_clear;
    WidgetPanelFocusReader* m_reader = nullptr;
    std::function<void()> m_onSubmit;
    std::function<void(int)> m_onMove;
    bool m_isFocused = false;
};

} // namespace quayline
