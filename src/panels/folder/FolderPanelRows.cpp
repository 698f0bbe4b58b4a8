/*
 * Draws and wires the parts of a folder panel: a painted row for one entry, a block of sort
 * options and a button that opens or closes something through a shared flag. The entry row is a
 * DockNode that keeps its inputs as one value; replacing them runs the layout and a repaint, and
 * pointer events feed the hover state that painting reads. The sort block and the button are
 * ordinary widgets. They report clicks through callbacks or the shared binding and leave the
 * decision about the new state to its owner.
 */
#include "panels/folder/FolderPanelRows.h"

#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "dock/icon/ClickOrDragGesture.h"
#include "dock/icon/DraggableURL.h"
#include "dock/icon/MemoizedDockItemIcon.h"
#include "kit/BooleanBinding.h"
#include "kit/DrawerActionRow.h"
#include "kit/DrawerSelectionCheckmark.h"
#include "kit/PanelSection.h"
#include "settings/store/OptionEnumeration.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

QString folderSortOrderDisplayName(FolderSortOrder order) {
    return OptionEnumeration<FolderSortOrder>::label(order);
}

// Has no default case, so compilers that check enum switches can point out a new order. Kind
// leaves the switch and shares the final return, which also gives any unlisted value a symbol.
QString folderSortOrderSymbolName(FolderSortOrder order) {
    switch (order) {
    case FolderSortOrder::dateModified:
        return QStringLiteral("calendar");
    case FolderSortOrder::name:
        return QStringLiteral("textformat.abc");
    case FolderSortOrder::size:
        return QStringLiteral("scalemass");
    case FolderSortOrder::kind:
        break;
    }
    return QStringLiteral("doc");
}

// Built the same way: none takes the final return, so a result exists for any value.
QString folderSortDirectionSymbolName(FolderSortDirection direction) {
    switch (direction) {
    case FolderSortDirection::ascending:
        return QStringLiteral("arrow.up");
    case FolderSortDirection::descending:
        return QStringLiteral("arrow.down");
    case FolderSortDirection::none:
        break;
    }
    return QStringLiteral("minus");
}

