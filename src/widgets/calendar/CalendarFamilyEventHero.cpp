/*
 * Builds the panel card for one event: colour bar, title, day and time, relative label, detail
 * lines and, when there is a meeting, the join and copy buttons. The card is put together in its
 * constructor from the event and the `now` given there, and nothing here rewords it later, so a
 * later moment takes a new card. The buttons reach the desktop through
 * CalendarFamilyShared::platform(), checked for null at each use. The bounded list stands apart
 * from the card: it stacks ready-made rows and makes them scroll above a given count.
 */
#include "widgets/calendar/CalendarFamilyEventHero.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "platform/FileViewer.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "widgets/calendar/CalendarFamilyShared.h"
#include "widgets/calendar/CalendarFamilyViews.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace quayline {

namespace {

// A symbol in one colour, centred in the widget.
class SymbolView : public QWidget {
public:
    SymbolView(QString name, QColor colour, double size, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_colour(std::move(colour))
        , m_size(size) {
        // Lets clicks and hovering pass to the widget beneath, as the symbol is decoration only.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setName(QString name) {
        m_name = std::move(name);
        update();
    }
    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // QRect::center() works in whole pixels and gives 7 for a width of 15; the added 0.5 moves
        // the box to the true middle at 7.5.
        const QRectF box(rect().center().x() - m_size / 2 + 0.5, rect().center().y() - m_size / 2 + 0.5, m_size,
                         m_size);
        PanelSymbol::paint(painter, m_name, box, m_colour);
    }

private:
    QString m_name;
    QColor m_colour;
    double m_size;
};

class ColorBarView : public QWidget {
public:
    ColorBarView(QColor colour, double width, double height, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_bar{std::move(colour), width} {
        // Rounded up, so a bar of fractional size is not cut at the widget's edge.
        setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_bar.paint(painter, rect());
    }

private:
    CalendarFamilyColorBar m_bar;
};

QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Event titles and places are free text. QLabel would otherwise guess the format and could
    // render a title containing tags as rich text instead of showing it as typed.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The join button: a rounded, filled control in the provider's colour, its icon and title in white.
class JoinButton : public QAbstractButton {
public:
    JoinButton(QString title, QString symbol, QColor tint, QWidget* parent = nullptr)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol))
        , m_tint(std::move(tint)) {
        setText(std::move(title));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        // The icon is as wide as the font is high. The 30 pixels added are the 6 pixel gap between
        // icon and title plus 12 on each side, so at this width the title is drawn in full.
        return {int(std::ceil(metrics.horizontalAdvance(text()) + metrics.height() + 30)), 30};
    }
    QColor tint() const { return m_tint; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_tint;
        if (isDown()) fill = fill.darker(115);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
        const QFontMetricsF metrics(font());
        const double icon = metrics.height();
        const double width = icon + 6 + metrics.horizontalAdvance(text());
        // Icon and title are centred as one group, but start no closer than 8 pixels to the left
        // edge. In a narrow button the group therefore stays at 8 and the title gives way.
        const double x = std::max(8.0, (this->width() - width) / 2);
        const double middle = height() / 2.0;
        PanelSymbol::paint(painter, m_symbol, QRectF(x, middle - icon / 2, icon, icon), Qt::white);
        painter.setPen(Qt::white);
        painter.setFont(font());
        // The 14 is the 6 pixel gap plus an 8 pixel right margin. With a width of 200, an icon of
        // 16 and x at 50, the title starts at 72 and may take 120, ending at 192. The clamp keeps
        // a very narrow button from giving a negative width.
        const QRectF textRect(x + icon + 6, 0, std::max(0.0, this->width() - x - icon - 14), height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
    }

private:
    QString m_symbol;
    QColor m_tint;
};

// The copy button: a bordered square with the link symbol, a checkmark once copied.
class CopyButton : public QAbstractButton {
public:
    explicit CopyButton(QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFixedSize(38, 30);
    }
    void setSymbol(QString symbol) {
        m_symbol = std::move(symbol);
        update();
    }
    const QString& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A faint tint of the text colour, so the button stands out on light and dark backgrounds
        // alike; pressing doubles its strength.
        QColor fill = widgetForeground(palette(), WidgetForeground::primary);
        fill.setAlphaF(isDown() ? 0.16 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
        // An 18 pixel square in the middle, which the inset of 2 on each side reduces to 14 for
        // the symbol.
        const QRectF box(width() / 2.0 - 9, height() / 2.0 - 9, 18, 18);
        PanelSymbol::paint(painter, m_symbol, box.adjusted(2, 2, -2, -2),
                           widgetForeground(palette(), WidgetForeground::primary));
    }

private:
    QString m_symbol = QStringLiteral("link");
};

} // namespace

