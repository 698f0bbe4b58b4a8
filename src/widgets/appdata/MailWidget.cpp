/*
 * Shows Mail's unread state in a dock tile and in a panel, both fed by
 * MailReader::readMailSnapshot but each keeping its own snapshot. For the tile,
 * MailWidget::dockView makes a MailLiveView whose ticks call refresh; a changed snapshot requests
 * a repaint, and paint hands it to a short-lived MailDockView that works out the layout from
 * snapshot, style and size. The panel reads on its first show and swaps its content through
 * setSnapshot and rebuild. Both readings answer through callbacks that may outlive the object that
 * asked, so these hold it in a QPointer. An empty snapshot means no reading has arrived yet, which
 * is drawn differently from a failed one.
 */
#include "widgets/appdata/MailWidget.h"

#include "core/PermissionNames.h"
#include "core/SafeLocalizedFormat.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/appdata/AppDataText.h"
#include "widgets/appdata/UtilityViews.h"
#include "widgets/framework/WidgetAppIcon.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTickModifier.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// The "MailWidget" context is part of the lookup key: with another context the translations would
// not be found and the English source text would show instead.
QString mailText(const char* text) {
    return QCoreApplication::translate("MailWidget", text);
}

const QString mailId = QLatin1String(MailReader::mailBundleIdentifier);

// Takes the time from the platform's clock when there is one, so relative dates follow the same
// clock as the rest of the platform layer, and from the system otherwise.
QDateTime mailNow() {
    platform::Platform* platform = UtilityAppReading::platform();
    return platform ? platform->clock().wallNow() : QDateTime::currentDateTime();
}

// A small circle in the accent, before a message's sender.
class MailUnreadDot : public QWidget {
public:
    MailUnreadDot() {
        setFixedSize(6, 6);
        // The dot sits inside a clickable row; letting mouse events through means a click on it
        // still reaches the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The accent is looked up at each paint, so a changed palette takes effect at the next
        // repaint without any stored colour to refresh.
        painter.setBrush(dockAccentColor(palette()));
        painter.drawEllipse(QRectF(rect()));
    }
};

// Mail's icon at its own size, for the panel's header.
class MailIconView : public QWidget {
public:
    MailIconView() {
        setFixedSize(28, 28);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        WidgetAppIcon{mailId, UtilityAppReading::platform()}.paint(painter, QRectF(rect()));
    }
};

} // namespace

QString MailWidget::name() const {
    //: Widget name
    return mailText("Mail");
}

QStringList MailWidget::keywords() const {
    //: Widget search keyword
    return {mailText("email"), mailText("unread"), mailText("inbox")};
}

std::vector<WidgetOptionDescriptor> MailWidget::optionDescriptors() const {
    //: Mail widget style
    const QString unread = mailText("Unread Count");
    //: Mail widget style
    const QString latest = mailText("Latest Message");
    //: Mail widget option
    const QString title = mailText("Show");
    //: Mail widget option footnote
    const QString footnote = mailText(
        "Mail is read only while it's open. The first time, macOS asks to allow Quayline Pro to control Mail.");
    // The key "style" and the value "latest" are matched literally in MailLiveView::showsLatest,
    // so they must change together. The titles are only for display and may be translated freely.
    // "unread" is the default choice.
    return {WidgetOptionDescriptor{
        QStringLiteral("style"), title,
        WidgetOptionDescriptor::Choice{{{QStringLiteral("unread"), unread}, {QStringLiteral("latest"), latest}},
                                       QStringLiteral("unread")},
        footnote, {}}};
}

std::unique_ptr<BuiltInWidgetFace> MailWidget::dockView(const BuiltInWidgetContext& context) const {
    BuiltInWidgetContext withOptions = context;
    // A context that arrives without descriptors gets the widget's own, filled into a copy because
    // the context is const. Descriptors that are already there are kept.
    if (withOptions.options.descriptors.empty()) withOptions.options.descriptors = optionDescriptors();
    return std::make_unique<MailLiveView>(withOptions);
}

BuiltInWidgetTap MailWidget::tap(const BuiltInWidgetContext&) const {
    // Without Mail installed the tile has nothing to open, so a tap is reported as doing nothing.
    if (!UtilityAppReading::isInstalled(mailId)) return BuiltInWidgetTap::none();
    return BuiltInWidgetTap::openApp(mailId);
}

