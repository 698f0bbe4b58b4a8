#pragma once

#include <QAbstractButton>
#include <QUrl>

#include <functional>
#include <optional>

namespace tunewell {

class SettingsMotion;

// The kit's small buttons: a label (a symbol, a text, or both) on the card style, no bezel of its own, drawn at
// opacity 0.7 while the pointer is over it. SettingsButton runs its action on each click and can show the card's
// highlighted look.
class SettingsButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double hoveredOpacity = 0.7;

    SettingsButton(const QString& title, bool highlighted, std::function<void()> action, QWidget* parent = nullptr);
    ~SettingsButton() override;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isHovered() const { return m_hovered; }
    // The opacity the button is drawn at now (it moves on the hover spring) and the one it moves to.
    double drawnOpacity() const;
    double targetOpacity() const { return m_hovered ? hoveredOpacity : 1.0; }
    QString systemName() const { return m_systemName; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // For the other buttons of the kit: a label of `systemName` and/or `title`, in `ink` (the primary colour when
    // none).
    SettingsButton(const QString& systemName, const std::optional<QString>& title, std::optional<QColor> ink,
                   QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    QString m_systemName;
    bool m_hasTitle;
    std::optional<QColor> m_ink;
    bool m_highlighted = false;
    bool m_hovered = false;
    SettingsMotion* m_opacity;
};

// A button whose label is one symbol.
class SettingsIconButton : public SettingsButton {
    Q_OBJECT
public:
    SettingsIconButton(const QString& systemName, std::function<void()> action, QWidget* parent = nullptr);
};

// A red button that runs its action only after the user confirms it in an alert ("Cancel", "Confirm").
class SettingsDangerButton : public SettingsButton {
    Q_OBJECT
public:
    SettingsDangerButton(const QString& systemName, const std::optional<QString>& title, const QString& confirmTitle,
                         const QString& confirmMessage, std::function<void()> action, QWidget* parent = nullptr);

    // True while the confirmation alert is up.
    bool isShowingConfirmation() const { return m_showingConfirmation; }
    QString confirmTitle() const { return m_confirmTitle; }
    void setConfirmTitle(const QString& title) { m_confirmTitle = title; }

private:
    void confirm();

    QString m_confirmTitle;
    QString m_confirmMessage;
    std::function<void()> m_action;
    bool m_showingConfirmation = false;
};

// A button that opens its address in the user's default application for it.
class SettingsLinkButton : public SettingsButton {
    Q_OBJECT
public:
    SettingsLinkButton(const QString& title, const std::optional<QString>& systemName, const QUrl& url,
                       QWidget* parent = nullptr);
    // A text that is no URL opens "about:blank".
    SettingsLinkButton(const QString& title, const std::optional<QString>& systemName, const QString& url,
                       QWidget* parent = nullptr);

    QUrl url() const { return m_url; }

private:
    QUrl m_url;
};

} // namespace tunewell