// `count` decides between the plain and the scrolling form and is taken as given, not checked
// against the number of widgets in `content`. With a threshold of 5, five rows are shown in full
// and six scroll. The layout makes the rows children of the column, so they are deleted with the
// list.
CalendarFamilyBoundedList::CalendarFamilyBoundedList(int count, int scrollThreshold, double maxHeight,
                                                     QList<QWidget*> content, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::move(content)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (QWidget* row : m_rows)
        stack->addWidget(row);
    if (count <= scrollThreshold) {
        outer->addWidget(column);
        // m_scroll is not set in the plain form, so code that uses it has to allow for that.
        return;
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column follow the viewport's width, which matters because the horizontal bar is
    // hidden. Hiding the vertical bar as well does not stop the wheel from scrolling.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    // The scroll area takes ownership of the column. The column's layout has to exist before this
    // call, which is why the rows are stacked first.
    m_scroll->setWidget(column);
    m_scroll->setFixedHeight(int(std::round(maxHeight)));
    outer->addWidget(m_scroll);
}

CalendarFamilyJoinControls::CalendarFamilyJoinControls(MeetingLink meeting, std::function<void()> dismiss,
                                                       QWidget* parent)
    : QWidget(parent)
    , m_meeting(std::move(meeting))
    , m_dismiss(std::move(dismiss)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* join = new JoinButton(joinTitle(m_meeting.provider), meetingProviderSymbol(m_meeting.provider),
                                meetingProviderTint(m_meeting.provider), this);
    join->setFont(widgetFont(WidgetTextStyle::body, QFont::DemiBold));
    m_join = join;
    auto* copy = new CopyButton(this);
    //: Button that copies a meeting link
    copy->setToolTip(QCoreApplication::translate("CalendarFamily", "Copy Link"));
    // The button shows only a symbol, so a screen reader needs this name to announce it.
    copy->setAccessibleName(copy->toolTip());
    m_copy = copy;
    // The stretch gives the join button the spare width; the copy button keeps its fixed size.
    row->addWidget(m_join, 1);
    row->addWidget(m_copy);
    connect(m_join, &QAbstractButton::clicked, this, &CalendarFamilyJoinControls::join);
    connect(m_copy, &QAbstractButton::clicked, this, &CalendarFamilyJoinControls::copy);
}

CalendarFamilyJoinControls::~CalendarFamilyJoinControls() = default;

QString CalendarFamilyJoinControls::joinTitle(MeetingProvider provider) {
    return SafeLocalizedFormat::format("Join %@", meetingProviderDisplayName(provider));
}

// Dismisses even when there is no platform to open the link with. The callback may be empty, and
// it runs last, so no member is read after it returns.
void CalendarFamilyJoinControls::join() {
    if (platform::Platform* platform = CalendarFamilyShared::platform())
        platform->fileViewer().openWithDefaultApplication(m_meeting.url, {});
    if (m_dismiss) m_dismiss();
}

// Without a platform nothing is copied, and the checkmark does not appear either.
void CalendarFamilyJoinControls::copy() {
    platform::Platform* platform = CalendarFamilyShared::platform();
    if (!platform) return;
    // Writes the percent-encoded form, so a link with spaces or accented letters stays in one
    // piece where it is pasted.
    platform->pasteboard().writeText(QString::fromUtf8(m_meeting.url.toEncoded()));
    setCopied(true);
    // Each press resets on its own; the first to end clears the mark.
    platform->scheduler().scheduleAfter(std::chrono::milliseconds(qint64(copiedSeconds * 1000)),
                                        [this, alive = std::weak_ptr<int>(m_alive)] {
                                            // The scheduled call can come after the widget is
                                            // gone. The weak pointer expires together with
                                            // m_alive, so `this` is used only while the widget
                                            // still exists.
                                            if (!alive.expired()) setCopied(false);
                                        });
}

void CalendarFamilyJoinControls::setCopied(bool copied) {
    m_copied = copied;
    // The cast relies on the constructor having put a CopyButton into m_copy; another kind of
    // button there would make it undefined behaviour.
    static_cast<CopyButton*>(m_copy)->setSymbol(copied ? QStringLiteral("checkmark") : QStringLiteral("link"));
}

CalendarFamilyEventHero::CalendarFamilyEventHero(CalendarFamilyEvent event, QDateTime now,
                                                 std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_event(std::move(event))
    , m_now(std::move(now)) {
    const QPalette& colours = palette();
    auto* card = new QVBoxLayout(this);
    card->setContentsMargins(0, 2, 0, 2);
    card->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new ColorBarView(m_event.color, 4, 44, this), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_title = textLabel(m_event.displayTitle(), widgetFont(WidgetTextStyle::headline, QFont::DemiBold),
                        widgetForeground(colours, WidgetForeground::primary), this);
    m_title->setWordWrap(true);
    // At most two lines.
    m_title->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(m_title->font()).lineSpacing())));
    lines->addWidget(m_title);
    lines->addWidget(textLabel(dayAndTimeText(), widgetFont(WidgetTextStyle::subheadline),
                               widgetForeground(colours, WidgetForeground::secondary), this));
    // Accent colour and wording are both taken from m_now, so the "Now" text and its highlight go
    // together.
    m_relative = textLabel(
        m_event.relativeLabel(m_now), widgetFont(WidgetTextStyle::caption, QFont::DemiBold),
        isRunning() ? calendarFamilyAccentColor() : widgetForeground(colours, WidgetForeground::secondary), this);
    lines->addWidget(m_relative);
    top->addLayout(lines, 1);
    card->addLayout(top);

    const QList<Detail> rows = details();
    // With no details the column is left out entirely, as an empty one would still add the card's
    // spacing.
    if (!rows.isEmpty()) {
        auto* detailColumn = new QVBoxLayout;
        // The indent of 14 is the bar's width of 4 plus the spacing of 10 above, so the details
        // line up with the title.
        detailColumn->setContentsMargins(14, 0, 0, 0);
        detailColumn->setSpacing(4);
        const QFont font = widgetFont(WidgetTextStyle::caption);
        for (const Detail& detail : rows) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            auto* symbol = new SymbolView(detail.symbol, widgetForeground(colours, WidgetForeground::tertiary),
                                          QFontMetricsF(font).height() - 2, this);
            // The same width for each symbol, so the texts beside them start at the same place.
            symbol->setFixedWidth(14);
            line->addWidget(symbol);
            line->addWidget(textLabel(detail.text, font, widgetForeground(colours, WidgetForeground::secondary), this),
                            1);
            detailColumn->addLayout(line);
        }
        card->addLayout(detailColumn);
    }
    // `dismiss` is handed on only here; a card without a meeting has no button that could call it.
    if (m_event.meeting) {
        m_controls = new CalendarFamilyJoinControls(*m_event.meeting, std::move(dismiss), this);
        card->addSpacing(2);
        card->addWidget(m_controls);
    }
}