QWidget* MailWidget::panelView(const BuiltInWidgetContext&, std::function<void()> dismiss) const {
    // No sample is passed, so the panel reads Mail itself once it is shown.
    return new MailPanel(std::nullopt, std::move(dismiss));
}

// Chooses the arrangement from the slot's shape. With a short side of 64, a horizontal slot 90
// long is an icon (90 is at most 96), and one 160 long is wide. A vertical slot 64 by 160 is tall,
// since 160 is more than 1.2 * 64 = 76.8. A slot whose length along the dock is its short side is
// an icon too.
MailDockView::Face MailDockView::face() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    if (along <= 1.5 * s) return Face::icon;
    return h <= 1.2 * w ? Face::wide : Face::tall;
}

// The icon's side is a share of the slot's short side, smaller where text needs the room. At
// height 64, a wide slot of 200 passes 2.5 * 64 = 160 and gets 0.72 * 64 = 46.08, while one of 150
// gets 0.62 * 64 = 39.68.
double MailDockView::iconSide() const {
    const double s = std::min(layout.size.width(), layout.size.height());
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    switch (face()) {
    case Face::icon:
        return 0.84 * s;
    case Face::tall:
        return 0.72 * s;
    case Face::wide:
        return along > 2.5 * s ? 0.72 * s : 0.62 * s;
    }
    return 0;
}

double MailDockView::iconOpacity() const {
    // The || binds tighter than the ?:, so the icon is at full strength both before the first
    // reading and after a good one. Only a reading with another status dims it.
    return !snapshot || snapshot->status == UtilityAppReadStatus::ok ? 1.0 : 0.5;
}

bool MailDockView::showsBadge() const {
    return snapshot && snapshot->status == UtilityAppReadStatus::ok && snapshot->unread > 0;
}

// Not a measured width but the size the fonts scale from. A wide slot of 200 by 64 uses the full
// 64; one of 150 by 64, or a tall slot 64 wide, uses 0.8 * 64 = 51.2.
double MailDockView::textWidth() const {
    const double s = std::min(layout.size.width(), layout.size.height());
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    return face() == Face::wide && along > 2.5 * s ? s : 0.8 * s;
}

// Only a tall slot under 60 across counts as narrow; statusText then picks its short wordings.
bool MailDockView::isNarrow() const {
    return face() == Face::tall && std::min(layout.size.width(), layout.size.height()) < 60;
}

// The order of the checks decides what wins. A status other than ok hides messages and count, even
// if the snapshot carries some. In the latest style a message is shown whatever the unread number
// is; with no message to show, that style falls back to the count, or to the status text when
// nothing is unread.
MailDockView::Column MailDockView::column() const {
    if (!snapshot) return Column::nothing;
    if (snapshot->status != UtilityAppReadStatus::ok) return Column::status;
    if (showsLatest && !snapshot->messages.isEmpty()) return Column::latest;
    if (snapshot->unread < 1) return Column::status;
    return Column::count;
}

// Gives a text exactly when column() is Column::status. That check also guarantees a snapshot,
// because column() returns Column::nothing without one, so the dereference below needs no check of
// its own.
std::optional<QString> MailDockView::statusText() const {
    if (column() != Column::status) return std::nullopt;
    const bool narrow = isNarrow();
    switch (snapshot->status) {
    case UtilityAppReadStatus::notRunning:
        //: Mail widget state when Mail is not running, short form for a narrow vertical slot
        if (narrow) return mailText("Mail closed");
        //: Mail widget state when Mail is not running
        return mailText("Mail isn't open");
    case UtilityAppReadStatus::notAuthorized:
        //: Mail widget automation denied state, short form for a narrow vertical slot
        if (narrow) return mailText("No access");
        //: Mail widget automation denied state
        return mailText("Allow access in Automation settings");
    case UtilityAppReadStatus::failed:
        //: Mail widget error state
        return mailText("Can't read Mail");
    // Reached only with nothing unread, since column() sends a positive count elsewhere.
    case UtilityAppReadStatus::ok:
        //: Mail widget inbox zero, short form for a narrow vertical slot
        if (narrow) return mailText("All read");
        //: Mail widget inbox zero
        return mailText("No unread mail");
    }
    return std::nullopt;
}

