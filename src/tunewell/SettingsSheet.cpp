#include "tunewell/SettingsSheet.h"

#include "core/StrandedWindowRecovery.h"
#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsKit.h"

#include "platform/FrontProcess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace tunewell {

namespace {

// The header's close button: an "xmark" in the glyph tint on a faint circle.
class SheetCloseButton : public QAbstractButton {
public:
    explicit SheetCloseButton(QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setFixedSize(SettingsSheet::closeSide, SettingsSheet::closeSide);
        setCursor(Qt::ArrowCursor);
        //: Sheet close button
        setAccessibleName(QObject::tr("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(primaryColor(palette(), isDarkAppearance(palette()) ? 0.045 : 0.025));
        painter.drawEllipse(QRectF(rect()));
        constexpr int glyph = 12;
        const QRect square((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph);
        painter.drawImage(square, quayline::SymbolCatalog::render(QStringLiteral("xmark"), square.size(),
                                                                  primaryColor(palette(), SettingsTint::glyph),
                                                                  devicePixelRatioF()));
    }
};

} // namespace

SettingsSheet::SettingsSheet(const std::optional<QString>& title, QWidget* content, QWidget* parent,
                             std::function<void()> onDismiss)
    // A dialog of its window's, which the manager keeps with it: without a frame of its own, so that it shows no
    // minimize or maximize (openbox offers both on any framed dialog, whatever the window asks) and no second title
    // beside its own header.
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_title(title)
    , m_content(content)
    , m_onDismiss(std::move(onDismiss)) {
    setWindowTitle(title.value_or(QString()));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(narrowest);
    setMaximumWidth(widest);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_title) {
        auto* header = new QHBoxLayout;
        header->setContentsMargins(20, 18, 20, 12);
        auto* heading = new QLabel(*m_title);
        heading->setObjectName(QStringLiteral("sheetTitle"));
        heading->setTextFormat(Qt::PlainText);
        QFont headline = heading->font();
        headline.setWeight(QFont::DemiBold);
        heading->setFont(headline);
        header->addWidget(heading);
        header->addStretch(1);
        m_close = new SheetCloseButton;
        connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
        header->addWidget(m_close);
        layout->addLayout(header);
    }
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, m_title ? 0 : 20, 20, 20);
    if (content) body->addWidget(content, 1);
    layout->addLayout(body, 1);
}

namespace {

// Moves a shown dialog by as much as its parent's window moves: a window manager may still be settling the window's
// place (its decorations, a placement of its own) when the dialog was placed over it.
class MovesWithParentWindow : public QObject {
public:
    MovesWithParentWindow(QDialog& dialog, QWidget& window)
        : QObject(&dialog)
        , m_dialog(dialog) {
        setObjectName(QStringLiteral("MovesWithParentWindow"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Move && m_dialog.isVisible()) {
            const auto* moved = static_cast<QMoveEvent*>(event);
            m_dialog.move(m_dialog.pos() + moved->pos() - moved->oldPos());
        }
        return false;
    }

private:
    QDialog& m_dialog;
};

} // namespace

void placeOverParentWindow(QDialog& dialog) {
    QWidget* parent = dialog.parentWidget();
    if (!parent || dialog.isVisible()) return;
    QWidget* over = parent->window();
    if (!dialog.findChild<QObject*>(QStringLiteral("MovesWithParentWindow"), Qt::FindDirectChildrenOnly)) {
        new MovesWithParentWindow(dialog, *over);
        quayline::StrandedWindowRecovery::comesBackByItself(dialog);
    }
    dialog.ensurePolished();
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    const QRect window = over->frameGeometry();
    QRect placed(QPoint(), dialog.frameGeometry().size());
    placed.moveCenter(window.center());
    if (const QScreen* screen = over->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
        placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
    }
    // An explicit place: the dialog maps with it, where QDialog's own adjustment leaves it to the window manager.
    dialog.move(placed.topLeft());
}

namespace {

// Gives the focus back to a shown modal dialog whenever its parent's window takes it: a window manager may focus
// the window it maps first, or honour an activation of that window asked for after the dialog mapped, and the
// blocked window then holds the keys the user types.
class KeepsFocusOverParentWindow : public QObject {
public:
    KeepsFocusOverParentWindow(QDialog& dialog, QWidget& window)
        : QObject(&dialog)
        , m_dialog(dialog) {
        setObjectName(QStringLiteral("KeepsFocusOverParentWindow"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && m_dialog.isVisible() && m_dialog.isModal()) activate(m_dialog);
        return false;
    }

    // A window manager may refuse an application's own activation request that it thinks steals the focus; the
    // front-process service asks as a pager does, which it obeys.
    static void activate(QDialog& dialog) {
        dialog.activateWindow();
        if (platform::FrontProcess* front = SettingsKit::services().frontProcess; front && dialog.windowHandle())
            front->activateWindow(uint32_t(dialog.windowHandle()->winId()));
    }

private:
    QDialog& m_dialog;
};

} // namespace

void SettingsSheet::setVisible(bool visible) {
    if (visible) placeOverParentWindow(*this);
    QDialog::setVisible(visible);
    if (!visible || !parentWidget()) return;
    if (!findChild<QObject*>(QStringLiteral("KeepsFocusOverParentWindow"), Qt::FindDirectChildrenOnly))
        new KeepsFocusOverParentWindow(*this, *parentWidget()->window());
    // A window manager that focuses a dialog only when its window is already active would leave the focus where
    // it was: the sheet asks for it a turn later, once Qt has mapped it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) KeepsFocusOverParentWindow::activate(*this);
    });
}

void SettingsSheet::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // No frame of the manager's: an edge of its own against the window under it.
    QPainter painter(this);
    painter.setPen(primaryColor(palette(), isDarkAppearance(palette()) ? 0.2 : 0.15));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SettingsSheet::done(int result) {
    QDialog::done(result);
    if (m_onDismiss) m_onDismiss();
}

SettingsSheetButton::SettingsSheetButton(const std::optional<QString>& title, const std::optional<QString>& systemImage,
                                         const std::optional<QString>& sheetTitle, ContentBuilder sheetContent,
                                         QWidget* parent)
    : QAbstractButton(parent)
    , m_sheetTitle(sheetTitle ? sheetTitle : title)
    , m_sheetContent(std::move(sheetContent)) {
    auto* face = new QWidget;
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (systemImage && quayline::SymbolCatalog::has(*systemImage)) {
        auto* symbol = new QLabel;
        const int side = fontMetrics().height() * 3 / 4;
        symbol->setPixmap(
            quayline::SymbolCatalog::icon(*systemImage, palette().color(QPalette::WindowText)).pixmap(side, side));
        row->addWidget(symbol);
    }
    if (title) {
        auto* caption = new QLabel(*title);
        caption->setTextFormat(Qt::PlainText);
        row->addWidget(caption);
        setText(*title);
    }
    build(settingsStyle(face));
}

SettingsSheetButton::SettingsSheetButton(const std::optional<QString>& sheetTitle, QWidget* label,
                                         ContentBuilder sheetContent, QWidget* parent)
    : QAbstractButton(parent)
    , m_sheetTitle(sheetTitle)
    , m_sheetContent(std::move(sheetContent)) {
    build(label);
}

void SettingsSheetButton::build(QWidget* label) {
    setAttribute(Qt::WA_Hover);
    m_face = label;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_face) {
        m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
        QSizePolicy kept = m_face->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        m_face->setSizePolicy(kept);
        layout->addWidget(m_face);
    }
    connect(this, &QAbstractButton::clicked, this, &SettingsSheetButton::present);
}

QSize SettingsSheetButton::sizeHint() const {
    return m_face ? m_face->sizeHint() : QSize(0, 0);
}

void SettingsSheetButton::present() {
    if (m_sheet) return;
    m_sheet = new SettingsSheet(m_sheetTitle, m_sheetContent ? m_sheetContent() : nullptr, window());
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Closed, the button is no longer presenting at once (the sheet itself goes on the next turn).
    connect(m_sheet, &QDialog::finished, this, [this] { m_sheet = nullptr; });
    m_sheet->open();
}

void SettingsSheetButton::paintEvent(QPaintEvent*) {
    if (m_dimmed.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(drawnOpacity());
    painter.drawPixmap(m_face->geometry().topLeft(), m_dimmed);
}

void SettingsSheetButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void SettingsSheetButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void SettingsSheetButton::setHovered(bool hovered) {
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    // Dimmed, the label shows as one picture of itself, so the opacity applies once over all its children.
    if (!m_face) return;
    m_dimmed = hovered ? m_face->grab() : QPixmap();
    m_face->setVisible(!hovered);
    update();
}

} // namespace tunewell
