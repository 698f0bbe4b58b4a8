/*
 * Shows the latest note on a dock tile and the recent ones in a panel, both fed by
 * AppleNotesReader::readRecentNotes. The tile's live view reads on a tick and hands its snapshot,
 * with the slot's size, to AppleNotesDockView, a plain value that chooses a face and paints it.
 * The panel reads the first time it is shown and rebuilds its content from the answer. The two
 * keep separate snapshots, so they can differ for a while. An absent snapshot means no answer yet,
 * which both tell apart from an answer without notes.
 */
#include "widgets/appdata/AppleNotesWidget.h"

#include "core/PermissionNames.h"
#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "widgets/appdata/AppDataText.h"
#include "widgets/appdata/UtilityViews.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetAppIcon.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTickModifier.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// The context is fixed here, so a text used by the tile and the panel alike has one translation. A
// text without a translation comes back as written.
QString notesText(const char* text) {
    return QCoreApplication::translate("AppleNotesWidget", text);
}

const QString notesId = QLatin1String(AppleNotesReader::notesBundleIdentifier);

// The opacity is multiplied onto the painter's own, so a tile that is already faded stays so: a
// painter at 0.5 with an icon at 0.6 draws at 0.3.
void paintNotesIcon(QPainter& painter, const QRectF& rect, double opacity) {
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    WidgetAppIcon{notesId, UtilityAppReading::platform()}.paint(painter, rect);
    painter.restore();
}

// Takes the time from the platform's clock when there is a platform, else from the system. Note
// ages on the tile and in the panel are told against it.
QDateTime now() {
    platform::Platform* platform = UtilityAppReading::platform();
    return platform ? platform->clock().wallNow() : QDateTime::currentDateTime();
}

} // namespace

QString AppleNotesWidget::name() const {
    //: Widget name
    return notesText("Latest Note");
}

QStringList AppleNotesWidget::keywords() const {
    return {notesText("notes"), notesText("memo"), notesText("writing")};
}

std::unique_ptr<BuiltInWidgetFace> AppleNotesWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<AppleNotesLiveView>(context);
}

// Without Notes on the machine the tile has no tap action, as there would be nothing to open.
BuiltInWidgetTap AppleNotesWidget::tap(const BuiltInWidgetContext&) const {
    if (!UtilityAppReading::isInstalled(notesId)) return BuiltInWidgetTap::none();
    return BuiltInWidgetTap::openApp(notesId);
}

QWidget* AppleNotesWidget::panelView(const BuiltInWidgetContext&, std::function<void()> dismiss) const {
    return new AppleNotesPanel(std::move(dismiss));
}

// The tests run in order, size first: a 64 by 64 slot has an extent of 64, under 96, and gets the
// bare icon whatever was read. A horizontal 160 by 64 slot passes that test and becomes a waiting
// icon, a note row or a status row. The note faces are returned only for a list with notes in it,
// which paint relies on when it takes the first one.
AppleNotesDockView::Face AppleNotesDockView::face() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    // The extent is measured along the dock, not along the longer side: a 160 by 64 slot in a
    // vertical layout has an extent of 64 and stays compact.
    const double extent = layout.isVertical ? h : w;
    if (extent <= 1.5 * s) return Face::compactIcon;
    if (!snapshot) return Face::waitingIcon;
    // The extent is over 1.5 times the shorter side by now, so for a real size this holds exactly
    // when the layout is vertical.
    const bool column = h > 1.2 * w;
    if (snapshot->status == UtilityAppReadStatus::ok && !snapshot->notes.isEmpty())
        return column ? Face::noteColumn : Face::noteRow;
    return column ? Face::statusColumn : Face::statusRow;
}

// An icon not read yet is drawn in full, so the tile does not look dimmed before the first answer.
// The status faces don't ask here; they draw their icon at 0.6.
double AppleNotesDockView::iconOpacity() const {
    if (!snapshot) return 1;
    return snapshot->status == UtilityAppReadStatus::ok && !snapshot->notes.isEmpty() ? 1 : 0.5;
}