// Lines allowed for the subject, by face and room. A wide slot gets 2 when it is at least 60 high
// or longer than 2.5 times its height, otherwise 1. A tall slot 48 by 130 gets 3, as 130 is more
// than 120; at 48 by 100 it gets 0 and the subject is dropped, while 64 by 100 gets 2.
int MailDockView::subjectLines() const {
    const double s = std::min(layout.size.width(), layout.size.height());
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    if (face() == Face::wide) return s >= 60 || along > 2.5 * s ? 2 : 1;
    if (face() == Face::tall) return along > 2.5 * s ? 3 : s >= 60 ? 2 : 0;
    return 0;
}

// The date needs both length and height: 200 by 64 shows it, 200 by 48 does not, although 200 is
// more than 2.5 * 48 = 120.
bool MailDockView::showsDate() const {
    const double s = std::min(layout.size.width(), layout.size.height());
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    return face() == Face::wide && along > 2.5 * s && s >= 60;
}

// Works in two passes: first it collects the text lines with their fonts, then it measures them to
// place the block and the icon. The icon comes last but for the badge, which lies over its corner.
void MailDockView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    const double side = iconSide();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The text column's lines: text, font, lines, level.
    struct Line {
        QString text;
        QFont font;
        int lines;
        WidgetForeground level;
    };
    QList<Line> lines;
    const double t = textWidth();
    const QFont base = scaledFont(WidgetTextStyle::caption2, t);
    // One arm of the ?: is a temporary, so the result is a copy; binding it to a const reference
    // keeps that copy alive to the end of the method.
    const QString& latestSender = snapshot && !snapshot->messages.isEmpty()
                                      ? snapshot->messages.first().sender
                                      : QString();
    // The icon face has no room for text, so it takes the empty column whatever the snapshot says.
    switch (face() == Face::icon ? Column::nothing : column()) {
    case Column::nothing:
        break;
    case Column::status: {
        QFont font = base;
        font.setWeight(QFont::Medium);
        // Dereferencing is sound here because statusText() tests the same column() that led to
        // this case.
        lines.append({*statusText(), font, 3, WidgetForeground::secondary});
        break;
    }
    case Column::latest: {
        const MailMessage& newest = snapshot->messages.first();
        // A tall slot is short of width, so the sender may wrap to two lines there and gets one
        // line elsewhere.
        lines.append({MailReader::senderDisplayName(newest.sender),
                      scaledFont(WidgetTextStyle::caption, t, QFont::DemiBold), face() == Face::tall ? 2 : 1,
                      WidgetForeground::primary});
        if (subjectLines() > 0) lines.append({newest.subject, base, subjectLines(), WidgetForeground::secondary});
        if (showsDate()) lines.append({utilityRelativeDate(newest.date, mailNow()), base, 1, WidgetForeground::tertiary});
        break;
    }
    case Column::count: {
        // The locale formats the number, so 1234 appears as "1,234" in an English one.
        const QString number = QLocale().toString(snapshot->unread);
        QFont numberFont = scaledFont(WidgetTextStyle::title2, face() == Face::tall ? 0.8 * s : t, QFont::Bold);
        //: Mail widget unread label
        const QString label = mailText("Unread");
        // Tall slots stack number and label as two lines in different sizes; wide ones join them
        // into one line, as in "3 Unread".
        if (face() == Face::tall) {
            lines.append({number, numberFont, 1, WidgetForeground::primary});
            lines.append({label, base, 1, WidgetForeground::secondary});
        } else {
            lines.append({number + QStringLiteral(" ") + label, numberFont, 1, WidgetForeground::primary});
        }
        // Only a slot longer than 2.5 times its short side has room left for the newest sender
        // below the count.
        if (along > 2.5 * s && !snapshot->messages.isEmpty()) {
            QFont senderFont = base;
            senderFont.setWeight(QFont::Medium);
            lines.append({MailReader::senderDisplayName(latestSender), senderFont, 1, WidgetForeground::primary});
        }
        break;
    }
    }

    QRectF iconRect;
    // With no text the icon is centred in any face, as happens in a wide or tall slot before the
    // first reading.
    if (face() == Face::icon || lines.isEmpty()) {
        iconRect = QRectF((w - side) / 2, (h - side) / 2, side, side);
    } else if (face() == Face::wide) {
        // From here on distances are shares of the short side. At 200 by 64 the icon starts at
        // 5.12 and is 46.08 wide, and the text begins 14.08 after it, at 65.28.
        const double pad = 0.08 * s;
        iconRect = QRectF(pad, (h - side) / 2, side, side);
        const double left = iconRect.right() + 0.22 * s;
        // The width is kept at 1 or more, so a slot too short for icon and gap still gives a valid
        // rectangle.
        const QRectF area(left, pad, std::max(1.0, w - left - pad), h - 2 * pad);
        // The height reserves the full number of lines each entry may take, plus 1 between
        // entries. The drawing loop then moves down by what drawFittedText returns, so the block
        // is centred for its largest size, not for the text it ends up with.
        double height = 0;
        for (const Line& line : lines)
            height += QFontMetricsF(line.font).lineSpacing() * line.lines + 1;
        // When the text is taller than the area, the offset is held at 0, so the block starts at
        // the top edge and the first lines are kept.
        double top = area.top() + std::max(0.0, (area.height() - height) / 2);
        for (const Line& line : lines)
            top += 1 + drawFittedText(painter, line.text, line.font, QRectF(area.left(), top, area.width(), h - top),
                                      line.lines, line.level, Qt::AlignLeft | Qt::AlignTop, palette);
    } else {
        const double pad = 0.05 * s;
        // Here icon, gap and text are centred together as one block, so the icon's height and the
        // 0.08 * s gap count towards the total, and the same gap is added again below the icon.
        double height = side + 0.08 * s;
        for (const Line& line : lines)
            height += QFontMetricsF(line.font).lineSpacing() * line.lines + 1;
        double top = std::max(0.0, (h - height) / 2);
        iconRect = QRectF((w - side) / 2, top, side, side);
        top += side + 0.08 * s;
        for (const Line& line : lines)
            top += 1 + drawFittedText(painter, line.text, line.font, QRectF(pad, top, w - 2 * pad, h - top),
                                      line.lines, line.level, Qt::AlignHCenter | Qt::AlignTop, palette);
    }
    painter.save();
    // The opacity multiplies what the caller has set instead of replacing it, and the inner save
    // and restore keep the dimming off the badge.
    painter.setOpacity(painter.opacity() * iconOpacity());
    WidgetAppIcon{mailId, UtilityAppReading::platform()}.paint(painter, iconRect);
    painter.restore();
    // The badge is anchored to the icon's top right corner and pushed outwards by shares of the
    // icon's side: with a side of 46.08, about 4.6 to the right and 2.8 up.
    if (showsBadge())
        UtilityCountBadge{snapshot->unread, s, QColor(255, 59, 48)}.paint(
            painter, iconRect.topRight() + QPointF(0.1 * side, -0.06 * side));
    painter.restore();
}