QString CalendarFamilyEventHero::dayAndTimeText() const {
    const QString day = relativeDayLabel(m_event.start, m_now, false);
    // The range of an all-day event would only read "All day", so the day stands alone.
    if (m_event.isAllDay) return day;
    return SafeLocalizedFormat::format("%@, %@", day, m_event.timeRangeLabel());
}

// Uses the same bounds as CalendarFamilyEvent::relativeLabel, start inclusive and end exclusive,
// and must keep to them or the colour would no longer match the text. All-day events count as
// running too, unlike in CalendarEventRow::isInProgress.
bool CalendarFamilyEventHero::isRunning() const {
    return m_event.start <= m_now && m_event.end > m_now;
}

QList<CalendarFamilyEventHero::Detail> CalendarFamilyEventHero::details() const {
    QList<Detail> rows;
    // The symbol depends on whether the event has a meeting, not on the text: a web address shown
    // as the provider's name gets the video symbol.
    if (const std::optional<QString> place = m_event.displayLocation())
        rows.append({m_event.meeting ? QStringLiteral("video") : QStringLiteral("mappin.and.ellipse"), *place});
    // A count of 0 gives no line. One person has a format of its own, since the text differs
    // between singular and plural.
    if (m_event.attendeeCount >= 1)
        rows.append({QStringLiteral("person.2"),
                     SafeLocalizedFormat::format(m_event.attendeeCount == 1 ? "%lld person" : "%lld people",
                                                 qint64(m_event.attendeeCount))});
    if (!m_event.calendarTitle.isEmpty()) rows.append({QStringLiteral("calendar"), m_event.calendarTitle});
    return rows;
}

} // namespace quayline