namespace {

// The base colour for title and chevron, chosen from the scheme in the inputs rather than from the
// application palette.
QColor ink(platform::ColorScheme scheme) {
    return scheme == platform::ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

// The base class is initialised before the members, so the id is read from the parameter before it
// is moved into m_inputs. Past that point the body uses the member.
FilePreviewRow::FilePreviewRow(platform::Platform& platform, Inputs inputs)
    : DockNode(inputs.item.id())
    , m_inputs(std::move(inputs)) {
    m_icon = &emplaceChild<MemoizedDockItemIcon>(
        platform, MemoizedDockItemIcon::Inputs{m_inputs.item, iconSide, m_inputs.iconMetrics, m_inputs.colorScheme});
    layout();
}

FilePreviewRow::~FilePreviewRow() = default;

// The inputs are stored first because the steps after it read them. The identifier is set again
// since the row may now stand for another item, and layout runs since the size or the drag URL may
// have changed. The hover state is kept.
void FilePreviewRow::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    setIdentifier(m_inputs.item.id());
    m_icon->setInputs({m_inputs.item, iconSide, m_inputs.iconMetrics, m_inputs.colorScheme});
    layout();
    update();
}

void FilePreviewRow::layout() {
    // Only the size comes from the inputs; the position set by the parent is kept. This has to
    // precede the drag sync below, which is given bounds().
    setFrame(QRectF(frame().topLeft(), QSizeF(m_inputs.width, m_inputs.height)));
    m_icon->setFrame(QRectF(m_inputs.spacing, (m_inputs.height - iconSide) / 2, iconSide, iconSide));
    // Run on every input change, so that m_drag is brought in line with the current URL, drag
    // handlers and size.
    ClickOrDragGesture::sync(m_drag, m_inputs.launchURL, m_inputs.onDragStarted, m_inputs.dragStarter, bounds());
}

// The gesture object interprets the event; this row supplies its drag object, whether the pointer
// is inside, the current hover state and the handlers, and returns the gesture's answer.
bool FilePreviewRow::pointerEvent(const DockPointerEvent& event) {
    return m_gesture.cellPointerEvent(
        event, m_drag.get(), contains(event.position), m_hovered,
        [this](bool hovered) {
            // The new state is stored and the repaint requested before the outside handler runs,
            // so the row is already up to date if that handler calls back into it.
            m_hovered = hovered;
            update();
            if (m_inputs.onHoverChanged) m_inputs.onHoverChanged(hovered);
        },
        m_inputs.onRightClick, m_inputs.onAction);
}

void FilePreviewRow::paint(QPainter& painter) const {
    // Paired with the restore at the end, so that the font, pen and render hint do not leak into
    // whatever is painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = ink(m_inputs.colorScheme);
    if (m_hovered) {
        QColor fill = QApplication::palette().color(QPalette::Highlight);
        fill.setAlphaF(0.25f);
        QPainterPath path;
        path.addRoundedRect(bounds(), 8, 8);
        painter.fillPath(path, fill);
    }
    QColor text = primary;
    // A custom colour replaces the ink for the title only; the chevron keeps a faded ink.
    if (m_inputs.textStyle.color)
        text = QColor::fromRgbF(float(m_inputs.textStyle.color->red), float(m_inputs.textStyle.color->green),
                                float(m_inputs.textStyle.color->blue));
    // The right limit for the title, moved left when a chevron takes space. With width 200 and
    // spacing 8 it is 192; for a folder the chevron covers 182 to 192 and the limit becomes 192 -
    // 18 = 174.
    double right = m_inputs.width - m_inputs.spacing;
    if (m_inputs.isFolder) {
        constexpr double chevron = 10;
        QColor tertiary = primary;
        tertiary.setAlphaF(0.35f);
        // Rendered for the device's pixel ratio so that it stays sharp on dense screens, with 1 as
        // the fallback when the painter has no device.
        const QImage mark =
            SymbolCatalog::render(QStringLiteral("chevron.right"), QSize(int(chevron), int(chevron)), tertiary,
                                  painter.device() ? painter.device()->devicePixelRatioF() : 1);
        if (!mark.isNull())
            painter.drawImage(QRectF(right - chevron, (m_inputs.height - chevron) / 2, chevron, chevron), mark);
        // The space is taken even if the symbol could not be rendered, so folder titles keep the
        // same width.
        right -= chevron + m_inputs.spacing;
    }
    QFont font = painter.font();
    // Rounded to whole pixels, so a scale of 1.2 gives 15.6 and then 16. The lower bound of 1
    // matters because Qt rejects a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(std::lround(13.0 * m_inputs.textStyle.scale))));
    painter.setFont(font);
    painter.setPen(text);
    const double left = m_inputs.spacing + iconSide + m_inputs.spacing;
    // In a very narrow row the limit can fall left of the title's start; the width is then 0
    // instead of negative.
    const QRectF titleRect(left, 0, std::max(0.0, right - left), m_inputs.height);
    // Names come from the file system: plain text, elided at the end.
    const QString title =
        QFontMetricsF(font).elidedText(m_inputs.item.displayName(), Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.restore();
}

// Builds the block for one fixed order and direction. Clicks just call the handlers; nothing
// connected here moves the checkmark or changes the button's symbol, so a new choice needs a newly
// built row.
FolderSortOptionsRow::FolderSortOptionsRow(FolderSortOrder sortOrder, FolderSortDirection sortDirection,
                                           std::function<void(FolderSortOrder)> onSelectOrder,
                                           std::function<void()> onCycleDirection, QWidget* parent)
    : QWidget(parent) {
    const PanelSpacingMetrics metrics = PanelSection::defaultSpacingMetrics();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(6, 0, 0, 2);
    heading->setSpacing(6);
    //: Sort options header
    auto* title = new QLabel(QCoreApplication::translate("Quayline", "Sort By").toUpper());
    QFont font = title->font();
    font = scaledFont(font, 0.85);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setForegroundRole(QPalette::PlaceholderText);
    heading->addWidget(title);
    heading->addSpacing(4);
    heading->addStretch(1);
    // Shown as active whenever a direction is set. The symbol, active state and tooltip all come
    // from the same direction value.
    m_directionButton =
        new WidgetIconButton(folderSortDirectionSymbolName(sortDirection), WidgetIconButton::Size::small,
                             sortDirection != FolderSortDirection::none, false, std::move(onCycleDirection));
    m_directionButton->setToolTip(folderSortDirectionTooltip(sortDirection));
    heading->addWidget(m_directionButton);
    column->addLayout(heading);

    // Without a direction no order is in effect, so m_checked stays empty. An empty optional
    // equals no order, and the loop below then adds no checkmark.
    if (sortDirection != FolderSortDirection::none) m_checked = sortOrder;
    for (FolderSortOrder order : OptionEnumeration<FolderSortOrder>::allCases()) {
        DrawerActionRow::Options options;
        if (m_checked == order) options.trailing = new DrawerSelectionCheckmark;
        // Each row gets its own copy of the handler and its order. The handler is therefore
        // copied, not moved, and it may be empty, hence the check before the call. m_rows follows
        // the order of allCases().
        auto* row = new DrawerActionRow(
            folderSortOrderDisplayName(order), folderSortOrderSymbolName(order), metrics,
            [onSelectOrder, order] {
                if (onSelectOrder) onSelectOrder(order);
            },
            options);
        m_rows.push_back(row);
        column->addWidget(row);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelSection(metrics, std::nullopt, false, false, std::nullopt, nullptr, content));
}

// The starting state is read from the binding here because its signal reports later changes only.
// The click handler passed to the base is empty; the connections below do that work.
FolderSortHamburger::FolderSortHamburger(BooleanBinding& isExpanded, QString iconName, QString tooltip, QWidget* parent)
    : WidgetIconButton(std::move(iconName), Size::medium, isExpanded.value(), false, {}, parent) {
    setToolTip(tooltip);
    // The binding is the context object, so Qt drops the connection when the binding is destroyed
    // and the captured reference is not used after that.
    connect(this, &QAbstractButton::clicked, &isExpanded, [&isExpanded] { isExpanded.setValue(!isExpanded.value()); });
    // A click does not set the button's look directly: it flips the binding, whose signal then
    // updates the button. A change made elsewhere through the same binding reaches it by the same
    // path.
    connect(&isExpanded, &BooleanBinding::valueChanged, this, &FolderSortHamburger::setActive);
}

} // namespace quayline