MailLiveView::MailLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context) {
    // The ticks need both a clock and a scheduler. Without them the view does no reading of its
    // own, and the snapshot stays empty until someone calls refresh.
    if (context.services.clock && context.services.scheduler)
        new WidgetTickModifier(
            refreshInterval, [this](std::function<void()> done) { refresh(std::move(done)); }, visibility(),
            *context.services.clock, *context.services.scheduler, this);
}

bool MailLiveView::showsLatest() const {
    // A missing option counts as the unread style, so the tile works without a stored choice.
    const std::optional<WidgetOptionValue> style = m_context.options.value(QStringLiteral("style"));
    return style && style->stringValue() == QStringLiteral("latest");
}

// done is called after every reading, also when the snapshot is unchanged or the view is gone, so
// whoever waits for it is not left hanging.
void MailLiveView::refresh(std::function<void()> done) {
    const QPointer<MailLiveView> self(this);
    MailReader::readMailSnapshot([self, done](const MailSnapshot& snapshot) {
        // An unchanged reading draws nothing.
        if (self && self->m_snapshot != snapshot) {
            // An empty m_snapshot differs from any reading, so the first one always gets stored
            // and drawn.
            self->m_snapshot = snapshot;
            Q_EMIT self->repaintRequested();
        }
        if (done) done();
    });
}

