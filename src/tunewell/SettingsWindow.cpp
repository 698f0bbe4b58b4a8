#include "tunewell/SettingsWindow.h"

#include "core/StrandedWindowRecovery.h"
#include "platform/FrontProcess.h"
#include "platform/Geometry.h"
#include "tunewell/SettingsKit.h"

#include <QCloseEvent>
#include <QEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace tunewell {

namespace {

// Where the desktop lets windows go: out of the docks' bands too.
QRectF topLeftVisibleFrame(const platform::DisplayInfo& screen) {
    const platform::Displays* displays = SettingsKit::services().displays;
    const std::optional<platform::DisplayInfo> main = displays ? displays->mainDisplay() : std::nullopt;
    return platform::toTopLeftOrigin(displays ? displays->windowFrame(screen) : screen.visibleFrame,
                                     main ? main->frame.height() : screen.frame.height());
}

} // namespace

SettingsWindow::SettingsWindow(const QString& title, bool resizable, ViewBuilder viewBuilder, QSize defaultSize,
                               QSize enforcedMinSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_viewBuilder(std::move(viewBuilder))
    , m_defaultSize(defaultSize)
    , m_enforcedMinSize(enforcedMinSize)
    , m_resizable(resizable) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (resizable) setMinimumSize(enforcedMinSize);
    // Ctrl+W and Ctrl+Alt+W close; Ctrl+Shift+W does not.
    for (const QKeySequence& chord : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W)})
        connect(new QShortcut(chord, this), &QShortcut::activated, this, &SettingsWindow::closeByUser);
    quayline::StrandedWindowRecovery::comesBackByItself(*this);
    if (platform::Displays* displays = SettingsKit::services().displays) {
        quayline::StrandedWindowRecovery::whenMonitorsGoOrMove(*displays, *this, [this] { comeBackIfStranded(); });
        connect(displays, &platform::Displays::frameExtentsChanged, this, [this](quint32 window) {
            if (m_awaitingFrame && internalWinId() && window == quint32(internalWinId())) showOnceFramed();
        });
    }
}

SettingsWindow::~SettingsWindow() {
    delete m_content;
}

QSize SettingsWindow::clampedSize(QSize proposed, QSize minimum) {
    return proposed.expandedTo(minimum);
}

void SettingsWindow::installContent(const std::optional<platform::DisplayInfo>& screen, std::optional<QSize> size) {
    m_area = screen ? topLeftVisibleFrame(*screen) : placementArea();
    m_contentSize = size.value_or(m_defaultSize);

    releaseContent();
    m_content = m_viewBuilder ? m_viewBuilder() : nullptr;
    if (m_content) layout()->addWidget(m_content);

    if (m_resizable) {
        resize(m_contentSize);
    } else {
        setFixedSize(m_contentSize);
    }
    place();
    if (m_awaitingFrame) return;
    if (!isVisible()) {
        // The window manager activates it once it has mapped it (see eventFilter).
        m_awaitingMap = true;
        winId();
        windowHandle()->installEventFilter(this);
        ++m_opening;
        if (platform::FrontProcess* front = SettingsKit::services().frontProcess) {
            endFocusWatch();
            m_focusWatched = uint32_t(winId());
            front->watchFocus(m_focusWatched);
        }
        // Where the manager tells the frame it will add before it maps the window, the window maps placed with it:
        // a manager may keep a window's frame on its monitor by moving it, not by taking the size it was placed for.
        platform::Displays* displays = SettingsKit::services().displays;
        if (displays && displays->requestFrameExtents(quint32(winId()))) {
            m_awaitingFrame = true;
            // A manager that never answers: mapped all the same, and placed again once mapped.
            QTimer::singleShot(std::chrono::milliseconds(400), this, [this] {
                if (m_awaitingFrame) showOnceFramed();
            });
            return;
        }
        show();
    } else {
        bringToFront();
    }
}

void SettingsWindow::showOnceFramed() {
    m_awaitingFrame = false;
    // Closed meanwhile.
    if (!m_content) return;
    place();
    show();
}

