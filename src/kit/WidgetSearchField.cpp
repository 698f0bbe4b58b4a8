/*
 * Wraps a bare line edit in a row with a symbol and a clear button, and turns its signals,
 * commands and focus events into the field's own. The line edit holds the text; the field stores
 * no copy, so typing, clearing and setText all come out through the same textChanged connection.
 * Focus is mirrored in m_isFocused, which trackFocus alone changes, fed by the event filter and by
 * setFocused. The owner's callbacks are looked up when they are needed, so they can be set or
 * replaced after construction.
 */
#include "kit/WidgetSearchField.h"

#include "kit/PanelSearchTextField.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace quayline {

namespace {

// A borderless button showing one symbol.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(const QString& symbol, WidgetTextStyle style, WidgetForeground level, QWidget* parent)
        : QAbstractButton(parent)
        , m_view(new WidgetSymbolView(symbol, style, level, this)) {
        // A click on the button leaves the keyboard focus in the text field.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // There is no layout inside the button: the view is placed once, at the size that
        // sizeHint() reports for the button too. The view lets mouse events through, so clicks on
        // the symbol reach the button.
        m_view->move(0, 0);
        m_view->resize(m_view->sizeHint());
    }
    QSize sizeHint() const override { return m_view->sizeHint(); }

protected:
    // QAbstractButton leaves paintEvent pure virtual; the child view does the drawing.
    void paintEvent(QPaintEvent*) override {}

private:
    WidgetSymbolView* m_view;
};

} // namespace

WidgetSearchField::WidgetSearchField(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options)) {
    const bool compact = m_options.isCompact;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);

    // Compact: the caption style; otherwise the inherited font.
    m_glass = new WidgetSymbolView(QStringLiteral("magnifyingglass"),
                                   compact ? std::optional(WidgetTextStyle::caption) : std::nullopt,
                                   WidgetForeground::secondary, this);
    row->addWidget(m_glass, 0, Qt::AlignVCenter);

    m_edit = new PanelSearchTextField(m_options.placeholder, this);
    // Focus comes from a click or the focus reader, never from the window being activated.
    m_edit->setFocusPolicy(Qt::ClickFocus);
    m_edit->setFont(widgetFont(compact ? WidgetTextStyle::callout : WidgetTextStyle::body, QFont::Normal, font()));
    m_edit->onCommand = [this](PanelSearchTextField::Command command) {
        const bool up = command == PanelSearchTextField::Command::moveUp;
        // Any command but the two moves, and every command while no move action is set, is
        // reported as not handled.
        if (!m_onMove || (!up && command != PanelSearchTextField::Command::moveDown)) return false;
        m_onMove(up ? -1 : 1);
        return true;
    };
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1, Qt::AlignVCenter);

    m_clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), WidgetTextStyle::caption,
                               compact ? WidgetForeground::tertiary : WidgetForeground::secondary, this);
    //: Accessibility label for the button that empties a panel search field
    m_clear->setAccessibleName(QCoreApplication::translate("WidgetSearchField", "Clear Search"));
    // The line edit starts empty. While hidden, the button takes no room in the row, and the edit,
    // which has the only stretch, fills its place.
    m_clear->setVisible(false);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);

    connect(m_clear, &QAbstractButton::clicked, this, [this] { setText(QString()); });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_onSubmit) m_onSubmit();
    });

    if (m_options.focusesOnAppear) {
        // The reader is left out of the row and placed under the other children; as a child of the
        // field it is shown and destroyed with it.
        m_reader = new WidgetPanelFocusReader([this] { setFocused(true); }, this);
        m_reader->lower();
    }
}

QString WidgetSearchField::text() const {
    return m_edit->text();
}

void WidgetSearchField::setText(const QString& text) {
    // Emptied by the clear button or by the owner: the focus stays where it is.
    if (text == m_edit->text()) return;
    // QLineEdit::setText drops the selection and the undo history and moves the cursor to the end,
    // which the check above spares an unchanged text. It also stops the loop when an owner writes
    // back the text it was just told about.
    m_edit->setText(text);
}

void WidgetSearchField::setFocused(bool focused) {
    if (focused)
        m_edit->setFocus(Qt::OtherFocusReason);
    else
        m_edit->clearFocus();
    // Follows the field's real focus; a window that cannot hold it leaves it false.
    trackFocus(m_edit->hasFocus());
}

void WidgetSearchField::trackFocus(bool focused) {
    if (focused == m_isFocused) return;
    // Stored before the signal, so that a slot reading isFocused() gets the new state.
    m_isFocused = focused;
    Q_EMIT isFocusedChanged(focused);
}

bool WidgetSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            trackFocus(true);
            break;
        case QEvent::FocusOut:
            trackFocus(false);
            break;
        case QEvent::ShortcutOverride: {
            // The arrows the owner steps with reach the field before any shortcut.
            const auto command = PanelSearchTextField::commandFor(*static_cast<QKeyEvent*>(event));
            // Accepting a ShortcutOverride makes Qt deliver the key to the edit as an ordinary
            // press instead of firing a shortcut. Without a move action the arrows are not claimed
            // here.
            if (m_onMove && (command == PanelSearchTextField::Command::moveUp ||
                             command == PanelSearchTextField::Command::moveDown))
                event->accept();
            break;
        }
        default:
            break;
        }
    }
    // The filter just watches: the edit still receives these events.
    return QWidget::eventFilter(watched, event);
}

void WidgetSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = widgetForeground(palette(), WidgetForeground::primary);
    // Multiplied rather than set, so a primary colour that is already translucent stays in
    // proportion.
    fill.setAlphaF(fill.alphaF() * (m_options.isCompact ? 0.06f : 0.07f));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, fill);
}

} // namespace quayline
