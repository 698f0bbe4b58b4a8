/*
 * Shows the memo panel in two layers. VoiceMemoPanel only draws: setState() gives it a snapshot,
 * the memo list and the playing file, and its buttons call the functions in VoiceMemoActions.
 * VoiceMemoLivePanel ties those functions to the model and answers its change signal with
 * refresh(), so a click travels to the model and comes back as new state. While a recording is
 * under way, a one-second timeline also calls refresh() to move the elapsed time on.
 */
#include "widgets/audio/VoiceMemoPanel.h"

#include "core/SharedFormatting.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/audio/VoiceMemoView.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTimeline.h"
#include "widgets/framework/WidgetVisibilityView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace quayline {

namespace {

// Looks the string up under the VoiceMemoWidget context; without a translation Qt gives the source
// text back.
QString text(const char* source) {
    return QCoreApplication::translate("VoiceMemoWidget", source);
}

QString colourStyle(const QColor& colour) {
    // HexArgb keeps the alpha, as in #80ffffff for half-transparent white; the plain name would
    // drop it and show a translucent colour at full strength.
    return QStringLiteral("color: %1").arg(colour.name(QColor::HexArgb));
}

QToolButton* symbolButton(const QString& symbol, double symbolSize, int frame, const QColor& tint) {
    // Made without a parent: the layout that the caller puts it in gives it one, and with that an
    // owner.
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setFixedSize(frame, frame);
    button->setIconSize(QSize(int(symbolSize), int(symbolSize)));
    button->setIcon(SymbolCatalog::icon(symbol, tint));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

// The round record button, drawn wholly by VoiceMemoBadge from the recording flag. Changing the
// flag does not repaint, so setState() calls update() after it.
class VoiceMemoPanel::RecordButton : public QAbstractButton {
public:
    explicit RecordButton(QWidget* parent)
        : QAbstractButton(parent) {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
    }
    bool recording = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VoiceMemoBadge{recording, false, 44}.paint(painter, rect(), palette());
    }
    // A circle takes the clicks, not its corners.
    bool hitButton(const QPoint& position) const override {
        // QRectF puts the centre at (22, 22), where an integer QRect would give (21, 21). For the
        // corner (0, 0) the sum is 484 + 484 = 968, beyond 22 squared = 484, so it misses; (22, 0)
        // gives exactly 484 and counts.
        const QPointF offset = QPointF(position) - QRectF(rect()).center();
        return offset.x() * offset.x() + offset.y() * offset.y() <= 22.0 * 22.0;
    }
};

// Gives, for example, "Mar 5, 2024, " followed by the short time. Date and time both come from the
// local value, so a memo made near midnight UTC does not mix two days. Month names follow the
// default locale; the order of the parts does not.
QString VoiceMemoPanel::dateText(const QDateTime& date) {
    const QLocale locale;
    const QDateTime local = date.toLocalTime();
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(", ") +
           shortTimeText(local.time(), locale);
}

VoiceMemoPanel::VoiceMemoPanel(VoiceMemoActions actions, QString revealTitle, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_revealTitle(std::move(revealTitle)) {
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);

    m_denied = new QWidget;
    auto* notice = new QVBoxLayout(m_denied);
    notice->setContentsMargins(0, 8, 0, 8);
    notice->setSpacing(8);
    auto* crossed =
        new WidgetSymbolView(QStringLiteral("mic.slash"), WidgetTextStyle::title, WidgetForeground::secondary);
    auto* deniedTitle = new QLabel(text("Microphone access needed"));
    deniedTitle->setFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold));
    auto* hint = new QLabel(text("Allow Quayline Pro to use the microphone in Privacy & Security."));
    hint->setFont(widgetFont(WidgetTextStyle::caption));
    hint->setStyleSheet(colourStyle(secondary));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    m_privacy = new QPushButton(text("Open Privacy Settings"));
    m_privacy->setFont(widgetFont(WidgetTextStyle::caption, QFont::Medium));
    connect(m_privacy, &QPushButton::clicked, this, [this] {
        // An action may be left empty, and calling an empty std::function throws.
        if (m_actions.openPrivacySettings) m_actions.openPrivacySettings();
    });
    // The casts give the braced list one element type, QWidget*, without which the loop would not
    // compile.
    for (QWidget* part : {static_cast<QWidget*>(crossed), static_cast<QWidget*>(deniedTitle),
                          static_cast<QWidget*>(hint), static_cast<QWidget*>(m_privacy)})
        notice->addWidget(part, 0, Qt::AlignHCenter);

    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_record = new RecordButton(header);
    connect(m_record, &QAbstractButton::clicked, this, [this] {
        if (m_actions.toggleRecording) m_actions.toggleRecording();
    });
    row->addWidget(m_record);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel;
    m_title->setFont(widgetFont(WidgetTextStyle::headline, QFont::DemiBold));
    m_subtitle = new QLabel;
    m_subtitle->setStyleSheet(colourStyle(secondary));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts);
    row->addStretch(1);
    row->addSpacing(4);
    m_folder = symbolButton(QStringLiteral("folder"), 15, 28, secondary);
    m_folder->setToolTip(text("Open Voice Memos Folder"));
    connect(m_folder, &QToolButton::clicked, this, [this] {
        if (m_actions.openFolder) m_actions.openFolder();
    });
    row->addWidget(m_folder);

    auto* listHolder = new QWidget;
    auto* list = new QVBoxLayout(listHolder);
    list->setContentsMargins(0, 0, 0, 0);
    m_empty = new QLabel(text("No memos yet"));
    m_empty->setFont(widgetFont(WidgetTextStyle::callout));
    // setStyleSheet() replaces the earlier sheet, so colour and padding have to go in together.
    m_empty->setStyleSheet(colourStyle(secondary) + QStringLiteral("; padding: 10px 0px"));
    m_empty->setAlignment(Qt::AlignCenter);
    list->addWidget(m_empty);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 0px; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_rowsHolder = new QWidget;
    m_rowsHolder->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rowsHolder);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(2);
    // This stretch stays the last item: it takes up spare height below the rows, and rebuildRows()
    // inserts in front of it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHolder);
    list->addWidget(m_scroll);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    column->addWidget(new WidgetPanelSection(text("Memos"), false, listHolder));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt, {m_denied, m_content}));
    // Fills the labels and the empty list before any real state arrives.
    setState({}, {}, std::nullopt);
}

