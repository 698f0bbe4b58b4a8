/*
 * Creates its child widgets once in the constructor; setInputs then refills them, stores the
 * preview and asks for a repaint. The icon belongs to no child: paintEvent draws it into iconRect,
 * which follows the place the layout gave to an empty slot widget. With the text stack alone that
 * slot is never created, so code that uses it checks for null first.
 */
#include "panels/previews/WindowSwitcherAppHeader.h"

#include "dock/icon/DockItemIcon.h"
#include "kit/WidgetTextStyle.h"
#include "panels/previews/LastFocusedInlineText.h"
#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/ProcessStatsInlineText.h"
#include "widgets/framework/MarqueeText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

WindowSwitcherAppHeader::WindowSwitcherAppHeader(Arrangement arrangement, std::optional<double> iconSize,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_arrangement(arrangement)
    , m_givenIconSize(iconSize) {
    // The layout's size hint fixes the height, while the width may follow the card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(int(iconSpacing));
    if (arrangement == Arrangement::wholeHeader) {
        // Only keeps the icon's room; the header paints the icon into it.
        m_iconSlot = new QWidget(this);
        m_iconSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_iconSlot, 0, Qt::AlignVCenter);
    }
    auto* text = new QVBoxLayout();
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(int(textLineSpacing));
    auto* nameRow = new QHBoxLayout();
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(int(nameRowSpacing));
    m_name = new QLabel(this);
    // Markup characters in an app's name show literally instead of being read as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(widgetFont(WidgetTextStyle::subheadline, QFont::DemiBold));
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The stretch hands spare width to the name, which pushes the figures and the time to the far
    // end.
    nameRow->addWidget(m_name, 1);
    // The switcher samples no figures: the statistics keep their empty place.
    m_stats = new ProcessStatsInlineText(this);
    nameRow->addWidget(m_stats);
    m_lastFocused = new LastFocusedInlineText({}, this);
    nameRow->addWidget(m_lastFocused);
    text->addLayout(nameRow);
    m_title = new MarqueeText(this);
    m_title->setFont(widgetFont(WidgetTextStyle::caption));
    m_title->setStartDelay(titleStartDelay);
    m_titleOpacity = new QGraphicsOpacityEffect(m_title);
    m_titleOpacity->setOpacity(1);
    m_title->setGraphicsEffect(m_titleOpacity);
    text->addWidget(m_title, 0, Qt::AlignLeft);
    m_row->addLayout(text, 1);
    // The search covers children at every depth but only those that exist by now, so it has to
    // stay after the last one is created. Mouse events then reach the header instead of its
    // labels.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WindowSwitcherAppHeader::setInputs(const WindowPreview& preview, const std::optional<QString>& displayTitle,
                                        const PreviewConfiguration& configuration, bool highlighted) {
    m_preview = preview;
    // Worked out anew for each input, since without a given size it depends on both the preview
    // and the settings.
    m_iconSize = m_givenIconSize.value_or(PreviewCardRules::headerIconSize(preview, configuration));
    m_name->setText(preview.appName.isEmpty()
                        //: Fallback Alt-Tab app header name
                        ? QCoreApplication::translate("Quayline", "Application")
                        : preview.appName);
    m_stats->setTextEnabled(configuration.showsProcessStats);
    m_lastFocused->setTextEnabled(configuration.showsLastFocusedTime);
    m_lastFocused->setLastInteractionTime(preview.lastInteractionTime);
    const bool titleLine = PreviewCardRules::headerHasTitleLine(preview, configuration);
    // A title line without a display title stays in the layout as an empty line.
    m_title->setText(titleLine ? displayTitle.value_or(QString()) : QString());
    m_title->setVisible(titleLine);
    applyTitleColour();
    // Fading the line instead of hiding it keeps its room, so the header does not change height
    // when the highlight moves.
    m_titleOpacity->setOpacity(PreviewCardRules::headerTitleLineShown(preview, configuration, highlighted) ? 1 : 0);
    if (m_iconSlot) {
        // Rounded up because widgets have whole sizes: an icon of 22.5 gets a slot of 23, and
        // iconRect centres it with 0.25 to spare on each side.
        const int side = int(std::ceil(m_iconSize));
        m_iconSlot->setFixedSize(side, side);
        m_iconSlot->setVisible(preview.appIconPresentation.has_value());
    }
    // Holds without a slot as well, so the text stack alone is still at least as tall as the icon.
    setMinimumHeight(int(std::ceil(m_iconSize)));
    updateGeometry();
    // The children repaint themselves, but the icon is the header's own painting and needs this
    // call.
    update();
}

double WindowSwitcherAppHeader::iconSize() const {
    return m_iconSize;
}

QRectF WindowSwitcherAppHeader::iconRect() const {
    if (!m_iconSlot || !m_preview.appIconPresentation) return {};
    // Converted to floating point before taking the centre, as the centre of an integer rectangle
    // is rounded to whole pixels.
    const QRectF slot = m_iconSlot->geometry();
    return QRectF(slot.center().x() - m_iconSize / 2, slot.center().y() - m_iconSize / 2, m_iconSize, m_iconSize);
}

QString WindowSwitcherAppHeader::appName() const {
    return m_name->text();
}

bool WindowSwitcherAppHeader::hasTitleLine() const {
    // Reads the title's own flag. isVisible() would also be false while a parent is not yet shown.
    return !m_title->isHidden();
}

QString WindowSwitcherAppHeader::titleLine() const {
    return hasTitleLine() ? m_title->text() : QString();
}

double WindowSwitcherAppHeader::titleLineOpacity() const {
    return m_titleOpacity->opacity();
}

void WindowSwitcherAppHeader::applyTitleColour() {
    // The colour is derived from the header's palette and set explicitly on the title, so it would
    // not follow a theme change by itself; changeEvent therefore calls this again.
    QPalette secondary = palette();
    secondary.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
    m_title->setPalette(secondary);
}

void WindowSwitcherAppHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) applyTitleColour();
}

void WindowSwitcherAppHeader::paintEvent(QPaintEvent*) {
    // Children paint above their parent, and the icon stays visible because the slot on top of it
    // draws nothing.
    if (!m_iconSlot || !m_preview.appIconPresentation) return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    DockItemIcon::paint(painter, iconRect(), *m_preview.appIconPresentation,
                        DockItemIcon::CustomIconRenderMode::dockSlot, colorSchemeOf(palette()));
}

} // namespace quayline
