/*
 * Stacks a heading, a search field, the owner's content and the owner's footer in a window-modal
 * dialog. The sheet filters nothing itself: typing is passed on through searchTextChanged, and the
 * owner may answer with new content. Content and footer go through replace, which keeps their
 * order whichever is set first. A request to close goes through reject to the owner's cancel
 * action, and dismiss does the actual closing.
 */
#include "settingswindow/pages/SettingsPickerSheet.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quayline {

namespace {

// The parts from top to bottom. The first two are used as layout indexes, while contentSlot and
// footerSlot tell replace which part it handles.
enum Slot { headerSlot, searchSlot, contentSlot, footerSlot };

} // namespace

// The frame is moved into m_frame first, so the body must read m_frame and not the parameter.
SettingsPickerSheet::SettingsPickerSheet(Frame frame, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr)
    , m_frame(std::move(frame)) {
    setWindowTitle(m_frame.title);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(m_frame.minimumSize);
    // The larger value wins in each direction: an ideal size of 400 x 600 with a minimum of 480 x
    // 300 opens at 480 x 600.
    resize(m_frame.idealSize.expandedTo(m_frame.minimumSize));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto* header = new QWidget;
    auto* headerLines = new QVBoxLayout(header);
    headerLines->setContentsMargins(20, 18, 20, 10);
    headerLines->setSpacing(2);
    auto* heading = new QLabel(m_frame.title);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(tunewell::settingsFont(heading->font(), 15, QFont::DemiBold));
    headerLines->addWidget(heading);
    if (m_frame.subtitle) {
        auto* subtitle = new tunewell::SettingsTintedLabel(*m_frame.subtitle, tunewell::SettingsTint::secondary);
        subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        headerLines->addWidget(subtitle);
    }
    m_layout->insertWidget(headerSlot, header);

    auto* searchRow = new QWidget;
    auto* searchLine = new QVBoxLayout(searchRow);
    searchLine->setContentsMargins(20, 0, 20, 10);
    m_search = new QLineEdit;
    m_search->setPlaceholderText(m_frame.searchPlaceholder);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(28);
    connect(m_search, &QLineEdit::textChanged, this, &SettingsPickerSheet::searchTextChanged);
    searchLine->addWidget(m_search);
    m_layout->insertWidget(searchSlot, searchRow);
}

QString SettingsPickerSheet::searchText() const {
    return m_search->text();
}

void SettingsPickerSheet::setSearchText(const QString& text) {
    m_search->setText(text);
}

void SettingsPickerSheet::setContent(QWidget* content) {
    replace(m_content, content, contentSlot);
}

void SettingsPickerSheet::setFooter(QWidget* footer) {
    replace(m_footer, footer, footerSlot);
}

// Content goes to index 2, right after the search row, and pushes down a footer that is already
// there; the footer goes to the end. Setting the same widget again returns early, since it would
// otherwise be deleted while in use. Null just removes the old widget.
void SettingsPickerSheet::replace(QWidget*& slot, QWidget* widget, int position) {
    if (slot == widget) return;
    if (slot) {
        m_layout->removeWidget(slot);
        // Deletion is put off so that a widget whose own signal led to its replacement still
        // exists when its handler returns.
        slot->deleteLater();
    }
    slot = widget;
    if (!widget) return;
    // The content takes what height there is; the footer sits under it.
    m_layout->insertWidget(position == contentSlot ? searchSlot + 1 : m_layout->count(), widget,
                           position == contentSlot ? 1 : 0);
}

// Calls done directly because reject is overridden here: a cancel action that calls dismiss would
// otherwise be called again.
void SettingsPickerSheet::dismiss() {
    QDialog::done(QDialog::Rejected);
}

// Without a cancel action the sheet closes itself, so Escape still has an effect.
void SettingsPickerSheet::reject() {
    if (m_frame.cancel)
        m_frame.cancel();
    else
        dismiss();
}

void SettingsPickerSheet::setVisible(bool visible) {
    // Placed before it becomes visible, so the sheet doesn't appear elsewhere and then jump.
    if (visible) tunewell::placeOverParentWindow(*this);
    QDialog::setVisible(visible);
}

void SettingsPickerSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as after minimizing; the focus then stays
    // where the user left it.
    if (event->spontaneous()) return;
    m_search->setFocus(Qt::OtherFocusReason);
}

} // namespace quayline