VoiceMemoPanel::~VoiceMemoPanel() = default;

void VoiceMemoPanel::setState(const VoiceMemoSnapshot& snapshot, const std::vector<VoiceMemo>& memos,
                              const std::optional<QUrl>& playingURL) {
    // Compared before the members below are overwritten, or nothing would ever differ. m_built
    // forces the first build, when the empty lists match but the empty label still has to be
    // shown. During a recording, calls come about every second just for the elapsed time, and the
    // rows are then kept as they are.
    const bool rowsChanged = !m_built || memos != m_memos || playingURL != m_playingURL;
    m_built = true;
    m_snapshot = snapshot;
    m_memos = memos;
    m_playingURL = playingURL;
    const bool denied = snapshot.isDenied();
    m_denied->setVisible(denied);
    m_content->setVisible(!denied);
    static_cast<RecordButton*>(m_record)->recording = snapshot.isRecording;
    m_record->setToolTip(snapshot.isRecording ? text("Stop Recording") : text("Start Recording"));
    m_record->update();
    m_title->setText(snapshot.isRecording ? text("Recording") : text("New Memo"));
    // An empty sheet takes the red off and gives the label its palette colour back.
    m_title->setStyleSheet(snapshot.isRecording ? colourStyle(VoiceMemoView::red()) : QString());
    if (snapshot.isRecording) {
        m_subtitle->setFont(widgetFont(WidgetTextStyle::callout));
        m_subtitle->setText(formatDurationSeconds(snapshot.elapsed, true));
    } else {
        m_subtitle->setFont(widgetFont(WidgetTextStyle::caption));
        m_subtitle->setText(text("Click to start recording"));
    }
    if (rowsChanged) rebuildRows();
}

