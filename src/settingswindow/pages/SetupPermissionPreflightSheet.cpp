#include "settingswindow/pages/SetupPermissionPreflightSheet.h"

#include "platform/Permissions.h"
#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

QString text(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

struct PermissionTexts {
    const char* title;
    const char* description;
};

// Looked up without a comment; theirs are "Setup permission title" and "Setup permission description".
PermissionTexts textsOf(SetupPermission permission) {
    switch (permission) {
    case SetupPermission::deviceControl:
        return {QT_TRANSLATE_NOOP("Quayline", "Accessibility"),
                QT_TRANSLATE_NOOP("Quayline", "Lets Quayline Pro see and arrange app windows, so clicks on the dock "
                                              "can show, hide and cycle them.")};
    case SetupPermission::screenRecording:
        return {QT_TRANSLATE_NOOP("Quayline", "Screen Recording"),
                QT_TRANSLATE_NOOP("Quayline", "Lets window previews show live thumbnails of your app windows.")};
    }
    return {"", ""};
}

QLabel* wrapped(const QString& shown) {
    auto* label = new QLabel(shown);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

SetupPermissionPreflightSheet::SetupPermissionPreflightSheet(int stepIndex, std::function<void()> onDone,
                                                             platform::Permissions* permissions, QWidget* parent)
    : QWidget(parent)
    , m_stepIndex(std::clamp(stepIndex, 0, stepCount() - 1))
    , m_onDone(std::move(onDone))
    , m_permissions(permissions)
    , m_refresh(new QTimer(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_progress = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
    column->addWidget(m_progress);

    m_steps = new QStackedLayout;
    m_steps->addWidget(makeWelcome());
    for (const SetupPermission permission : permissionSteps())
        m_steps->addWidget(makePermissionStep(permission));
    column->addLayout(m_steps, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(buttonSpacing);
    buttons->addStretch(1);
    m_back = new tunewell::SettingsSecondaryButton(text("Back", "Setup permission preflight button"),
                                                   [this] { setStepIndex(m_stepIndex - 1); });
    m_next = new tunewell::SettingsPrimaryButton(text("Next", "Setup permission preflight button"),
                                                 [this] { setStepIndex(m_stepIndex + 1); });
    m_done = new tunewell::SettingsPrimaryButton(text("Done", "Setup permission preflight button"), [this] {
        if (m_onDone) m_onDone();
    });
    for (QWidget* button :
         {static_cast<QWidget*>(m_back), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_done)}) {
        button->setFixedSize(buttonSize);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    m_refresh->setInterval(refreshInterval);
    connect(m_refresh, &QTimer::timeout, this, &SetupPermissionPreflightSheet::refresh);
    refresh();
}

SetupPermissionPreflightSheet::~SetupPermissionPreflightSheet() = default;

const std::vector<SetupPermission>& SetupPermissionPreflightSheet::permissionSteps() {
    static const std::vector<SetupPermission> steps{SetupPermission::deviceControl, SetupPermission::screenRecording};
    return steps;
}

QSet<SetupPermission>& SetupPermissionPreflightSheet::requested() {
    static QSet<SetupPermission> asked;
    return asked;
}

void SetupPermissionPreflightSheet::setStepIndex(int step) {
    step = std::clamp(step, 0, stepCount() - 1);
    if (step == m_stepIndex) return;
    m_stepIndex = step;
    refresh();
    Q_EMIT stepIndexChanged(step);
}

bool SetupPermissionPreflightSheet::isGranted(SetupPermission permission) const {
    if (!m_permissions) return false;
    switch (permission) {
    case SetupPermission::deviceControl:
        return m_permissions->isAccessibilityTrusted();
    case SetupPermission::screenRecording:
        return m_permissions->isScreenCaptureAllowed();
    }
    return false;
}

QString SetupPermissionPreflightSheet::shownTitle() const {
    return m_titles.at(std::size_t(m_stepIndex))->text();
}

QString SetupPermissionPreflightSheet::shownState(SetupPermission permission) const {
    const auto at = std::find(permissionSteps().begin(), permissionSteps().end(), permission);
    return m_states.at(std::size_t(at - permissionSteps().begin()))->text();
}

QWidget* SetupPermissionPreflightSheet::makeWelcome() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* title = wrapped(text("Welcome to Quayline Pro", "Setup permission preflight step title"));
    title->setFont(tunewell::settingsFont(title->font(), 20, QFont::DemiBold));
    m_titles.push_back(title);
    column->addWidget(title);
    column->addWidget(wrapped(text("A few permissions let the dock show and arrange your app windows. The next "
                                   "steps show what each one is for and whether it is granted.",
                                   "Setup permission preflight step description")));
    column->addStretch(1);
    return page;
}

QWidget* SetupPermissionPreflightSheet::makePermissionStep(SetupPermission permission) {
    const PermissionTexts texts = textsOf(permission);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* title = wrapped(text(texts.title, nullptr));
    title->setFont(tunewell::settingsFont(title->font(), 20, QFont::DemiBold));
    m_titles.push_back(title);
    column->addWidget(title);
    column->addWidget(wrapped(text(texts.description, nullptr)));
    QLabel* state = wrapped(QString());
    m_states.push_back(state);
    column->addWidget(state);
    auto* ask = new tunewell::SettingsSecondaryButton(text("Request Access", "Setup permission preflight button"),
                                                      [this, permission] { request(permission); });
    m_requestButtons.push_back(ask);
    column->addWidget(ask, 0, Qt::AlignLeft);
    column->addStretch(1);
    return page;
}

void SetupPermissionPreflightSheet::request(SetupPermission permission) {
    requested().insert(permission);
    if (m_permissions) {
        if (permission == SetupPermission::deviceControl)
            m_permissions->requestAccessibility();
        else
            m_permissions->requestScreenCapture();
    }
    refresh();
}

void SetupPermissionPreflightSheet::refresh() {
    const bool last = m_stepIndex == stepCount() - 1;
    m_steps->setCurrentIndex(m_stepIndex);
    m_back->setEnabled(m_stepIndex > 0);
    m_next->setVisible(!last);
    m_done->setVisible(last);
    // Return takes the step's way forward.
    m_next->setDefault(!last);
    m_done->setDefault(last);
    m_progress->setText(
        text("Step %1 of %2", "Setup permission preflight progress").arg(m_stepIndex + 1).arg(stepCount()));
    for (std::size_t i = 0; i < permissionSteps().size(); ++i) {
        const SetupPermission permission = permissionSteps()[i];
        const bool granted = isGranted(permission);
        if (granted)
            m_states[i]->setText(text("Granted", "Setup permission state"));
        else if (requested().contains(permission))
            m_states[i]->setText(
                text("Requested: grant it in the desktop's settings, then come back.", "Setup permission state"));
        else
            m_states[i]->setText(text("Not granted", "Setup permission state"));
        m_requestButtons[i]->setEnabled(!granted);
    }
}

void SetupPermissionPreflightSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    m_refresh->start();
}

void SetupPermissionPreflightSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_refresh->stop();
}

} // namespace quayline