QString AppleNotesDockView::statusText() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    // A 200 by 48 slot is wide but its shorter side is under 60, so it gets the short wording too.
    // The empty and failed texts have one wording for both lengths.
    const bool shortForm = h > 1.2 * w || std::min(w, h) < 60;
    // A missing snapshot is taken as ok to keep the answer defined. The status faces never come
    // here that way, because face() returns an icon face first.
    switch (snapshot ? snapshot->status : UtilityAppReadStatus::ok) {
    case UtilityAppReadStatus::ok:
        return notesText("No notes yet");
    case UtilityAppReadStatus::notRunning:
        return shortForm ? notesText("Open Notes") : notesText("Open Notes to show your latest note");
    case UtilityAppReadStatus::notAuthorized:
        return shortForm ? notesText("Allow Access") : notesText("Allow access in Automation settings");
    case UtilityAppReadStatus::failed:
        return notesText("Can't read Notes");
    }
    // The switch has no default, so a compiler can point out a status added later without a text.
    return {};
}

void AppleNotesDockView::paint(QPainter& painter, const QPalette& palette) const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = std::min(w, h);
    const double extent = layout.isVertical ? h : w;
    // Saved here and restored at the end, so the hints, pen and brush set by a face don't reach
    // what the caller draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto centredIcon = [&](double side, double opacity) {
        paintNotesIcon(painter, QRectF((w - side) / 2, (h - side) / 2, side, side), opacity);
    };
    switch (face()) {
    case Face::compactIcon:
        centredIcon(0.84 * s, iconOpacity());
        break;
    case Face::waitingIcon:
        centredIcon(0.7 * s, 1);
        break;
    case Face::noteColumn: {
        // The list is newest first, so the first note is the latest one, and face() has made sure
        // that there is one.
        const AppleNote& note = snapshot->notes.first();
        const double left = 0.07 * s;
        const double width = w - 2 * left;
        double top = 0.12 * s;
        const double icon = 0.42 * s;
        paintNotesIcon(painter, QRectF((w - icon) / 2, top, icon, icon), 1);
        top += icon + 0.05 * s;
        // The result is added to the top as the height the title took up, so the snippet follows
        // directly under a title of one line or of several.
        top += drawFittedText(painter, AppleNotesReader::displayTitle(note),
                              scaledFont(WidgetTextStyle::caption2, 0.7 * s, QFont::DemiBold),
                              QRectF(left, top, width, h - top), s < 60 ? 2 : 3, WidgetForeground::primary,
                              Qt::AlignLeft | Qt::AlignTop, palette);
        if (!note.snippet.isEmpty() && s >= 60) {
            // With a shorter side of 80, a slot 220 long passes 200 and gets eight lines, while
            // one 180 long gets three. With a shorter side of 110 and a length of 200 it is four.
            const int lines = extent > 2.5 * s ? 8 : s >= 100 ? 4 : 3;
            // The rectangle starts 0.05 s below the title and is 0.17 s shorter than the room
            // left, so it ends 0.12 s above the bottom edge, the same margin as at the top.
            drawFittedText(painter, note.snippet, scaledFont(WidgetTextStyle::caption2, 0.595 * s),
                           QRectF(left, top + 0.05 * s, width, h - top - 0.17 * s), lines, WidgetForeground::secondary,
                           Qt::AlignLeft | Qt::AlignTop, palette);
        }
        break;
    }
    case Face::noteRow: {
        const AppleNote& note = snapshot->notes.first();
        const double pad = 0.12 * s;
        // The bar keeps a visible width on small tiles: at a shorter side of 40 the share would be
        // 2.4, so 2.5 is used; at 60 it is 3.6.
        const double bar = std::max(0.06 * s, 2.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1.0f, 0.8f, 0.0f));
        painter.drawRoundedRect(QRectF(pad, 0.16 * s, bar, h - 0.32 * s), bar / 2, bar / 2);
        const double left = pad + bar + 0.1 * s;
        // The floor of 1 keeps the text rectangle from getting a zero or negative width in a
        // narrow slot.
        const double width = std::max(1.0, w - left - pad);
        const QFont titleFont = scaledFont(WidgetTextStyle::caption, s, QFont::DemiBold);
        const QFont snippetFont = scaledFont(WidgetTextStyle::caption2, s);
        const QFont dateFont = scaledFont(WidgetTextStyle::caption2, 0.8 * s);
        const int snippetLines = s >= 70 ? 2 : 1;
        const bool showsDate = extent > 2.5 * s;
        // The height of the text is added up before drawing so that the group can be centred. With
        // h and s at 64, a title of 16 and one snippet line of 14, the block is 31.28 and starts
        // at 16.36. The snippet counts with its full number of lines even when its text is
        // shorter. A part added to the drawing below must be added here too, or the group sits off
        // centre.
        double block = QFontMetricsF(titleFont).height();
        if (!note.snippet.isEmpty()) block += 0.02 * s + QFontMetricsF(snippetFont).lineSpacing() * snippetLines;
        if (showsDate) block += 0.02 * s + QFontMetricsF(dateFont).height();
        double top = std::max(0.0, (h - block) / 2);
        top += drawFittedText(painter, AppleNotesReader::displayTitle(note), titleFont, QRectF(left, top, width, h), 1,
                              WidgetForeground::primary, Qt::AlignLeft | Qt::AlignTop, palette);
        if (!note.snippet.isEmpty())
            top += 0.02 * s + drawFittedText(painter, note.snippet, snippetFont, QRectF(left, top + 0.02 * s, width, h),
                                             snippetLines, WidgetForeground::secondary, Qt::AlignLeft | Qt::AlignTop,
                                             palette);
        if (showsDate)
            drawFittedText(painter, utilityRelativeDate(note.date, now()), dateFont,
                           QRectF(left, top + 0.02 * s, width, h), 1, WidgetForeground::tertiary,
                           Qt::AlignLeft | Qt::AlignTop, palette);
        break;
    }
    case Face::statusColumn: {
        const double icon = 0.56 * s;
        const QFont font = scaledFont(WidgetTextStyle::caption2, s, QFont::Medium);
        // Room for four lines is set aside however many the text needs, so the icon's place does
        // not depend on the wording or its translation.
        const double textHeight = QFontMetricsF(font).lineSpacing() * 4;
        double top = std::max(0.0, (h - icon - 0.1 * s - textHeight) / 2);
        paintNotesIcon(painter, QRectF((w - icon) / 2, top, icon, icon), 0.6);
        top += icon + 0.1 * s;
        drawFittedText(painter, statusText(), font, QRectF(0.06 * s, top, w - 0.12 * s, textHeight), 4,
                       WidgetForeground::secondary, Qt::AlignHCenter | Qt::AlignTop, palette);
        break;
    }
    case Face::statusRow: {
        const double icon = 0.56 * s;
        const double pad = 0.1 * s;
        paintNotesIcon(painter, QRectF(pad, (h - icon) / 2, icon, icon), 0.6);
        const double left = pad + icon + 0.12 * s;
        drawFittedText(painter, statusText(), scaledFont(WidgetTextStyle::caption2, s, QFont::Medium),
                       QRectF(left, 0, std::max(1.0, w - left - pad), h), 3, WidgetForeground::secondary,
                       Qt::AlignLeft | Qt::AlignVCenter, palette);
        break;
    }
    }
    painter.restore();
}