void MailLiveView::paint(QPainter& painter, const QSizeF& size) {
    MailDockView{m_snapshot, showsLatest(), {size, m_context.isVertical}}.paint(painter, QGuiApplication::palette());
}

// Builds the fixed frame once: the header, and an empty holder whose content rebuild() replaces
// later. A sample, if given, is kept for showEvent and is not shown yet, so the panel starts in
// its loading state.
MailPanel::MailPanel(std::optional<MailSnapshot> sample, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_sample(std::move(sample))
    , m_dismiss(std::move(dismiss)) {
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 0, 2, 0);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(new MailIconView);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    //: Mail panel title
    titles->addWidget(plainTextLabel(mailText("Inbox"), widgetFont(WidgetTextStyle::callout, QFont::DemiBold),
                                     WidgetForeground::primary, palette()));
    m_subtitle = plainTextLabel(QString(), widgetFont(WidgetTextStyle::caption), WidgetForeground::secondary,
                                palette());
    titles->addWidget(m_subtitle);
    headerLayout->addLayout(titles, 1);
    //: Mail panel button
    auto* open = new QPushButton(mailText("Open Mail"));
    open->setFont(widgetFont(WidgetTextStyle::caption));
    headerLayout->addWidget(open);
    // Must come after addWidget, which gives the button its parent: making a widget without a
    // parent visible would open it as a window of its own.
    open->setVisible(UtilityAppReading::isInstalled(mailId));
    m_openMail = open;
    connect(open, &QPushButton::clicked, this, [this] {
        // The platform is looked up at the click, not captured. The panel is dismissed even if
        // there was no platform to open Mail with.
        if (platform::Platform* platform = UtilityAppReading::platform()) openApplicationByBundleID(*platform, mailId);
        if (m_dismiss) m_dismiss();
    });

    auto* holder = new QWidget;
    m_contentLayout = new QVBoxLayout(holder);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(300, 360, std::nullopt, std::nullopt, {header, holder}));
    // Runs last because it writes to m_subtitle and m_contentLayout, which are created above.
    rebuild();
}

void MailPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read once per opening, and only once shown: a panel built just to ask whether there is one reads nothing.
    if (std::exchange(m_readStarted, true)) return;
    // A sample takes the place of the reading, and Mail is not asked at all.
    if (m_sample) return setSnapshot(*m_sample);
    const QPointer<MailPanel> self(this);
    MailReader::readMailSnapshot([self](const MailSnapshot& snapshot) {
        if (self) self->setSnapshot(snapshot);
    });
}

void MailPanel::setSnapshot(const MailSnapshot& snapshot) {
    m_snapshot = snapshot;
    rebuild();
}

// Condenses the snapshot to one line for the header. For a failed reading, or a good one without
// messages, it is the only place that says so, as rebuild() adds no content then.
QString MailPanel::subtitle() const {
    if (!m_snapshot)
        //: Widget loading state
        return mailText("Loading…");
    switch (m_snapshot->status) {
    case UtilityAppReadStatus::notRunning:
        //: Mail widget state when Mail is not running
        return mailText("Mail isn't open");
    case UtilityAppReadStatus::notAuthorized:
        //: Mail panel automation denied summary
        return mailText("Access needed");
    case UtilityAppReadStatus::failed:
        //: Mail widget error state
        return mailText("Can't read Mail");
    case UtilityAppReadStatus::ok:
        // The cast matches the argument to %lld, which expects a long long whatever integer type
        // unread has.
        if (m_snapshot->unread != 0) return SafeLocalizedFormat::format("%lld unread", qlonglong(m_snapshot->unread));
        //: Mail widget inbox zero
        return mailText("No unread mail");
    }
    return {};
}