void VoiceMemoPanel::rebuildRows() {
    // Deleting a row widget also takes it out of the layout and deletes its buttons and labels, so
    // just the stretch remains. The Row entries then hold dangling pointers and have to be cleared
    // before anything reads them.
    for (Row& row : m_rows)
        delete row.row;
    m_rows.clear();
    const QColor accent = dockAccentColor(palette());
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    for (const VoiceMemo& memo : m_memos) {
        Row row;
        row.row = new QWidget(m_rowsHolder);
        auto* line = new QHBoxLayout(row.row);
        line->setContentsMargins(0, 3, 0, 3);
        line->setSpacing(8);
        // False for every row when nothing plays, as an empty optional equals no url.
        const bool playing = m_playingURL == memo.url;
        row.play = symbolButton(playing ? QStringLiteral("stop.circle.fill") : QStringLiteral("play.circle.fill"), 22,
                                26, accent);
        row.play->setToolTip(playing ? text("Stop") : text("Play"));
        // Copied for the click handlers, because memo refers into m_memos, which the next
        // setState() replaces.
        const QUrl url = memo.url;
        connect(row.play, &QToolButton::clicked, this, [this, url] {
            if (m_actions.togglePlayback) m_actions.togglePlayback(url);
        });
        line->addWidget(row.play);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // File names and dates are shown as they are, never as markup.
        row.date = new QLabel(dateText(memo.date));
        row.date->setTextFormat(Qt::PlainText);
        row.date->setFont(widgetFont(WidgetTextStyle::callout));
        row.duration = new QLabel(formatDurationSeconds(memo.duration, true));
        row.duration->setTextFormat(Qt::PlainText);
        row.duration->setFont(widgetFont(WidgetTextStyle::caption));
        row.duration->setStyleSheet(colourStyle(secondary));
        texts->addWidget(row.date);
        texts->addWidget(row.duration);
        line->addLayout(texts);
        line->addStretch(1);
        line->addSpacing(4);
        row.reveal = symbolButton(QStringLiteral("magnifyingglass"), 13, 24, secondary);
        row.reveal->setToolTip(m_revealTitle);
        connect(row.reveal, &QToolButton::clicked, this, [this, url] {
            if (m_actions.reveal) m_actions.reveal(url);
        });
        line->addWidget(row.reveal);
        row.trash = symbolButton(QStringLiteral("trash"), 13, 24, secondary);
        row.trash->setToolTip(text("Move to Trash"));
        connect(row.trash, &QToolButton::clicked, this, [this, url] {
            if (m_actions.delete_) m_actions.delete_(url);
        });
        line->addWidget(row.trash);
        // count() includes the stretch: with two rows in place it is 3, so the third row goes in
        // at index 2, after them and before the stretch.
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row.row);
        m_rows.push_back(row);
    }
    m_empty->setVisible(m_memos.empty());
    m_scroll->setVisible(!m_memos.empty());
    sizeList();
}

// Fixes the scroll area to the height of its rows up to maximumListHeight, beyond which the list
// scrolls. Three rows of 40 with a spacing of 2 need 120 + 2 * 2 = 124.
void VoiceMemoPanel::sizeList() {
    int height = 0;
    for (const Row& row : m_rows)
        height += row.row->sizeHint().height();
    // Without the check an empty list would come out one spacing below zero.
    if (!m_rows.empty()) height += m_rowsLayout->spacing() * int(m_rows.size() - 1);
    m_scroll->setFixedHeight(std::min(height, maximumListHeight));
}

VoiceMemoLivePanel::VoiceMemoLivePanel(VoiceMemoModel& model, const BuiltInWidgetServices& services, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_visibility(std::make_unique<WidgetVisibilityView>())
    , m_clock(services.clock)
    , m_scheduler(services.scheduler) {
    // The handlers hold a guarded pointer, so a click after the model is gone does nothing.
    QPointer<VoiceMemoModel> guarded(&model);
    VoiceMemoActions actions;
    actions.toggleRecording = [guarded] {
        if (guarded) guarded->toggleRecording();
    };
    actions.togglePlayback = [guarded](const QUrl& url) {
        if (guarded) guarded->togglePlayback(url);
    };
    actions.reveal = services.revealInFileManager;
    actions.delete_ = [guarded](const QUrl& url) {
        if (guarded) guarded->delete_(url);
    };
    actions.openFolder = [guarded, open = services.openInFileManager] {
        if (guarded) guarded->openFolder(open);
    };
    actions.openPrivacySettings = [guarded] {
        if (guarded) guarded->openPrivacySettings();
    };
    const QString revealTitle = services.fileManagerRevealTitle ? services.fileManagerRevealTitle() : QString();
    m_panel = new VoiceMemoPanel(std::move(actions), revealTitle, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    connect(&model, &VoiceMemoModel::changed, this, &VoiceMemoLivePanel::refresh);
    refresh();
}

VoiceMemoLivePanel::~VoiceMemoLivePanel() = default;

void VoiceMemoLivePanel::refresh() {
    if (!m_model) return;
    m_panel->setState(m_model->snapshot(), m_model->memos(), m_model->playingURL());
    const bool recording = m_model->isRecording();
    // Follows isRecording() and not showsRecording(), so the timeline already runs while the input
    // is still being reached. Without a clock or a scheduler the panel changes only on the model's
    // signals.
    if (recording && !m_timeline && m_clock && m_scheduler) {
        m_timeline = new WidgetTimeline(1, *m_visibility, *m_clock, *m_scheduler, this);
        connect(m_timeline, &WidgetTimeline::dateChanged, this, &VoiceMemoLivePanel::refresh);
    } else if (!recording && m_timeline) {
        // The pointer is cleared along with the deletion, so the next recording finds null and
        // makes a new timeline.
        delete std::exchange(m_timeline, nullptr);
    }
}

void VoiceMemoLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The handle belongs to the top-level window, which may differ from one showing to the next,
    // so it is attached anew each time.
    if (QWidget* top = window()) m_visibility->attach(top->windowHandle());
    if (!m_model) return;
    m_model->refreshPermission();
    // Each showing lists the folder again, which picks up files added or removed outside the
    // model.
    m_model->reload();
}

} // namespace quayline
