#include "tunewell/SettingsButtonLoading.h"

#include <QAbstractButton>
#include <QEvent>
#include <QProgressBar>

namespace tunewell {

SettingsButtonLoading::SettingsButtonLoading(QAbstractButton* button)
    : QObject(button)
    , m_button(button) {
    button->installEventFilter(this);
}

void SettingsButtonLoading::setLoading(bool loading) {
    if (loading == m_loading) return;
    m_loading = loading;
    if (loading) {
        // The button keeps the width its title gave it.
        m_button->setMinimumWidth(m_button->sizeHint().width());
        m_title = m_button->text();
        m_button->setText(QString());
        if (!m_indicator) {
            m_indicator = new QProgressBar(m_button);
            m_indicator->setRange(0, 0); // busy, no end of its own
            m_indicator->setTextVisible(false);
            m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_indicator->setAccessibleName(tr("Loading"));
        }
        place();
        m_indicator->show();
    } else {
        m_button->setText(m_title);
        m_button->setMinimumWidth(0);
        if (m_indicator) m_indicator->hide();
    }
}

void SettingsButtonLoading::place() {
    if (!m_indicator) return;
    const QSize size(std::max(16, std::min(40, m_button->width() - 16)), 6);
    m_indicator->setGeometry(
        QRect(QPoint((m_button->width() - size.width()) / 2, (m_button->height() - size.height()) / 2), size));
}

bool SettingsButtonLoading::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_button) return false;
    if (event->type() == QEvent::Resize) place();
    if (!m_loading) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

} // namespace tunewell