QMargins SettingsWindow::frameMargins() const {
    if (const platform::Displays* displays = SettingsKit::services().displays; displays && internalWinId())
        if (const std::optional<QMargins> told = displays->frameExtents(quint32(internalWinId()))) return *told;
    return windowHandle() && isVisible() ? windowHandle()->frameMargins() : QMargins();
}

bool SettingsWindow::showsOnADisplay() const {
    const platform::Displays* displays = SettingsKit::services().displays;
    if (!isVisible() || !displays) return false;
    const QList<QRect> frames = quayline::StrandedWindowRecovery::displayFrames(*displays);
    return std::any_of(frames.cbegin(), frames.cend(),
                       [frame = frameGeometry()](const QRect& display) { return display.intersects(frame); });
}

void SettingsWindow::placeOn(const platform::DisplayInfo& screen) {
    m_area = topLeftVisibleFrame(screen);
    // The size it has now, the user's or the one the last display gave it, shrunk only where this one is smaller.
    m_contentSize = size();
    place();
}

void SettingsWindow::comeBackIfStranded() {
    const platform::Displays* displays = SettingsKit::services().displays;
    if (!displays || !isVisible() || !m_content) return;
    const QList<QRect> frames = quayline::StrandedWindowRecovery::displayFrames(*displays);
    if (quayline::StrandedWindowRecovery::liesOnADisplay(frameGeometry(), frames)) return;
    if (quayline::StrandedWindowRecovery::mayBeDragged(frameGeometry(), SettingsKit::services().input)) {
        if (!std::exchange(m_strandRecheckPending, true))
            QTimer::singleShot(quayline::StrandedWindowRecovery::dragRecheck, this, [this] {
                m_strandRecheckPending = false;
                comeBackIfStranded();
            });
        return;
    }
    const QList<platform::DisplayInfo> all = displays->displays();
    const qsizetype nearest = quayline::StrandedWindowRecovery::nearestArea(frameGeometry(), frames);
    if (nearest >= 0 && nearest < all.size()) placeOn(all[nearest]);
}

void SettingsWindow::releaseContent() {
    if (!m_content) return;
    QWidget* content = m_content;
    m_content = nullptr;
    layout()->removeWidget(content);
    content->hide();
    // Later: the close may come from inside the content (a button of a page).
    content->setParent(nullptr);
    content->deleteLater();
}

void SettingsWindow::bringToFront() {
    raise();
    if (platform::FrontProcess* front = SettingsKit::services().frontProcess) {
        front->activateWindow(uint32_t(winId()));
    } else {
        activateWindow();
    }
}

