#include "panels/switcher/WindowSwitcherSearchPanel.h"

#include "core/DebugLogger.h"
#include "core/SafeLocalizedFormat.h"
#include "kit/DockBackgroundView.h"
#include "kit/PanelKeyboardRequest.h"
#include "kit/PanelSearchTextField.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Displays.h"
#include "platform/KeyTap.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace quayline {

namespace {

// A magnifying glass and the field on a rounded plate of the regular material.
class WindowSwitcherSearchFieldChrome : public QWidget {
public:
    WindowSwitcherSearchFieldChrome(PanelSearchTextField* textField, QWidget* parent)
        : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(8);
        row->addWidget(new WidgetSymbolView(QStringLiteral("magnifyingglass"), WidgetTextStyle::subheadline,
                                            WidgetForeground::secondary, this),
                       0, Qt::AlignVCenter);
        textField->setParent(this);
        row->addWidget(textField, 1, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(plate,
                         DockBackgroundView::materialColor(DockBackgroundMaterial::regular, colorSchemeOf(palette())));
    }
};

} // namespace

WindowSwitcherSearchPanel::WindowSwitcherSearchPanel(platform::Platform& platform, TextChangeAction onTextChange,
                                                     KeyAction onKey)
    : FloatingNSWindow(platform, QRectF(0, 0, width, height), nullptr, Role::panel,
                       platform::OverlayLayer::switcherSearchRank)
    , m_platform(platform)
    , m_overlayLayer(&platform.overlayLayer())
    , m_searchField(new PanelSearchTextField(QString()))
    , m_onKey(std::move(onKey)) {
    m_searchField->onTextChange = std::move(onTextChange);
    // The focus comes with the keyboard, never from a click or the window's activation alone.
    m_searchField->setFocusPolicy(Qt::NoFocus);
    // A menu of Qt's would take the keyboard and, on closing, ungrab it for the whole client: the session's too.
    m_searchField->setContextMenuPolicy(Qt::NoContextMenu);
    updateSearchPlaceholder();
    setContentView(new WindowSwitcherSearchFieldChrome(m_searchField, this));
}

WindowSwitcherSearchPanel::~WindowSwitcherSearchPanel() {
    resignSearchFocus();
    if (m_overlayLayer) m_overlayLayer->releasePanelWindow(platform::WindowId(winId()));
}

void WindowSwitcherSearchPanel::updateSearchPlaceholder() {
    const QString key =
        platform::KeyTap::keyDisplayText(SettingsStore::read(SettingsKeys::windowSwitcherSearchTriggerKey()));
    //: Placeholder of the window switcher's search field; the argument names the key that starts a search
    m_searchField->setPlaceholderText(SafeLocalizedFormat::format("Press %@ to search windows", key));
}

bool WindowSwitcherSearchPanel::isFieldBeingEdited() const {
    return m_isKeyWindow && focusWidget() == m_searchField;
}

void WindowSwitcherSearchPanel::syncSearchFieldText(const QString& text) {
    if (isFieldBeingEdited()) return;
    if (m_searchField->text() != text) m_searchField->setText(text);
}

QPointF WindowSwitcherSearchPanel::searchPanelOrigin(const QRectF& s, const std::optional<QRectF>& visibleFrame) {
    // Bottom-left origin: y grows upwards.
    const double minY = s.y(), maxY = s.y() + s.height(), minX = s.x(), maxX = s.x() + s.width();
    double x = s.center().x() - width / 2;
    if (!visibleFrame) return {x, maxY + gap};
    const QRectF& v = *visibleFrame;
    const double vMinX = v.x(), vMaxX = v.x() + v.width(), vMinY = v.y(), vMaxY = v.y() + v.height();
    double y = 0;
    if (vMaxY - maxY >= height + gap) {
        y = maxY + gap;
    } else if (minY - vMinY >= height + gap) {
        y = minY - height - gap;
    } else if (vMaxX - maxX >= width + gap) {
        x = maxX + gap;
        y = maxY - height;
    } else if (minX - vMinX >= width + gap) {
        x = minX - width - gap;
        y = maxY - height;
    } else {
        y = maxY - height - gap;
    }
    if (x < vMinX)
        x = vMinX + screenMargin;
    else if (x + width > vMaxX)
        x = vMaxX - width - screenMargin;
    if (y < vMinY)
        y = vMinY + screenMargin;
    else if (y + height > vMaxY)
        y = vMaxY - height - screenMargin;
    return {x, y};
}