// Brings the panel in line with m_snapshot by discarding the content and making it anew. It must
// run after each change of m_snapshot, as setSnapshot does.
void MailPanel::rebuild() {
    m_subtitle->setText(subtitle());
    if (m_content) {
        m_contentLayout->removeWidget(m_content);
        // deleteLater frees the old content only once control is back in the event loop, so it is
        // hidden at once to keep it from showing next to the new one.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    // The rows and the notice live in the content just discarded. Clearing these pointers keeps
    // messageRows() and notice() from handing out widgets about to be deleted.
    m_rows.clear();
    m_notice = nullptr;
    if (!m_snapshot) {
        m_content = readingProgressRow();
    } else if (m_snapshot->status == UtilityAppReadStatus::notRunning ||
               m_snapshot->status == UtilityAppReadStatus::notAuthorized) {
        WidgetPanelNotice::Content content;
        content.verticalPadding = 10;
        content.horizontalPadding = 6;
        if (m_snapshot->status == UtilityAppReadStatus::notRunning) {
            content.symbol = QStringLiteral("envelope");
            //: Mail widget state when Mail is not running
            content.title = mailText("Mail isn't open");
            //: Mail panel not running detail
            content.detail = mailText("Open Mail to see your unread messages here.");
        } else {
            const QString pane = QStringLiteral("com.apple.preference.security?Privacy_Automation");
            content.symbol = QStringLiteral("lock");
            //: Mail panel automation denied title
            content.title = mailText("Quayline Pro can't read Mail");
            //: Mail panel automation denied detail
            content.detail = mailText("Allow Quayline Pro to control Mail in Privacy & Security, Automation.");
            // Only where the desktop has a page to open; the panel stays open.
            platform::Platform* platform = UtilityAppReading::platform();
            // Without such a page the notice keeps its text but gets no button.
            if (platform && hasSystemSettingsPane(*platform, pane)) {
                //: Button that opens System Settings
                content.actionTitle = mailText("Open Settings");
                // Only the pane's name is captured; the platform is fetched again at the click,
                // since the notice may stay up for a while.
                content.action = [pane] {
                    if (platform::Platform* platform = UtilityAppReading::platform())
                        openSystemSettingsPane(*platform, pane);
                };
            }
        }
        m_notice = new WidgetPanelNotice(content);
        m_content = m_notice;
    } else if (m_snapshot->status == UtilityAppReadStatus::ok && !m_snapshot->messages.isEmpty()) {
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(1);
        // One time is taken for all rows, so their relative dates agree with each other.
        const QDateTime reading = mailNow();
        const QPointer<MailPanel> self(this);
        for (const MailMessage& message : m_snapshot->messages) {
            auto* label = new QWidget;
            auto* labelLayout = new QVBoxLayout(label);
            labelLayout->setContentsMargins(4, 4, 4, 4);
            labelLayout->setSpacing(1);
            auto* line = new QHBoxLayout;
            line->addWidget(new MailUnreadDot);
            line->addWidget(plainTextLabel(MailReader::senderDisplayName(message.sender),
                                           widgetFont(WidgetTextStyle::callout, QFont::DemiBold),
                                           WidgetForeground::primary, palette()),
                            1);
            line->addSpacing(4);
            line->addWidget(plainTextLabel(utilityRelativeDate(message.date, reading),
                                           widgetFont(WidgetTextStyle::caption2), WidgetForeground::secondary,
                                           palette()));
            labelLayout->addLayout(line);
            QLabel* subject = plainTextLabel(message.subject, widgetFont(WidgetTextStyle::caption),
                                             WidgetForeground::secondary, palette());
            // The indent moves the subject past the dot, towards the sender's text above it.
            subject->setContentsMargins(14, 0, 0, 0);
            labelLayout->addWidget(subject);
            auto* row = new WidgetHoverButtonBody(label, WidgetHoverButtonStyle{7, false, 0.12});
            // The button's text sits in child labels, so the row is given a name of its own for
            // screen readers.
            row->setAccessibleName(MailReader::senderDisplayName(message.sender));
            // The message is captured by value because m_snapshot may be replaced while the row is
            // still alive. The inner callback can arrive after the panel is gone, so it checks
            // self before dismissing.
            connect(row, &QAbstractButton::clicked, this, [self, message] {
                MailReader::openMailMessage(message, [self] {
                    if (self && self->m_dismiss) self->m_dismiss();
                });
            });
            columnLayout->addWidget(row);
            m_rows.append(row);
        }
        //: Mail widget unread label
        m_content = new WidgetPanelSection(mailText("Unread"), false, column);
    }
    // m_content is still null after a failed reading or one without messages; the holder then
    // stays empty.
    if (m_content) m_contentLayout->addWidget(m_content);
}

} // namespace quayline
