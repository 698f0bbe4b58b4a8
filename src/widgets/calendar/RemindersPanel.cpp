/*
 * Builds the reminders panel anew each time a state is set: a section with the reminder rows or a
 * line of text, the add field, and a button that opens the application. The constructor and
 * setState() both end in rebuild(), which throws away the old widgets, so what must outlast them
 * (the draft text, the focus, whether the keyboard was asked for) is held outside them. Clicks and
 * Return go out through the actions, and the rows change once the owner sets a new state.
 */
#include "widgets/calendar/RemindersPanel.h"

#include "core/SymbolCatalog.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/calendar/CalendarFamilyEventHero.h"
#include "widgets/calendar/CalendarFamilyPanelRows.h"
#include "widgets/calendar/RemindersView.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

const QColor red(255, 59, 48);

QString text(const char* source) {
    return QCoreApplication::translate("RemindersPanel", source);
}

// Starts from a copy of the widget's palette, so its other roles stay. The colour is fixed when it
// is set: a later palette change does not recompute it until the next rebuild().
void setForeground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// One reminder: the check button in its list's colour, the title (struck through once done), and its due text
// beside its list's name.
QWidget* reminderRow(const CalendarFamilyReminder& reminder, const QDateTime& now,
                     const std::function<void(const CalendarFamilyReminder&)>& onToggle) {
    auto* row = new QWidget;
    row->setObjectName(reminder.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);

    auto* check = new QToolButton;
    check->setObjectName(QStringLiteral("check"));
    check->setAutoRaise(true);
    check->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    // A list without a valid colour falls back to the accent. An open reminder's circle is drawn
    // at 90% opacity, while a finished one keeps the tint as it is.
    QColor tint = reminder.listColor.isValid() ? reminder.listColor : remindersAccent();
    if (!reminder.isCompleted) tint.setAlphaF(0.9);
    const int side = int(widgetTextSize(WidgetTextStyle::title3));
    check->setIcon(SymbolCatalog::icon(
        reminder.isCompleted ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), tint));
    check->setIconSize(QSize(side, side));
    //: Reminders panel button help
    check->setToolTip(reminder.isCompleted ? text("Mark as not completed") : text("Mark as completed"));
    // The lambda holds its own copies, as the list the row was built from is gone by the time of a
    // click. With row as the context object, the connection ends with the row.
    QObject::connect(check, &QToolButton::clicked, row, [reminder, onToggle] {
        if (onToggle) onToggle(reminder);
    });
    line->addWidget(check, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title = new QLabel(reminder.displayTitle());
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = widgetFont(WidgetTextStyle::callout);
    titleFont.setStrikeOut(reminder.isCompleted);
    title->setFont(titleFont);
    title->setWordWrap(true);
    setForeground(title, widgetForeground(title->palette(), reminder.isCompleted ? WidgetForeground::secondary
                                                                                 : WidgetForeground::primary));
    texts->addWidget(title);
    auto* details = new QHBoxLayout;
    details->setSpacing(4);
    const QString due = reminderDueLabel(reminder, now, false);
    // An empty due text gets no label, so the list's name moves to the left edge without a gap.
    if (!due.isEmpty()) {
        auto* dueLabel = new QLabel(due);
        dueLabel->setObjectName(QStringLiteral("due"));
        dueLabel->setFont(widgetFont(WidgetTextStyle::caption));
        setForeground(dueLabel, reminderIsOverdue(reminder, now)
                                    ? red
                                    : widgetForeground(dueLabel->palette(), WidgetForeground::secondary));
        details->addWidget(dueLabel);
    }
    if (!reminder.listTitle.isEmpty()) {
        auto* list = new QLabel(reminder.listTitle);
        list->setFont(widgetFont(WidgetTextStyle::caption));
        setForeground(list, widgetForeground(list->palette(), WidgetForeground::tertiary));
        details->addWidget(list);
    }
    details->addStretch(1);
    texts->addLayout(details);
    line->addLayout(texts, 1);
    return row;
}

} // namespace

