/*
 * Keeps the menu layout a panel draws and signals when it changes. A refresh asks the reader for a
 * new layout, and a counter decides on return whether the answer still counts; a press goes
 * straight to the reader. A second object tracks the Option key and, like the layout setter,
 * signals only on a real change.
 */
#include "services/window/NativeDockMenuModel.h"

#include <QGuiApplication>

namespace quayline {

NativeDockMenuModel::NativeDockMenuModel(QObject* parent)
    : QObject(parent) {}

void NativeDockMenuModel::setLayout(const NativeDockMenuLayout& layout) {
    if (m_layout == layout) return;
    m_layout = layout;
    Q_EMIT layoutChanged();
}

void NativeDockMenuModel::setSource(NativeDockMenuReader* reader, std::optional<NativeDockMenuTarget> target) {
    m_reader = reader;
    m_target = std::move(target);
}

void NativeDockMenuModel::refresh(NativeDockMenuReader& reader, const NativeDockMenuTarget& target, int childPanelDepth,
                                  bool updatesOpenAtLogin, std::function<void()> done) {
    // The callback keeps this number: if refresh 2 starts before refresh 1 answers, answer 1 finds
    // 2 in the member and is dropped. cancelRefresh() raises the counter to the same effect.
    const int generation = ++m_refreshGeneration;
    QPointer<NativeDockMenuModel> self(this);
    reader.layout(target, [self, generation, childPanelDepth, updatesOpenAtLogin,
                           done = std::move(done)](std::optional<NativeDockMenuLayout> layout) {
        if (layout && self && self->m_refreshGeneration == generation && !(*layout == self->m_layout)) {
            if (self->m_childPanelVisible && self->m_childPanelVisible(childPanelDepth)) {
                // An open submenu keeps its content; only Open at Login may follow the new read.
                if (updatesOpenAtLogin) {
                    self->m_layout.openAtLogin = layout->openAtLogin;
                    Q_EMIT self->layoutChanged();
                }
            } else {
                self->setLayout(*layout);
            }
        }
        // Runs for a dropped or absent layout as well, and even when the model is already gone.
        if (done) done();
    });
}

void NativeDockMenuModel::press(const NativeDockMenuItem& item, NativeDockMenuReader& reader,
                                const NativeDockMenuTarget& target, std::function<void()> done) {
    reader.press(target, item, [done = std::move(done)](bool) {
        if (done) done();
    });
}

// Without a QGuiApplication the cast gives null, so the keyboard is not queried and the key counts
// as up.
PanelOptionKeyState::PanelOptionKeyState(QObject* parent)
    : QObject(parent)
    , m_isHeld(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
               QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier)) {}

void PanelOptionKeyState::setHeld(bool held) {
    if (m_isHeld == held) return;
    m_isHeld = held;
    Q_EMIT heldChanged(held);
}

} // namespace quayline