AppleNotesLiveView::AppleNotesLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context) {
    // The tick needs both a clock and a scheduler. Without them the view starts no reading by
    // itself and keeps the state without a snapshot until refresh is called.
    if (context.services.clock && context.services.scheduler)
        new WidgetTickModifier(
            refreshInterval, [this](std::function<void()> done) { refresh(std::move(done)); }, visibility(),
            *context.services.clock, *context.services.scheduler, this);
}

void AppleNotesLiveView::refresh(std::function<void()> done) {
    // The answer can come after the tile is gone, so the callback holds a guarded pointer instead
    // of the bare object.
    const QPointer<AppleNotesLiveView> self(this);
    AppleNotesReader::readRecentNotes([self, done](UtilityAppReadStatus status, const QList<AppleNote>& notes) {
        if (self) {
            const AppleNotesSnapshot snapshot{status, notes};
            // An unchanged reading draws nothing.
            if (self->m_snapshot != snapshot) {
                // The first answer always gets here, even one without notes, because an empty
                // optional never equals a snapshot. That is what ends the waiting face.
                self->m_snapshot = snapshot;
                Q_EMIT self->repaintRequested();
            }
        }
        // This stands outside the test of the view, so the caller hears of the end even when the
        // view was deleted meanwhile.
        if (done) done();
    });
}