void WindowSwitcherSearchPanel::positionSearchPanel(FloatingNSWindow* switcherPanel) {
    if (!switcherPanel || !switcherPanel->isOrderedFront()) return;
    const QRectF s = switcherPanel->frame();
    if (s.width() <= 0 || s.height() <= 0) {
        // On the screen but not laid out yet: again on the next turn, unless either window went or this one hid.
        const int generation = m_showGeneration;
        QPointer<WindowSwitcherSearchPanel> self(this);
        QPointer<FloatingNSWindow> panel(switcherPanel);
        QMetaObject::invokeMethod(
            this,
            [self, panel, generation] {
                if (self && panel && self->m_showGeneration == generation) self->positionSearchPanel(panel);
            },
            Qt::QueuedConnection);
        return;
    }
    const QList<platform::DisplayInfo> displays = m_platform.displays().displays();
    std::optional<QRectF> visible;
    for (const platform::DisplayInfo& display : displays)
        if (display.frame.contains(s.center())) visible = display.visibleFrame;
    if (!visible)
        if (const auto main = m_platform.displays().mainDisplay()) visible = main->visibleFrame;
    setFrame(QRectF(searchPanelOrigin(s, visible), QSizeF(width, height)), false);
    orderFrontRegardless();
}

bool WindowSwitcherSearchPanel::takeKeyboard() {
    if (!isOnScreen()) return false;
    const platform::WindowId id(winId());
    if (!m_platform.keyTap().setKeyboardSessionWindow(id)) {
        DebugLogger::log(QStringLiteral("[Switcher] search keyboard unavailable"));
        return false;
    }
    // The desktop's focus stays with the application in front: should the grab go (the watchdog), keys go back
    // there, not to us. Qt alone counts the panel active, for the field's text cursor.
    m_isKeyWindow = true;
    QApplication::setActiveWindow(this);
    m_searchField->setFocus(Qt::OtherFocusReason);
    // Qt hands the grab's keys to the window the desktop last focused, which may be another of ours. The same
    // filter gives the switcher the field's own keys first: the field gets keys only while this is installed.
    qApp->installEventFilter(this);
    return true;
}

void WindowSwitcherSearchPanel::resignSearchFocus() {
    if (focusWidget() == m_searchField) m_searchField->clearFocus();
    if (!std::exchange(m_isKeyWindow, false)) return;
    qApp->removeEventFilter(this);
    if (QApplication::activeWindow() == this) QApplication::setActiveWindow(nullptr);
    const platform::WindowId id(winId());
    if (m_platform.keyTap().keyboardSessionWindow() == id) m_platform.keyTap().setKeyboardSessionWindow(std::nullopt);
}

void WindowSwitcherSearchPanel::hideAndClear() {
    ++m_showGeneration;
    resignSearchFocus();
    orderOut();
    m_searchField->setText(QString());
}

bool WindowSwitcherSearchPanel::event(QEvent* event) {
    if (event->type() == PanelKeyboardRequest::type()) {
        event->setAccepted(m_isKeyWindow || takeKeyboard());
        return true;
    }
    return FloatingNSWindow::event(event);
}

bool WindowSwitcherSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (m_isKeyWindow && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() != this) {
            const std::unique_ptr<QEvent> copy(event->clone());
            QCoreApplication::sendEvent(m_searchField, copy.get());
            return true;
        }
    }
    if (watched == m_searchField && event->type() == QEvent::KeyPress && m_onKey &&
        m_onKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return FloatingNSWindow::eventFilter(watched, event);
}

} // namespace quayline
