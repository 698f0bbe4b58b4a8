/*
 * Builds a file's row from a hand-painted label inside a hover button, with an optional reveal
 * button beside it. The row filters the open button's mouse events: a press that stays put goes on
 * to the button as a click, and one that moves far enough becomes a drag of the file's URL. The
 * content given at construction is kept for the row's life, and only its selection changes
 * afterwards.
 */
#include "widgets/files/FilesFileRow.h"

#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/files/FilesIconButton.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace quayline {

namespace {

// The row's label: icon, name over detail. Drawn by hand so that the name elides in its middle and the detail at
// its head as the row narrows.
class FileRowLabel : public QWidget {
public:
    FileRowLabel(IconImage icon, QString name, QString detail)
        : m_icon(std::move(icon))
        , m_name(std::move(name))
        , m_detail(std::move(detail)) {
        // The label covers the button, so it must let the mouse through for the button to get
        // hovers, clicks and the moves that start a drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(FilesFileRow::rowHeight);
        // The painted text elides to any width, so the row may become much narrower than the size
        // hint.
        setMinimumWidth(60);
    }
    QSize sizeHint() const override { return {220, FilesFileRow::rowHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double padding = 6;
        const double side = 28;
        const QRectF iconBox(padding, (height() - side) / 2, side, side);
        if (!m_icon.isNull()) {
            // Scaled to fit with its proportions kept and then centred: a 64 × 32 image is drawn
            // 28 × 14, with 7 points free above and below.
            QSizeF fitted = QSizeF(m_icon.pixels.size()).scaled(iconBox.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(iconBox.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                              m_icon.pixels);
        }
        const double left = iconBox.right() + 8;
        // Never negative, however narrow the row. The text starts at 6 + 28 + 8 = 42, so a label
        // 220 wide leaves it 220 - 6 - 42 = 172.
        const double textWidth = std::max(0.0, width() - padding - left);
        const QFont nameFont = widgetFont(WidgetTextStyle::callout);
        const QFont detailFont = widgetFont(WidgetTextStyle::caption);
        const QFontMetricsF nameMetrics(nameFont);
        const QFontMetricsF detailMetrics(detailFont);
        // The two lines are centred as one block, using the fonts' own heights, so other text
        // sizes keep them together.
        const double top = (height() - nameMetrics.height() - detailMetrics.height()) / 2;
        painter.setFont(nameFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::primary));
        painter.drawText(QRectF(left, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(m_name, Qt::ElideMiddle, textWidth));
        painter.setFont(detailFont);
        painter.setPen(widgetForeground(palette(), WidgetForeground::secondary));
        painter.drawText(QRectF(left, top + nameMetrics.height(), textWidth, detailMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(m_detail, Qt::ElideLeft, textWidth));
    }

private:
    IconImage m_icon;
    QString m_name;
    QString m_detail;
};

} // namespace

FilesFileRow::FilesFileRow(Content content, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_open = new WidgetHoverButtonBody(new FileRowLabel(m_content.icon, m_content.name, m_content.detail),
                                       WidgetHoverButtonStyle{8, m_content.isSelected, 0.14}, this);
    m_open->setFixedHeight(rowHeight);
    m_open->setToolTip(m_content.url.toLocalFile());
    m_open->setAccessibleName(m_content.name);
    // The filter sees the button's events before the button does, which lets a drag take over
    // before a click is made.
    m_open->installEventFilter(this);
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_content.onOpen) m_content.onOpen();
    });
    // The open button takes all the spare width; the reveal button keeps its fixed size.
    layout->addWidget(m_open, 1);
    if (m_content.reveal) {
        // The action and the URL are copied into the callback, so it doesn't reach back into the
        // row.
        m_reveal = new FilesIconButton(QStringLiteral("magnifyingglass"), m_content.revealTitle,
                                       [reveal = m_content.reveal, url = m_content.url] { reveal(url); }, this);
        layout->addWidget(m_reveal);
    }
}

void FilesFileRow::setSelected(bool selected) {
    // Skips the style update when nothing changes, so callers may set the selection on all rows
    // without checking first.
    if (m_content.isSelected == selected) return;
    m_content.isSelected = selected;
    // Starts from the current style, so that only the selection differs and the corner radius and
    // highlight stay as they were set.
    WidgetHoverButtonStyle style = m_open->buttonStyle();
    style.isSelected = selected;
    m_open->setButtonStyle(style);
}

// Returns true only for the move that ran a drag; presses, releases and short moves go on to the
// button, which needs them to make its click.
bool FilesFileRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_open) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Any other button clears the flag, so only the left one can start a drag.
        m_pressed = mouse->button() == Qt::LeftButton;
        m_pressPosition = mouse->position().toPoint();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = false;
    } else if (event->type() == QEvent::MouseMove && m_pressed) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A hand that shakes during a click stays below the platform's drag distance, and the
        // click still counts.
        if ((mouse->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Cleared before exec, which runs its own event loop until the drop, so one press starts
        // one drag.
        m_pressed = false;
        // The file itself goes out; the click that started the drag opens nothing.
        m_open->setDown(false);
        auto* data = new QMimeData;
        data->setUrls({m_content.url});
        auto* drag = new QDrag(m_open);
        drag->setMimeData(data);
        // Move isn't offered, so a drop target is asked to copy or link and the file stays where
        // it is. Copy is the default.
        drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        // Consumed: passed on, this move could make the button press itself down again while the
        // pointer is over it.
        return true;
    }
    return false;
}

} // namespace quayline
