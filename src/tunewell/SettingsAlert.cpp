/*
 * Asks the user through a modal message box and reports a confirmation to a callback, and paints
 * backdrops in a colour worked out from the palette. The alert is built, run and read within one
 * call, so the callback runs before that call returns. Backdrops keep only their material and work
 * the colour out at each paint, so a new palette shows at the next repaint.
 */
#include "tunewell/SettingsAlert.h"

#include "platform/HapticFeedback.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsKit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace tunewell {

namespace SettingsAlert {

void show(const QString& title, const QString& message, const QList<Action>& actions,
          std::function<void(Action)> completion) {
    QWidget* window = QApplication::activeWindow();
    if (!window) return;
    QMessageBox alert(window);
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(title);
    alert.setInformativeText(message);
    QList<QAbstractButton*> buttons;
    for (const Action action : actions) {
        QPushButton* button =
            action == Action::cancel ? alert.addButton(QMessageBox::Cancel) : alert.addButton(QMessageBox::Ok);
        buttons << button;
    }
    if (!buttons.isEmpty()) alert.setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    SettingsKit::runAlert(alert);
    // The lookup below falls back on the last action, which an empty list does not have.
    if (actions.isEmpty()) return;
    // The index is -1 when no listed button was clicked. With {ok, cancel} that picks the last
    // action, cancel, and the completion stays silent.
    const qsizetype chosen = buttons.indexOf(alert.clickedButton());
    // The first two buttons answer for themselves; anything else counts as the last action.
    const Action answer = chosen == 0 || chosen == 1 ? actions.at(chosen) : actions.last();
    if (answer != Action::cancel && completion) completion(answer);
}

} // namespace SettingsAlert

SettingsBlurView::SettingsBlurView(Material material, QWidget* parent)
    : QWidget(parent)
    , m_material(material) {}

QColor SettingsBlurView::materialColor(Material material, const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor ink = palette.color(QPalette::WindowText);
    // Thinner materials lean towards the base colour, thicker ones towards the text.
    switch (material) {
    case Material::ultraThin:
        // With a window grey of 240 and a base of 255 this gives 240 + 15 * 0.6 = 249; the thin
        // material's 0.3 gives 244.5.
        return mixColors(window, palette.color(QPalette::Base), 0.6);
    case Material::thin:
        return mixColors(window, palette.color(QPalette::Base), 0.3);
    case Material::regular:
        return window;
    case Material::thick:
        // The text colour is the opposite of the window's, so thicker materials darken a light
        // window and lighten a dark one.
        return mixColors(window, ink, 0.04);
    case Material::ultraThick:
        return mixColors(window, ink, 0.08);
    }
    return window;
}

void SettingsBlurView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), materialColor(m_material, palette()));
}

void performSettingsHaptic() {
    if (platform::HapticFeedback* haptics = SettingsKit::services().haptics)
        haptics->perform(platform::HapticPattern::generic);
}

} // namespace tunewell
