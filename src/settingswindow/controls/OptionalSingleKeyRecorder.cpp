/*
 * Connects a key recorder button to a key value held elsewhere, reached through the binding's two
 * functions.
 */
#include "settingswindow/controls/OptionalSingleKeyRecorder.h"

#include "settingswindow/controls/SingleKeyRecorderButton.h"

#include <QHBoxLayout>

namespace quayline {

OptionalSingleKeyRecorder::OptionalSingleKeyRecorder(platform::KeyTap* keyTap, Binding binding,
                                                     bool capturesModifierKeys,
                                                     std::function<bool(std::uint16_t)> hasConflict, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(binding))
    , m_hasConflict(std::move(hasConflict))
    , m_button(new SingleKeyRecorderButton(keyTap)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the button to the layout makes it a child of this widget, which then deletes it.
    layout->addWidget(m_button);
    m_button->setCapturesModifierKeys(capturesModifierKeys);
    m_button->setOnCapture([this](std::optional<std::uint16_t> keyCode) {
        // Returning false rejects the key before anything is stored. Clearing carries no key and
        // skips the test, as does a recorder without a conflict function.
        if (keyCode && m_hasConflict && m_hasConflict(*keyCode)) return false;
        m_binding.setKeyCode(keyCode);
        // The button shows what the binding returns after the write, not the captured key itself.
        refresh();
        return true;
    });
    refresh();
}

void OptionalSingleKeyRecorder::refresh() {
    m_button->setKeyCode(m_binding.keyCode());
}

} // namespace quayline
