/*
 * Edits an ordered list of actions in the settings store through a compact button and a popover of
 * rows grouped by category. A click on a row reads the stored list, derives the next one, writes
 * it and calls refresh, which sets the button's summary, the counter and the rows' states from the
 * store again. m_shown records whether the popover is open; meanwhile the button's ancestors are
 * watched so that the popover follows it. The popover can also close by itself, so its Hide event
 * leads to the same cleanup as closing it from code.
 */
#include "settingswindow/PreviewActionPickerMenu.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "kit/PreviewActionTrafficLightGlyph.h"
#include "model/WindowAction.h"
#include "settingswindow/PopoverPlacement.h"
#include "settingswindow/pages/SettingsScrollTargetModifier.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsViewMarks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {
namespace {

// Qt uses the comment to tell equal source texts apart, so it is part of the lookup: rewording it
// here can lose the translation.
QString catalogText(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

bool contains(const std::vector<PreviewAction>& list, PreviewAction action) {
    return std::find(list.begin(), list.end(), action) != list.end();
}

// Follows the palette of the widget being painted, so the glyph suits the background it stands on.
platform::ColorScheme schemeOf(const QWidget& view) {
    return tunewell::isDarkAppearance(view.palette()) ? platform::ColorScheme::dark : platform::ColorScheme::light;
}

} // namespace

// The compact button: symbol, label, summary and chevron on a rounded, outlined fill.
class PreviewActionPickerMenu::MenuButton : public QAbstractButton {
public:
    explicit MenuButton(QWidget* parent)
        : QAbstractButton(parent) {
        setText(catalogText("Choose Actions", "Preview action dropdown button label"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    // The width depends on the summary, so the layout has to ask for the size again. The repaint
    // is needed as well: opening changes the outline and chevron at the same width.
    void setState(const QString& summary, bool open) {
        m_summary = summary;
        m_open = open;
        updateGeometry();
        update();
    }
    QString summary() const { return m_summary; }
    QSize sizeHint() const override {
        const QFontMetrics label(font());
        const QFontMetrics small(smallFont());
        // The terms follow paintEvent from left to right: margin, symbol, gap, label, gap,
        // summary, gap, chevron, margin. The fixed parts add up to 64, so a label of 90 and a
        // summary of 20 give 174. A change in one place must be made in the other, or the chevron
        // no longer fits.
        const int width = 10 + 14 + 6 + label.horizontalAdvance(text()) + 8 + small.horizontalAdvance(m_summary) +
                          6 + 10 + 10;
        return {width, std::max(label.height(), 14) + 12};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a unit inwards puts the outline, 1 wide, fully inside the widget.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(m_open ? tunewell::accentColor(palette(), 0.38) : tunewell::primaryColor(palette(), 0.18),
                            1));
        painter.setBrush(tunewell::primaryColor(palette(), 0.12));
        painter.drawRoundedRect(bounds, 8, 8);
        const QColor primary = tunewell::primaryColor(palette());
        double x = 10;
        const int middle = height() / 2;
        SymbolCatalog::icon(QStringLiteral("slider.horizontal.3"), primary).paint(&painter, int(x), middle - 7, 14, 14);
        x += 14 + 6;
        painter.setPen(primary);
        painter.setFont(font());
        const int labelWidth = fontMetrics().horizontalAdvance(text());
        // Text is clipped to its rectangle; the extra unit leaves room for the last letter when
        // its width was rounded.
        painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x += labelWidth + 8;
        painter.setFont(smallFont());
        painter.setPen(tunewell::primaryColor(palette(), tunewell::SettingsTint::secondary));
        const int summaryWidth = QFontMetrics(smallFont()).horizontalAdvance(m_summary);
        painter.drawText(QRectF(x, 0, summaryWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_summary);
        x += summaryWidth + 6;
        SymbolCatalog::icon(QLatin1String(m_open ? "chevron.up" : "chevron.down"), primary)
            .paint(&painter, int(x), middle - 5, 10, 10);
    }

private:
    // Measuring and painting both take the font from here, which keeps the computed width true to
    // the drawn text.
    QFont smallFont() const { return tunewell::settingsFont(font(), 11, QFont::DemiBold); }

    QString m_summary;
    bool m_open = false;
};

// One action of the popover: state symbol, glyph, title and state word; the whole row takes the click.
class PreviewActionPickerMenu::ActionRow : public QAbstractButton {
public:
    ActionRow(PreviewAction action, QWidget* parent)
        : QAbstractButton(parent)
        , m_action(action) {
        setText(WindowAction(action).title());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    PreviewAction action() const { return m_action; }
    RowState state() const { return m_state; }
    // At the limit the glyph loses its colour whatever the setting says. m_monochrome itself stays
    // untouched, so the colour can return as soon as the state changes.
    bool glyphMonochrome() const { return m_state == RowState::atLimit || m_monochrome; }
    void setState(RowState state, bool monochrome) {
        // Refresh visits each row after a change; this spares a repaint of those that stay the
        // same.
        if (state == m_state && monochrome == m_monochrome) return;
        m_state = state;
        m_monochrome = monochrome;
        // A disabled button emits no click, so a row at the limit cannot reach choose. Rows that
        // are on stay clickable, which is the way to free a place.
        setEnabled(state != RowState::atLimit);
        update();
    }
    QSize sizeHint() const override { return {320, std::max(fontMetrics().height(), 20) + 10}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity applies to everything painted after it, so symbol, glyph and texts dim
        // together.
        if (m_state == RowState::atLimit) painter.setOpacity(0.45);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = m_state == RowState::enabled;
        painter.setPen(on ? QPen(tunewell::accentColor(palette(), 0.24), 1) : QPen(Qt::NoPen));
        painter.setBrush(on ? tunewell::accentColor(palette(), 0.12) : tunewell::primaryColor(palette(), 0.001));
        painter.drawRoundedRect(bounds, 7, 7);
        const int middle = height() / 2;
        double x = 8;
        const QColor mark = on ? tunewell::accentColor(palette())
                               : tunewell::primaryColor(palette(), m_state == RowState::atLimit ? 0.56 : 0.68);
        SymbolCatalog::icon(QLatin1String(on ? "checkmark.circle.fill" : "plus.circle"), mark)
            .paint(&painter, int(x), middle - 7, 14, 14);
        x += 14 + 8;
        // Designated initialisers must keep the order in which the struct declares its fields.
        PreviewActionTrafficLightGlyph glyph{.colorScheme = schemeOf(*this),
                                             .action = m_action,
                                             .useMonochrome = glyphMonochrome(),
                                             .scale = 0.92,
                                             .size = 18};
        // The glyph gets a column 20 wide and is given the middle of it.
        glyph.paint(painter, QPointF(x + 10, middle));
        x += 20 + 8;
        QString word;
        QColor wordColour;
        if (on) {
            word = catalogText("On", "Selected state label for preview action menu item");
            wordColour = tunewell::primaryColor(palette(), tunewell::SettingsTint::secondary);
        } else if (m_state == RowState::atLimit) {
            word = catalogText("Max", "Disabled state label when preview action limit is reached");
            wordColour = tunewell::primaryColor(palette(), 0.68);
        }
        // Includes a gap of 10 before the word. In a row 300 wide, x is 58 here; a word of 20
        // takes 30, and the title keeps 300 - 58 - 30 - 8 = 204. An available row has no word, so
        // its title gets 234.
        const int wordWidth = word.isEmpty() ? 0 : fontMetrics().horizontalAdvance(word) + 10;
        painter.setPen(tunewell::primaryColor(palette()));
        painter.drawText(QRectF(x, 0, width() - x - wordWidth - 8, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, int(width() - x - wordWidth - 8)));
        if (!word.isEmpty()) {
            painter.setPen(wordColour);
            // Right alignment puts the spare 10 on the left, between the title and the word.
            painter.drawText(QRectF(width() - wordWidth - 8, 0, wordWidth, height()), Qt::AlignVCenter | Qt::AlignRight,
                             word);
        }
    }

private:
    PreviewAction m_action;
    RowState m_state = RowState::available;
    bool m_monochrome = false;
};

PreviewActionPickerMenu::PreviewActionPickerMenu(const SettingsKey<std::vector<PreviewAction>>& order,
                                                 bool searchable, QWidget* parent)
    : QWidget(parent)
    , m_order(order)
    , m_searchable(searchable) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    m_button = new MenuButton(this);
    line->addWidget(m_button);
    // The click negates m_shown, so the flag must also be right after the popover has closed by
    // itself; eventFilter sees to that.
    connect(m_button, &QAbstractButton::clicked, this, [this] { setPickerShown(!m_shown); });
    buildPopover();
    // A search hit on one of the rows opens the popover and brings the row into its list.
    new SettingsScrollTargetModifier(this, [this](const std::optional<QString>& target) { showTarget(target); });
    // Has to come after buildPopover, since it writes to the counter and the rows made there.
    refresh();
}

void PreviewActionPickerMenu::buildPopover() {
    // As a child of this widget the frame is deleted with it, yet the Popup flag makes it a window
    // of its own that Qt closes on a press outside.
    m_popover = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    m_popover->setFrameShape(QFrame::StyledPanel);
    // A click on the button that closes the popover only closes it.
    m_popover->setAttribute(Qt::WA_NoMouseReplay);
    // Lets eventFilter notice a closing that did not go through setPickerShown.
    m_popover->installEventFilter(this);
    auto* content = new QVBoxLayout(m_popover);
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = new QLabel(catalogText("Window Controls", "Preview action picker popover title"));
    heading->setFont(tunewell::settingsFont(heading->font(), 13, QFont::DemiBold));
    titles->addWidget(heading);
    titles->addWidget(new tunewell::SettingsTintedLabel(
        catalogText("Actions appear in the order you enable them.", "Preview action picker order hint"),
        tunewell::SettingsTint::secondary));
    header->addLayout(titles, 1);
    m_counter = new QLabel;
    m_counter->setContentsMargins(8, 2, 8, 2);
    header->addWidget(m_counter, 0, Qt::AlignTop);
    content->addLayout(header);

    m_list = new QScrollArea;
    m_list->setFixedSize(350, 330);
    // The contents take the width of the viewport, so the rows stretch across the list.
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(2);
    // Rows are made once, in the order of the categories, and never move. The order in which
    // actions were enabled lives only in the stored list.
    for (const PreviewActionCategory category : WindowAction::allCategories()) {
        auto* groupTitle =
            new tunewell::SettingsTintedLabel(WindowAction::title(category), tunewell::SettingsTint::secondary);
        groupTitle->setFont(tunewell::settingsFont(groupTitle->font(), 11, QFont::DemiBold));
        groupTitle->setContentsMargins(4, 8, 0, 2);
        column->addWidget(groupTitle);
        for (const PreviewAction action : WindowAction::actions(category)) {
            auto* row = new ActionRow(action, groups);
            // The same flag guards showTarget, so only a picker whose rows carry search
            // identifiers answers a search.
            if (m_searchable) {
                const QString id = WindowAction(action).settingsSearchId();
                tunewell::settingsSearchTarget(row, id);
                tunewell::settingsNewBadge(row, id);
            }
            connect(row, &QAbstractButton::clicked, this, [this, action] { choose(action); });
            column->addWidget(row);
            m_rows.push_back(row);
        }
    }
    // Takes up spare height that would otherwise spread the rows apart.
    column->addStretch(1);
    m_list->setWidget(groups);
    content->addWidget(m_list);
}

std::vector<PreviewAction> PreviewActionPickerMenu::effective() const {
    // The stored list can hold more than what is shown; buttonActions reduces it. Summary, counter
    // and row states are based on this result, not on the raw list.
    return WindowAction::buttonActions(SettingsStore::read(m_order));
}

QString PreviewActionPickerMenu::summaryText(std::size_t count) {
    // An empty choice reads as a word instead of a zero. With a maximum of 5, three actions give
    // "3/5".
    if (count == 0) return catalogText("None", "No preview actions selected");
    return SafeLocalizedFormat::format("%lld/%lld", qint64(count), qint64(WindowAction::maximumButtonCount));
}

// No value means the action was refused because the list is full. An empty list is a valid result:
// it is what remains when the last action is turned off.
std::optional<std::vector<PreviewAction>> PreviewActionPickerMenu::toggled(const std::vector<PreviewAction>& stored,
                                                                           PreviewAction action) {
    std::vector<PreviewAction> shown = WindowAction::buttonActions(stored);
    if (contains(shown, action)) {
        // Every copy goes, and the entries beyond the first five stay where they were.
        std::vector<PreviewAction> kept = stored;
        // If five are shown of a stored A B C D E F, turning B off stores A C D E F, and F can
        // move up into the shown ones.
        std::erase(kept, action);
        return kept;
    }
    if (shown.size() >= WindowAction::maximumButtonCount) return std::nullopt;
    // Adding builds on the shown list, not the stored one, so entries that buttonActions left out
    // are dropped with the next write. The new action goes last, which makes the order of enabling
    // the order of display.
    shown.push_back(action);
    return shown;
}

void PreviewActionPickerMenu::choose(PreviewAction action) {
    const std::vector<PreviewAction> stored = SettingsStore::read(m_order);
    // Has to be worked out from the list as it was before the write; afterwards the action's
    // former state is gone.
    const bool wasOn = contains(WindowAction::buttonActions(stored), action);
    const std::optional<std::vector<PreviewAction>> next = toggled(stored, action);
    // Refused at the limit: nothing is written and no notice appears.
    if (!next) return;
    SettingsStore::write(m_order, *next);
    // Comes before the notice, so the row already shows its new state when the alert opens.
    refresh();
    if (wasOn) return;
    // Reached only when the action was turned on; turning one off never raises a notice.
    if (const std::optional<WindowAction::Alert> notice = WindowAction(action).enablementAlert()) {
        QMessageBox alert(QMessageBox::Information, QString(), notice->title, QMessageBox::Ok, window());
        alert.setInformativeText(notice->message);
        tunewell::SettingsKit::runAlert(alert);
    }
}

void PreviewActionPickerMenu::setMonochromeButtons(bool monochrome) {
    if (monochrome == m_monochrome) return;
    m_monochrome = monochrome;
    refresh();
}

void PreviewActionPickerMenu::refresh() {
    const std::vector<PreviewAction> shown = effective();
    const QString summary = summaryText(shown.size());
    m_button->setState(summary, m_shown);
    m_counter->setText(summary);
    const bool full = shown.size() >= WindowAction::maximumButtonCount;
    const QColor counter = counterColor();
    // HexArgb keeps the alpha of both colours in the style sheet; the default form of name() would
    // drop it and make the pale background solid.
    m_counter->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; }")
                                 .arg(counter.name(QColor::HexArgb),
                                      tunewell::primaryColor(palette(), 0.12).name(QColor::HexArgb)));
    for (ActionRow* row : m_rows) {
        // Membership is tested before the limit. With all places taken, the chosen rows remain
        // enabled and can be turned off, and only the others become atLimit; once a place is free
        // those return to available.
        const RowState state = contains(shown, row->action()) ? RowState::enabled
                               : full                          ? RowState::atLimit
                                                               : RowState::available;
        row->setState(state, m_monochrome);
    }
}

QColor PreviewActionPickerMenu::counterColor() const {
    // The counter takes the accent colour as soon as no further action fits.
    return effective().size() >= WindowAction::maximumButtonCount
               ? tunewell::accentColor(palette())
               : tunewell::primaryColor(palette(), tunewell::SettingsTint::secondary);
}

void PreviewActionPickerMenu::setPickerShown(bool shown) {
    // A search hit while the popover is open ends here, without placing it again.
    if (shown == m_shown) return;
    // Set before hide(), whose Hide event passes through eventFilter: the flag is already false
    // there, so the branch for a popover closing by itself does not run too.
    m_shown = shown;
    if (shown) {
        // The order matters: the refresh picks up a list changed in the store meanwhile, its texts
        // affect the size, and the placement needs the final size.
        refresh();
        m_popover->adjustSize();
        placePopover();
        // Anchored to the button: a page scrolling under it (a search hit lands) carries the popover along.
        for (QWidget* around = m_button->parentWidget(); around; around = around->parentWidget())
            around->installEventFilter(this);
        m_popover->show();
    } else {
        m_popover->hide();
        for (QWidget* around = m_button->parentWidget(); around; around = around->parentWidget())
            around->removeEventFilter(this);
    }
    // On closing, this is what turns the chevron back; the summary is handed over unchanged.
    m_button->setState(summary(), m_shown);
}

void PreviewActionPickerMenu::placePopover() {
    m_popover->move(popoverPlaceAbove(*m_button, m_popover->size()));
}

bool PreviewActionPickerMenu::eventFilter(QObject* watched, QEvent* event) {
    // Dismissed by a click elsewhere or Escape.
    if (watched == m_popover && event->type() == QEvent::Hide && m_shown) {
        // Qt has already hidden the popover here, so only the flag, the chevron and the filters
        // are left to bring in line.
        m_shown = false;
        m_button->setState(summary(), false);
        for (QWidget* around = m_button->parentWidget(); around; around = around->parentWidget())
            around->removeEventFilter(this);
    } else if (watched != m_popover && m_shown && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // A move or resize of an ancestor can shift the button on screen without any event on the
        // button itself, so the position is computed anew.
        placePopover();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewActionPickerMenu::showTarget(const std::optional<QString>& target) {
    // Without a target there is nothing to reveal, and the rows of a picker that is not searchable
    // have no identifiers attached.
    if (!target || !m_searchable) return;
    for (ActionRow* row : m_rows)
        if (WindowAction(row->action()).settingsSearchId() == *target) {
            // Opening first gets the list laid out, so that the scroll works with the row's real
            // position. The 8 is the vertical margin kept around the row.
            setPickerShown(true);
            m_list->ensureWidgetVisible(row, 0, 8);
            return;
        }
}

QAbstractButton* PreviewActionPickerMenu::row(PreviewAction action) const {
    for (ActionRow* row : m_rows)
        if (row->action() == action) return row;
    // Null when no category listed the action, so no row was made for it.
    return nullptr;
}

PreviewActionPickerMenu::RowState PreviewActionPickerMenu::rowState(PreviewAction action) const {
    for (ActionRow* row : m_rows)
        if (row->action() == action) return row->state();
    // An action without a row is reported as available too; row() tells the two cases apart.
    return RowState::available;
}

bool PreviewActionPickerMenu::rowGlyphMonochrome(PreviewAction action) const {
    for (ActionRow* row : m_rows)
        if (row->action() == action) return row->glyphMonochrome();
    return false;
}

QAbstractButton* PreviewActionPickerMenu::button() const {
    return m_button;
}

QString PreviewActionPickerMenu::summary() const {
    // The button holds the only copy of this text, so the opening and closing code can pass it
    // back to setState and change just the chevron.
    return m_button->summary();
}

} // namespace quayline