void SettingsWindow::closeByUser() {
    m_closingByUser = true;
    close();
    m_closingByUser = false;
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted()) return;
    // The window manager's close comes from the window system; quitting closes the window from inside.
    const bool byUser = m_closingByUser || event->spontaneous();
    // Hidden first, so the content sees itself leave the screen before it goes.
    hide();
    endFocusWatch();
    if (byUser) Q_EMIT closedByUser();
    releaseContent();
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_awaitingMap && windowHandle()->isExposed()) {
        m_awaitingMap = false;
        // The decorations are known now: centre the whole frame, not only the content. A size that changed since
        // the placement is the user's (or the window manager's) and is kept where it is.
        if (frameMargins() != m_placedWithFrame && size() == m_placedSize) place();
        comeForwardOnceMapped();
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsWindow::comeForwardOnceMapped() {
    platform::FrontProcess* front = SettingsKit::services().frontProcess;
    if (!front || !m_focusWatched) {
        bringToFront();
        return;
    }
    // A manager that focuses the windows it maps has made it active already, and a busy program may see its map
    // only after the user has gone on to another window: as the window server tells it, not as the focus events
    // handled so far do, a window that had the focus since it was opened is not brought forward again.
    front->whenFocusKnown(m_focusWatched, [self = QPointer(this), opening = m_opening](bool hadFocus) {
        if (!self || self->m_opening != opening || !self->isVisible()) return;
        self->endFocusWatch();
        if (!hadFocus) self->bringToFront();
    });
}

void SettingsWindow::endFocusWatch() {
    if (!m_focusWatched) return;
    if (platform::FrontProcess* front = SettingsKit::services().frontProcess) front->endFocusWatch(m_focusWatched);
    m_focusWatched = 0;
}

void SettingsWindow::place() {
    const QMargins frame = frameMargins();
    m_placedWithFrame = frame;
    // The whole frame inside the visible frame: a smaller monitor gets a smaller window (never below the minimum).
    QSize content = m_contentSize;
    if (!m_area.isEmpty()) {
        const QSize room(int(std::floor(m_area.width())) - frame.left() - frame.right(),
                         int(std::floor(m_area.height())) - frame.top() - frame.bottom());
        content = content.boundedTo(room).expandedTo(m_resizable ? m_enforcedMinSize : QSize());
    }
    m_placedSize = content;
    if (content != size()) {
        if (m_resizable)
            resize(content);
        else
            setFixedSize(content);
    }
    const double outerWidth = content.width() + frame.left() + frame.right();
    const double outerHeight = content.height() + frame.top() + frame.bottom();
    // Centred, then pushed in from the right and bottom edges, and last from the left and top ones.
    const double left = std::max(
        m_area.left(), std::min(m_area.center().x() - outerWidth * 0.5, m_area.left() + m_area.width() - outerWidth));
    const double top = std::max(
        m_area.top(), std::min(m_area.center().y() - outerHeight * 0.5, m_area.top() + m_area.height() - outerHeight));
    setGeometry(QRect(QPoint(int(std::lround(left + frame.left())), int(std::lround(top + frame.top()))), size()));
}

QRectF SettingsWindow::placementArea() const {
    const platform::Displays* displays = SettingsKit::services().displays;
    if (!displays) return {};
    const QList<platform::DisplayInfo> all = displays->displays();
    for (const platform::DisplayInfo& screen : all)
        if (topLeftVisibleFrame(screen).contains(geometry().center())) return topLeftVisibleFrame(screen);
    if (const auto main = displays->mainDisplay()) return topLeftVisibleFrame(*main);
    return {};
}

SettingsWindowManager::SettingsWindowManager(const QString& title, bool resizable,
                                             SettingsWindow::ViewBuilder contentBuilder, QSize windowSize,
                                             QSize minWindowSize, QObject* parent)
    : QObject(parent)
    , m_contentBuilder(std::move(contentBuilder))
    , m_windowSize(windowSize)
    , m_minWindowSize(minWindowSize)
    , m_resizable(resizable)
    , m_title(title) {}

SettingsWindowManager::~SettingsWindowManager() = default;

void SettingsWindowManager::show() {
    const platform::Displays* displays = SettingsKit::services().displays;
    std::optional<platform::DisplayInfo> screen = displays ? displays->displayUnderPointer() : std::nullopt;
    if (!screen && displays) screen = displays->mainDisplay();
    // No screen to open on.
    if (!screen) return;
    if (m_window) {
        if (!m_window->content()) {
            m_window->installContent(screen, m_windowSize);
        } else if (!m_window->isOpening()) {
            // Off every display (one went while it was open, or the manager put it there): where the user looks. One
            // the user parked partly off a display stays where it is.
            if (m_window->isVisible() && !m_window->showsOnADisplay()) m_window->placeOn(*screen);
            m_window->bringToFront();
        }
        // Still opening: it comes in front where it was placed once mapped.
        return;
    }
    m_window = std::make_unique<SettingsWindow>(m_title, m_resizable, m_contentBuilder, m_windowSize, m_minWindowSize);
    m_window->installContent(screen, m_windowSize);
}

void SettingsWindowManager::close() {
    if (m_window) m_window->closeByUser();
}

bool SettingsWindowManager::isVisible() const {
    return m_window && m_window->isVisible();
}

} // namespace tunewell