// The drawing value is made anew for each paint, so a new size or palette takes effect at the next
// repaint with nothing to update.
void AppleNotesLiveView::paint(QPainter& painter, const QSizeF& size) {
    AppleNotesDockView{m_snapshot, {size, m_context.isVertical}}.paint(painter, QGuiApplication::palette());
}

namespace {

// Called when there is no note to list, so ok here means that the reading worked and found none.
// The notice has no parent yet; the layout in rebuild() takes it over.
QWidget* noticeFor(const AppleNotesSnapshot& snapshot) {
    WidgetPanelNotice::Content content;
    content.verticalPadding = 10;
    content.horizontalPadding = 6;
    switch (snapshot.status) {
    case UtilityAppReadStatus::notRunning:
        content.symbol = QStringLiteral("note.text");
        content.title = notesText("Notes isn't open");
        content.detail = notesText("Open Notes to show your latest note");
        break;
    case UtilityAppReadStatus::notAuthorized:
        content.symbol = QStringLiteral("lock");
        content.title = notesText("Quayline Pro can't read Notes");
        content.detail = notesText("Allow Quayline Pro to control Notes in Privacy & Security, Automation.");
        content.actionTitle = notesText("Open Settings");
        // The platform is looked up at the click and not captured, so a panel that stays open
        // holds no pointer to a platform since replaced.
        content.action = [] {
            if (platform::Platform* platform = UtilityAppReading::platform())
                openSystemSettingsPane(*platform, QStringLiteral("com.apple.preference.security?Privacy_Automation"));
        };
        break;
    case UtilityAppReadStatus::failed:
        content.symbol = QStringLiteral("exclamationmark.triangle");
        content.title = notesText("Can't read Notes");
        break;
    case UtilityAppReadStatus::ok:
        content.symbol = QStringLiteral("note.text");
        content.title = notesText("No notes yet");
        break;
    }
    return new WidgetPanelNotice(content);
}

} // namespace

