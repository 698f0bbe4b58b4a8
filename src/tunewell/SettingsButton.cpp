/*
 * Draws the kit's card-style buttons, with a symbol, a title or both, and adds variants that run
 * an action, ask before running it, or open a URL. The constructor taking a symbol name does the
 * shared setup, and the others delegate to it directly or through the base class. Hovering drives
 * an animated opacity whose steps repaint the button. Size and painting share the same paddings
 * and spacing, so a change to one must be matched in the other.
 */
#include "tunewell/SettingsButton.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsMotion.h"

#include "platform/FileViewer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace tunewell {

namespace {
constexpr SettingsStyle cardStyle{};
constexpr int symbolSide = 14;
constexpr int labelSpacing = 6;
constexpr double hoverResponse = 0.15;
constexpr double dampingFraction = 0.85;
} // namespace

SettingsButton::SettingsButton(const QString& title, bool highlighted, std::function<void()> action, QWidget* parent)
    : SettingsButton(QString(), title, std::nullopt, parent) {
    // Set directly rather than through the setter, as nothing has been painted yet that would need
    // an update.
    m_highlighted = highlighted;
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

SettingsButton::SettingsButton(const QString& systemName, const std::optional<QString>& title,
                               std::optional<QColor> ink, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemName(systemName)
    , m_hasTitle(title.has_value())
    , m_ink(ink)
    , m_opacity(new SettingsMotion(1, this)) {
    setText(title.value_or(QString()));
    // Without a title the symbol's name is all that assistive tools can read out.
    setAccessibleName(title.value_or(systemName));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each step of the opacity animation repaints the button.
    connect(m_opacity, &SettingsMotion::valueChanged, this, qOverload<>(&QWidget::update));
}

SettingsButton::~SettingsButton() = default;

void SettingsButton::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    update();
}

double SettingsButton::drawnOpacity() const {
    return m_opacity->value();
}

QSize SettingsButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = 0;
    int height = 0;
    if (!m_systemName.isEmpty()) {
        width = symbolSide;
        height = symbolSide;
    }
    if (m_hasTitle) {
        // The gap is added only between a symbol and a title. With both, a title 40 wide gives 14
        // + 6 + 40 = 60 before the paddings.
        if (width > 0) width += labelSpacing;
        width += metrics.horizontalAdvance(text());
        height = std::max(height, metrics.height());
    }
    return {width + 2 * cardStyle.horizontalPadding, height + 2 * cardStyle.verticalPadding};
}

void SettingsButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(drawnOpacity());
    paintSettingsStyle(painter, QRectF(rect()), {.highlighted = m_highlighted}, palette());
    const QColor ink = m_ink.value_or(primaryColor(palette()));
    // Taking the paddings off the size hint leaves the bare content, which is then centred as one
    // block. With content 60 wide in a button 100 wide, the symbol starts at 20 and the title at
    // 40.
    const QSize content = sizeHint() - QSize(2 * cardStyle.horizontalPadding, 2 * cardStyle.verticalPadding);
    int x = (width() - content.width()) / 2;
    if (!m_systemName.isEmpty()) {
        const QRect symbol(x, (height() - symbolSide) / 2, symbolSide, symbolSide);
        painter.drawImage(symbol,
                          quayline::SymbolCatalog::render(m_systemName, symbol.size(), ink, devicePixelRatioF()));
        x += symbolSide + labelSpacing;
    }
    if (m_hasTitle) {
        painter.setPen(ink);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

void SettingsButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void SettingsButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void SettingsButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The size hint is measured with the current font, so the layout has to ask for it again.
    if (event->type() == QEvent::FontChange) updateGeometry();
}

void SettingsButton::setHovered(bool hovered) {
    // A repeated state must not start the animation over.
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    m_opacity->animateTo(targetOpacity(), SettingsMotion::scaledResponse(hoverResponse), dampingFraction);
    update();
}

SettingsIconButton::SettingsIconButton(const QString& systemName, std::function<void()> action, QWidget* parent)
    : SettingsButton(systemName, std::nullopt, std::nullopt, parent) {
    // An empty function is never connected, as calling one would throw.
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

SettingsDangerButton::SettingsDangerButton(const QString& systemName, const std::optional<QString>& title,
                                           const QString& confirmTitle, const QString& confirmMessage,
                                           std::function<void()> action, QWidget* parent)
    : SettingsButton(systemName, title, QColor(0xff, 0x3b, 0x30), parent)
    , m_confirmTitle(confirmTitle)
    , m_confirmMessage(confirmMessage)
    , m_action(std::move(action)) {
    // A click only opens the question; the action itself is run by confirm().
    connect(this, &QAbstractButton::clicked, this, &SettingsDangerButton::confirm);
}

void SettingsDangerButton::confirm() {
    // The button can be clicked again from code while its alert is open; the flag keeps a second
    // alert from stacking on the first.
    if (m_showingConfirmation) return;
    m_showingConfirmation = true;
    QMessageBox alert(QMessageBox::Warning, m_confirmTitle, m_confirmMessage, QMessageBox::NoButton, window());
    alert.setText(m_confirmTitle);
    alert.setInformativeText(m_confirmMessage);
    alert.setTextFormat(Qt::PlainText);
    QAbstractButton* cancel =
        alert.addButton(QCoreApplication::translate("Tunewell", "Cancel"), QMessageBox::RejectRole);
    QAbstractButton* confirm =
        alert.addButton(QCoreApplication::translate("Tunewell", "Confirm"), QMessageBox::DestructiveRole);
    // Cancel is both the default and the escape button, so neither Return nor Escape confirms by
    // accident.
    alert.setDefaultButton(static_cast<QPushButton*>(cancel));
    alert.setEscapeButton(cancel);
    SettingsKit::runAlert(alert);
    // Comparing with the confirm button makes every other ending, closing the alert included,
    // count as a refusal.
    const bool confirmed = alert.clickedButton() == confirm;
    // Cleared before the action runs, so the action may trigger this button again. The action
    // comes last, and no member is touched after it.
    m_showingConfirmation = false;
    if (confirmed && m_action) m_action();
}

SettingsLinkButton::SettingsLinkButton(const QString& title, const std::optional<QString>& systemName, const QUrl& url,
                                       QWidget* parent)
    : SettingsButton(systemName.value_or(QString()), title, std::nullopt, parent)
    , m_url(url) {
    // The viewer is looked up at each click, not at construction, so the one registered at that
    // moment is used. With none registered the click does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (platform::FileViewer* viewer = SettingsKit::services().fileViewer)
            viewer->openWithDefaultApplication(m_url, {});
    });
}

namespace {
QUrl parsedOrBlank(const QString& text) {
    // Strict parsing rejects malformed text instead of repairing it. Rejected or empty text
    // becomes a blank page, so the button still has a valid URL to open.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.isEmpty() ? url : QUrl(QStringLiteral("about:blank"));
}
} // namespace

SettingsLinkButton::SettingsLinkButton(const QString& title, const std::optional<QString>& systemName,
                                       const QString& url, QWidget* parent)
    : SettingsLinkButton(title, systemName, parsedOrBlank(url), parent) {}

} // namespace tunewell