RemindersPanel::RemindersPanel(State state, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_actions(std::move(actions)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Saves the typed text before rebuild() deletes the field. When no field is on show (access denied
// or list missing) the earlier draft stays and returns with the next field.
void RemindersPanel::setState(State state) {
    if (m_field) m_draft = m_field->text();
    m_state = std::move(state);
    rebuild();
}

QList<CalendarFamilyReminder> RemindersPanel::listed(const State& state) {
    const CalendarFamilyReminderDigest digest{state.items, state.now};
    return state.style == RemindersStyle::today ? digest.dueToday() : digest.upcoming();
}

// These strings belong to the RemindersWidget translation context, so they cannot go through
// text(), which looks in RemindersPanel.
QString RemindersPanel::headerText(RemindersStyle style) {
    //: Reminders widget style
    return style == RemindersStyle::today ? QCoreApplication::translate("RemindersWidget", "Due Today")
                                          : QCoreApplication::translate("RemindersWidget", "Upcoming");
}

// The order of the tests matters: a missing list is reported even if nothing has loaded, and the
// "nothing due" texts wait until loading is done.
QString RemindersPanel::emptyText(const State& state) {
    //: Reminders panel empty state when the filtered list does not exist
    if (state.listMissing) return text("No Reminders list has that name. Check the widget's List option.");
    //: Reminders panel loading state
    if (!state.hasLoaded) return text("Loading reminders…");
    //: Reminders panel empty state for upcoming
    if (state.style != RemindersStyle::today) return text("Nothing due this week.");
    //: Reminders panel empty state
    return text("Nothing due today.");
}

QList<QWidget*> RemindersPanel::rows() const {
    return m_list ? m_list->rows() : QList<QWidget*>{};
}

// Blank input is ignored and stays in the field; "  milk " is sent as "milk".
void RemindersPanel::submit() {
    if (!m_field) return;
    const QString trimmed = m_field->text().trimmed();
    if (trimmed.isEmpty()) return;
    if (m_actions.onAdd) m_actions.onAdd(trimmed);
    m_field->clear();
    // The draft is emptied too, since rebuild() fills a new field from it.
    m_draft.clear();
}

void RemindersPanel::rebuild() {
    // Must be read first, as deleting the body takes the focused field with it.
    const bool typing = m_field && m_field->hasFocus();
    delete m_body;
    // These point into the deleted body. Other methods test them for null, so each one stays null
    // unless this pass creates its widget again.
    m_list = nullptr;
    m_empty = nullptr;
    m_field = nullptr;
    m_accessRow = nullptr;
    QList<QWidget*> sections;
    // Denied access leaves just the access row and the open button. Unknown access takes the other
    // branch, where the add field is shown disabled.
    if (m_state.access == CalendarFamilyAccess::denied) {
        m_accessRow = new CalendarFamilyAccessRow(CalendarFamilyApp::reminders, false);
        sections.append(new WidgetPanelSection(std::nullopt, false, m_accessRow));
    } else {
        const QList<CalendarFamilyReminder> shown = listed(m_state);
        QWidget* content = nullptr;
        if (!shown.isEmpty()) {
            QList<QWidget*> rows;
            for (const CalendarFamilyReminder& reminder : shown)
                rows.append(reminderRow(reminder, m_state.now, m_actions.onToggle));
            m_list = new CalendarFamilyBoundedList(int(rows.size()), scrollThreshold, listMaxHeight, rows);
            content = m_list;
        } else {
            m_empty = new QLabel(emptyText(m_state));
            m_empty->setFont(widgetFont(WidgetTextStyle::callout));
            m_empty->setWordWrap(true);
            m_empty->setContentsMargins(0, 2, 0, 2);
            setForeground(m_empty, widgetForeground(m_empty->palette(), WidgetForeground::secondary));
            content = m_empty;
        }
        sections.append(new WidgetPanelSection(headerText(m_state.style), false, content));
        // With the named list missing there is no add field, and m_field stays null.
        if (!m_state.listMissing) {
            auto* add = new QWidget;
            auto* line = new QHBoxLayout(add);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            auto* plus = new QLabel;
            const int side = int(widgetTextSize(WidgetTextStyle::title3));
            plus->setPixmap(SymbolCatalog::icon(QStringLiteral("plus.circle.fill"), remindersAccent())
                                .pixmap(QSize(side, side), devicePixelRatioF()));
            line->addWidget(plus);
            m_field = new QLineEdit(m_draft);
            m_field->setFrame(false);
            m_field->setFont(widgetFont(WidgetTextStyle::callout));
            //: Reminders panel add field placeholder
            m_field->setPlaceholderText(text("Add a reminder for today"));
            // Access can still be unknown here; the field becomes usable when a state with granted
            // access causes a rebuild.
            m_field->setEnabled(m_state.access == CalendarFamilyAccess::granted);
            connect(m_field, &QLineEdit::returnPressed, this, &RemindersPanel::submit);
            line->addWidget(m_field, 1);
            // A panel takes the keyboard only when asked: the field asks as it first comes on screen, where it can
            // type.
            if (m_field->isEnabled() && !m_keyboardAsked) {
                // The flag is set when the callback runs, not here: if a rebuild comes first, it
                // makes another reader and the request is not lost.
                auto* reader = new WidgetPanelFocusReader(
                    [self = QPointer<RemindersPanel>(this)] {
                        // By the time this runs the panel may be gone, or a later rebuild may have
                        // left it without a field.
                        if (!self || !self->m_field) return;
                        self->m_keyboardAsked = true;
                        self->m_field->setFocus(Qt::OtherFocusReason);
                    },
                    add);
                reader->lower();
            }
            sections.append(new WidgetPanelSection(std::nullopt, false, add));
        }
    }
    //: Button that opens the Reminders app
    sections.append(new WidgetPanelSection(
        std::nullopt, false,
        new CalendarFamilyOpenAppButton(QCoreApplication::translate("RemindersPanel", "Open Reminders"),
                                        CalendarFamilyApp::reminders, m_actions.dismiss)));
    // Takes the place of the body deleted above, which Qt dropped from the layout by itself.
    m_body = new WidgetPanel(width, maximumWidth, std::nullopt, std::nullopt, sections);
    layout()->addWidget(m_body);
    // Gives the focus back to a user who was typing. If access was lost meanwhile, the field is
    // absent or disabled and gets none.
    if (typing && m_field && m_field->isEnabled()) m_field->setFocus(Qt::OtherFocusReason);
}

} // namespace quayline