AppleNotesPanel::AppleNotesPanel(std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_dismiss(std::move(dismiss)) {
    // The holder is the part that rebuild() refills; the footer with its button is made once and
    // stays. The content layout must exist before the rebuild at the end, which puts the progress
    // row into it.
    auto* holder = new QWidget;
    m_contentLayout = new QVBoxLayout(holder);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    auto* footer = new QWidget;
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(4, 0, 4, 0);
    footerLayout->addStretch(1);
    auto* open = new QPushButton(notesText("Open Notes"));
    open->setFont(widgetFont(WidgetTextStyle::caption));
    footerLayout->addWidget(open);
    // The layout has already given the button a parent. Made visible without one, it would open as
    // a window of its own.
    open->setVisible(UtilityAppReading::isInstalled(notesId));
    m_openNotes = open;
    connect(open, &QPushButton::clicked, this, [this] {
        if (platform::Platform* platform = UtilityAppReading::platform()) openApplicationByBundleID(*platform, notesId);
        if (m_dismiss) m_dismiss();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(296, 356, std::nullopt, std::nullopt, {holder, footer}));
    rebuild();
}

void AppleNotesPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read once per opening, and only once shown: a panel built just to ask whether there is one reads nothing.
    if (std::exchange(m_readStarted, true)) return;
    // The panel may be closed and deleted before Notes answers, and the answer is then dropped.
    const QPointer<AppleNotesPanel> self(this);
    AppleNotesReader::readRecentNotes([self](UtilityAppReadStatus status, const QList<AppleNote>& notes) {
        if (self) self->setSnapshot({status, notes});
    });
}

void AppleNotesPanel::setSnapshot(const AppleNotesSnapshot& snapshot) {
    m_snapshot = snapshot;
    rebuild();
}

// Replaces the whole content: the progress row before an answer, a notice when there is nothing to
// list, else one row per note.
void AppleNotesPanel::rebuild() {
    if (m_content) {
        m_contentLayout->removeWidget(m_content);
        // The old content lives on until control is back in the event loop, so an event still
        // being handled in one of its rows ends on a live object.
        m_content->deleteLater();
    }
    // The rows belong to the content just given up, so their pointers must not be handed out by
    // noteRows() any more.
    m_rows.clear();
    if (!m_snapshot) {
        m_content = readingProgressRow();
    } else if (m_snapshot->status != UtilityAppReadStatus::ok || m_snapshot->notes.isEmpty()) {
        m_content = noticeFor(*m_snapshot);
    } else {
        auto* column = new QWidget;
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(1);
        // Read once for the whole list, so the ages of the rows are told against the same moment.
        const QDateTime reading = now();
        const QPointer<AppleNotesPanel> self(this);
        for (const AppleNote& note : m_snapshot->notes) {
            auto* label = new QWidget;
            auto* labelLayout = new QVBoxLayout(label);
            labelLayout->setContentsMargins(4, 4, 4, 4);
            labelLayout->setSpacing(1);
            auto* line = new QHBoxLayout;
            line->addWidget(plainTextLabel(AppleNotesReader::displayTitle(note),
                                           widgetFont(WidgetTextStyle::callout, QFont::DemiBold),
                                           WidgetForeground::primary, palette()),
                            1);
            line->addSpacing(4);
            line->addWidget(plainTextLabel(utilityRelativeDate(note.date, reading),
                                           widgetFont(WidgetTextStyle::caption2), WidgetForeground::secondary,
                                           palette()));
            labelLayout->addLayout(line);
            if (!note.snippet.isEmpty()) {
                QLabel* snippet = plainTextLabel(note.snippet, widgetFont(WidgetTextStyle::caption),
                                                 WidgetForeground::secondary, palette());
                snippet->setWordWrap(true);
                // The extra 1 makes up for the cut to a whole number: a line spacing of 13.6 gives
                // 28.2 and so 28, where the bare 27.2 would become 27 and clip the second line.
                snippet->setMaximumHeight(int(QFontMetricsF(snippet->font()).lineSpacing() * 2 + 1));
                labelLayout->addWidget(snippet);
            }
            auto* row = new WidgetHoverButtonBody(label, WidgetHoverButtonStyle{7, false, 0.12});
            // The texts sit in labels inside the row, so the button has no text of its own for
            // assistive tools to read out.
            row->setAccessibleName(AppleNotesReader::displayTitle(note));
            // The click comes long after the loop, when its note reference is no longer valid, so
            // the handler keeps a copy of the id.
            const QString id = note.id;
            connect(row, &QAbstractButton::clicked, this, [self, id] {
                AppleNotesReader::showNoteScript(id);
                if (self && self->m_dismiss) self->m_dismiss();
            });
            columnLayout->addWidget(row);
            m_rows.append(row);
        }
        m_content = new WidgetPanelSection(notesText("Recent Notes"), false, column);
    }
    // The layout also makes the holder the parent of the new content, which then owns it.
    m_contentLayout->addWidget(m_content);
}

} // namespace quayline
