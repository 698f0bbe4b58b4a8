/*
 * Leads the user through the permission steps and ends on a page about what may be asked later.
 * m_stepIndex, m_state and m_requested decide what is shown, and sync is the one place that turns
 * them into texts and visibility. Fresh grants enter through takeState, from the shared
 * SystemPermissions object or from the platform service. sync ends in followAwaited, which polls
 * only while a visible step waits for a permission already asked for. A grant that arrives on its
 * own step moves the sheet on after a delay.
 */
#include "settingswindow/pages/SetupPermissionPreflightSheet.h"

#include "core/PermissionNames.h"
#include "core/SymbolCatalog.h"
#include "paneforge/SystemPermissions.h"
#include "platform/Permissions.h"
#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// The panes requestSetupPermission opens when a permission has been asked for before.
const QString accessibilityPane = QStringLiteral("com.apple.preference.security?Privacy_Accessibility");
const QString screenCapturePane = QStringLiteral("com.apple.preference.security?Privacy_ScreenCapture");

QString text(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

// Returns its argument so that a label can be set up inside the expression that adds it. Plain
// text keeps a translated string from being read as markup.
QLabel* wrapped(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// The step's symbol in white on the accent colour.
class StepTile : public QWidget {
public:
    // Keeps a pointer to the sheet's symbol name rather than a copy and reads it at each paint.
    // The string must stay in place while the tile can paint, and whoever changes it must call
    // update, as sync does.
    explicit StepTile(const QString* symbol)
        : m_symbol(symbol) {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(plate, tunewell::accentColor(palette()));
        const QSize glyph(24, 24);
        // Centres the glyph: (44 - 24) / 2 leaves 10 on each side. The image is rendered at the
        // screen's pixel ratio and drawn into the logical size, so it stays sharp.
        painter.drawImage(QRectF(QPointF((width() - glyph.width()) / 2.0, (height() - glyph.height()) / 2.0), glyph),
                          SymbolCatalog::render(*m_symbol, glyph, Qt::white, devicePixelRatioF()));
    }

private:
    const QString* m_symbol;
};

// A warning in a yellow box, with an optional button.
QWidget* noticeCallout(QLabel*& textLabel, tunewell::SettingsSecondaryButton* button) {
    class Callout : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor fill(Qt::yellow), border(Qt::yellow);
            fill.setAlphaF(0.14);
            border.setAlphaF(0.45);
            painter.setPen(QPen(border, 1));
            painter.setBrush(fill);
            // The inset of half the pen width keeps the one-pixel border wholly inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        }
    };
    auto* callout = new Callout;
    auto* row = new QHBoxLayout(callout);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* symbol = new QLabel;
    symbol->setPixmap(QPixmap::fromImage(
        SymbolCatalog::render(QStringLiteral("exclamationmark.triangle.fill"), QSize(16, 16), QColor(Qt::yellow))));
    row->addWidget(symbol);
    // The new label is handed back through the reference, so the caller can set its text once this
    // function has returned.
    textLabel = wrapped(new QLabel);
    QFont bold = textLabel->font();
    bold.setBold(true);
    textLabel->setFont(bold);
    row->addWidget(textLabel, 1);
    // The layout puts the button inside the box, so hiding the box also takes the button off
    // screen.
    row->addWidget(button);
    return callout;
}

} // namespace

// One set for the whole process: a sheet opened later still knows what was asked before, while a
// restart of the application begins with an empty set.
QSet<SetupPermission>& requestedSetupPermissions() {
    static QSet<SetupPermission> requested;
    return requested;
}

// The first call for a permission makes the request, and later calls open the settings pane. For
// deviceControl the first call runs requestAccessibility and the second opens accessibilityPane.
// Without a permissions service it returns before recording anything.
void requestSetupPermission(SetupPermission permission, platform::Permissions* permissions) {
    if (!permissions) return;
    if (requestedSetupPermissions().contains(permission)) {
        permissions->openSettingsPane(permission == SetupPermission::deviceControl ? accessibilityPane
                                                                                    : screenCapturePane);
        return;
    }
    requestedSetupPermissions().insert(permission);
    if (permission == SetupPermission::deviceControl)
        permissions->requestAccessibility();
    else
        permissions->requestScreenCapture();
}

// The step is clamped for display, while m_toldIndex keeps the value passed in. A step of -1 gives
// m_stepIndex 0 and m_toldIndex -1, and that difference makes showEvent report the corrected step
// to the owner.
SetupPermissionPreflightSheet::SetupPermissionPreflightSheet(int stepIndex, std::function<void()> onDone,
                                                             Services services, QWidget* parent)
    : QWidget(parent)
    , m_stepIndex(std::clamp(stepIndex, 0, stepCount - 1))
    , m_toldIndex(stepIndex)
    , m_onDone(std::move(onDone))
    , m_services(std::move(services))
    , m_requested(requestedSetupPermissions()) {
    // The state is set directly and not through takeState, so a permission granted beforehand
    // doesn't count as newly arrived and the sheet doesn't move on by itself. With neither source,
    // m_state keeps its initial value.
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared()) {
        m_state = shared->currentState();
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, this,
                &SetupPermissionPreflightSheet::takeState);
    } else if (m_services.permissions) {
        m_state = {m_services.permissions->isAccessibilityTrusted(), m_services.permissions->isScreenCaptureAllowed()};
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    // The symbol name is filled in by the sync at the end of the constructor, before the tile can
    // be painted.
    m_tile = new StepTile(&m_symbol);
    header->addWidget(m_tile, 0, Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(5);
    m_stepLine = new tunewell::SettingsTintedLabel(QString(), 0.76);
    m_title = wrapped(new QLabel);
    m_title->setFont(tunewell::settingsFont(m_title->font(), 17, QFont::DemiBold));
    m_instruction = new tunewell::SettingsTintedLabel(QString(), 0.76);
    wrapped(m_instruction);
    heading->addWidget(m_stepLine);
    heading->addWidget(m_title);
    heading->addWidget(m_instruction);
    header->addLayout(heading, 1);
    column->addLayout(header);

    m_summary = new tunewell::SettingsTintedLabel(QString(), 0.76);
    column->addWidget(wrapped(m_summary));
    m_status = wrapped(new QLabel);
    column->addWidget(m_status);
    m_restart = new tunewell::SettingsSecondaryButton(text("Restart", "Setup permission preflight restart button"),
                                                      [this] {
                                                          if (m_services.restart) m_services.restart();
                                                      });
    // This call sets m_noticeText, so the text can be set only after it.
    m_notice = noticeCallout(m_noticeText, m_restart);
    m_noticeText->setText(text("Restart Quayline Pro after turning it on.", "Setup permission preflight restart notice"));
    column->addWidget(m_notice);

    m_later = new QWidget;
    auto* later = new QVBoxLayout(m_later);
    later->setContentsMargins(0, 0, 0, 0);
    later->setSpacing(10);
    // QT_TRANSLATE_NOOP only marks the strings for the translation tools; the lookup happens in
    // the loop below, through text.
    const struct {
        const char* symbol;
        const char* title;
        const char* text;
    } laterRows[] = {
        {"app.badge.checkmark", QT_TRANSLATE_NOOP("Quayline", "Automation"),
         QT_TRANSLATE_NOOP("Quayline", "When a widget uses the file manager, mail, notes, or desktop automation.")},
        {"folder", QT_TRANSLATE_NOOP("Quayline", "Files and Folders"),
         QT_TRANSLATE_NOOP("Quayline", "When you pick a folder or add a file widget.")},
        {"square.grid.2x2.fill", QT_TRANSLATE_NOOP("Quayline", "Widget Data"),
         QT_TRANSLATE_NOOP("Quayline", "Calendar, Contacts, Photos, location, or microphone, when you add that widget.")},
    };
    for (const auto& entry : laterRows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* symbol = new QLabel;
        symbol->setFixedWidth(20);
        symbol->setPixmap(QPixmap::fromImage(SymbolCatalog::render(
            QLatin1String(entry.symbol), QSize(16, 16), tunewell::primaryColor(palette(), 0.68))));
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* title = wrapped(new QLabel(text(entry.title, "Setup permission preflight title")));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* summary = new tunewell::SettingsTintedLabel(
            text(entry.text, "Setup permission preflight later summary"), 0.76);
        texts->addWidget(title);
        texts->addWidget(wrapped(summary));
        // Stored in pairs, title before summary, because laterRows reads the labels two at a time.
        m_laterLabels.push_back(title);
        m_laterLabels.push_back(summary);
        row->addLayout(texts, 1);
        later->addLayout(row);
    }
    column->addWidget(m_later);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The step buttons pass a neighbouring index without checking the ends, as setStepIndex clamps
    // it.
    m_back = new tunewell::SettingsSecondaryButton(text("Back", "Setup permission preflight back button"),
                                                   [this] { setStepIndex(m_stepIndex - 1); });
    m_notNow = new tunewell::SettingsSecondaryButton(text("Not Now", "Setup permission preflight skip button"),
                                                     [this] { setStepIndex(m_stepIndex + 1); });
    m_allow = new tunewell::SettingsPrimaryButton(text("Allow", "Setup permission request button"),
                                                  [this] { request(); });
    // Does the same as Not Now. sync shows Next for a granted permission and Not Now for one still
    // open.
    m_next = new tunewell::SettingsPrimaryButton(text("Next", "Setup permission preflight next button"),
                                                 [this] { setStepIndex(m_stepIndex + 1); });
    m_done = new tunewell::SettingsPrimaryButton(text("Done", "Setup permission preflight done button"), [this] {
        if (m_onDone) m_onDone();
    });
    for (QWidget* button : std::initializer_list<QWidget*>{m_back, m_notNow, m_allow, m_next, m_done})
        button->setMinimumSize(buttonSize);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    buttons->addWidget(m_notNow);
    buttons->addWidget(m_allow);
    buttons->addWidget(m_next);
    buttons->addWidget(m_done);
    column->addLayout(buttons);

    // A grant given in the desktop's settings is looked for as soon as the user comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A hidden sheet skips the check, since showEvent refreshes anyway.
        if (state == Qt::ApplicationActive && isVisible()) refresh();
    });
    // Needs every widget made above. The sheet is not visible yet, so this call starts no polling.
    sync();
}

// The repeating callback holds a plain pointer to this sheet and must be cancelled before the
// sheet goes. The delayed move in advanceFrom needs no cancelling, because it checks a QPointer.
SetupPermissionPreflightSheet::~SetupPermissionPreflightSheet() {
    if (m_poll && m_services.scheduler) m_services.scheduler->cancel(m_poll);
}

// Listed in the order of the steps; currentPermission maps the indexes 0 and 1 to the same two
// values and must be kept in line with it.
const std::vector<SetupPermission>& SetupPermissionPreflightSheet::permissionSteps() {
    static const std::vector<SetupPermission> steps{SetupPermission::deviceControl, SetupPermission::screenRecording};
    return steps;
}

// An index outside the range ends on the nearest step: going back from 0 asks for -1, which
// becomes 0 and returns without a signal.
void SetupPermissionPreflightSheet::setStepIndex(int step) {
    step = std::clamp(step, 0, stepCount - 1);
    if (step == m_stepIndex) return;
    m_stepIndex = step;
    // Records the step as reported, so the next showEvent doesn't send it again.
    m_toldIndex = step;
    sync();
    // Sent after sync, so a listener that reads the sheet finds the new step's texts.
    Q_EMIT stepIndexChanged(step);
}

// No value means the closing page, which asks for nothing; the other methods tell that page by it.
std::optional<SetupPermission> SetupPermissionPreflightSheet::currentPermission() const {
    if (m_stepIndex <= 0) return SetupPermission::deviceControl;
    if (m_stepIndex == 1) return SetupPermission::screenRecording;
    return std::nullopt;
}

bool SetupPermissionPreflightSheet::isGranted(SetupPermission permission) const {
    return permission == SetupPermission::deviceControl ? m_state.accessibilityGranted : m_state.screenCaptureGranted;
}

QString SetupPermissionPreflightSheet::stepLine() const {
    return m_stepLine->text();
}
QString SetupPermissionPreflightSheet::title() const {
    return m_title->text();
}
QString SetupPermissionPreflightSheet::instruction() const {
    // isHidden reports what sync decided for the label itself, so the answer is right even before
    // the sheet is on screen, when isVisible would be false for every label.
    return m_instruction->isHidden() ? QString() : m_instruction->text();
}
QString SetupPermissionPreflightSheet::summary() const {
    return m_summary->isHidden() ? QString() : m_summary->text();
}
// sync never shows the status and the notice together: the notice belongs to an ungranted screen
// recording step, where the status is hidden.
QString SetupPermissionPreflightSheet::status() const {
    if (!m_status->isHidden()) return m_status->text();
    if (!m_notice->isHidden()) return m_noticeText->text();
    return {};
}

QStringList SetupPermissionPreflightSheet::laterRows() const {
    QStringList rows;
    // Six labels give rows at 0, 2 and 4. Testing i + 1 against the size avoids the unsigned wrap
    // that size() - 1 would have on an empty list.
    for (std::size_t i = 0; i + 1 < m_laterLabels.size(); i += 2)
        rows << m_laterLabels[i]->text() + QStringLiteral(": ") + m_laterLabels[i + 1]->text();
    return rows;
}

void SetupPermissionPreflightSheet::request() {
    const std::optional<SetupPermission> permission = currentPermission();
    if (!permission) return;
    requestSetupPermission(*permission, m_services.permissions);
    // The sheet's own copy must be updated before sync, which takes the button title from it and
    // starts the polling on it.
    m_requested.insert(*permission);
    sync();
}

void SetupPermissionPreflightSheet::refresh() {
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared()) {
        shared->refresh(); // publishes through currentStateChanged
    } else if (m_services.permissions) {
        // Runs at each poll, even with nothing new. That is harmless, because takeState moves on
        // only when a grant changes from false to true.
        takeState({m_services.permissions->isAccessibilityTrusted(), m_services.permissions->isScreenCaptureAllowed()});
    }
}

// Compares the old state with the new one to find a grant that has just arrived. If accessibility
// turns from false to true at step 0 the sheet moves on; the same change at step 1 only updates
// what is shown.
void SetupPermissionPreflightSheet::takeState(const paneforge::PermissionState& state) {
    const paneforge::PermissionState before = m_state;
    m_state = state;
    // Only a grant that arrives while its own step shows moves on.
    const bool accessibilityArrived = !before.accessibilityGranted && state.accessibilityGranted && m_stepIndex == 0;
    const bool screenArrived = !before.screenCaptureGranted && state.screenCaptureGranted && m_stepIndex == 1;
    // Comes before the move so that the step shows as allowed while the delay runs, and so that
    // the polling for it stops.
    sync();
    if (accessibilityArrived || screenArrived) advanceFrom(m_stepIndex);
}

// Brings the window forward first, as the user may still be in the desktop's settings.
void SetupPermissionPreflightSheet::advanceFrom(int step) {
    if (QWidget* shown = window(); shown && !shown->isActiveWindow()) {
        shown->raise();
        shown->activateWindow();
    }
    const QPointer<SetupPermissionPreflightSheet> self(this);
    // Much can happen during the delay. The sheet may be deleted, which the QPointer catches. The
    // user may also press Next: if step 0 was granted and step 1 already shows, the check fails
    // and step 1 is not skipped.
    const auto moveOn = [self, step] {
        if (self && self->m_stepIndex == step) self->setStepIndex(step + 1);
    };
    if (m_services.scheduler)
        m_services.scheduler->scheduleAfterContinuous(advanceDelay, moveOn);
    else
        moveOn();
}

// Sets everything from the current state and can be called at any time. It doesn't emit the step
// signal itself.
void SetupPermissionPreflightSheet::sync() {
    const std::optional<SetupPermission> permission = currentPermission();
    const bool granted = permission && isGranted(*permission);
    const bool asked = permission && m_requested.contains(*permission);
    // The index counts from zero, so index 0 reads as step 1.
    m_stepLine->setText(text("Step %1 of %2", "Setup permission preflight step line")
                            .arg(m_stepIndex + 1)
                            .arg(stepCount));
    const QString instructionFormat = text("Click Allow, then turn on Quayline Pro in %1.",
                                           "Setup permission preflight instruction");
    // Comparing an optional without a value to a permission gives false, so the closing page falls
    // through to the last branch.
    if (permission == SetupPermission::deviceControl) {
        m_symbol = QStringLiteral("hand.raised.fill");
        m_title->setText(accessibilityPermissionName());
        m_instruction->setText(instructionFormat.arg(accessibilityPermissionName()));
        m_summary->setText(text("Needed to see and switch your windows. Quayline Pro doesn't read your passwords, "
                                "messages, or documents.",
                                "Setup permission preflight summary"));
    } else if (permission == SetupPermission::screenRecording) {
        m_symbol = QStringLiteral("rectangle.dashed.badge.record");
        m_title->setText(text("Screen Recording", "Permission name"));
        m_instruction->setText(instructionFormat.arg(screenRecordingPermissionName()));
        m_summary->setText(text("Shows live window thumbnails. Nothing is recorded or sent anywhere.",
                                "Setup permission preflight summary"));
    } else {
        m_symbol = QStringLiteral("checkmark.shield");
        m_title->setText(text("Your Desktop May Ask Later", "Setup permission preflight later title"));
        m_instruction->setText(
            text("Only when you use a feature that needs it.", "Setup permission preflight later description"));
    }
    // The tile reads m_symbol through its pointer and cannot notice the new name, so it has to be
    // told to repaint.
    m_tile->update();
    m_instruction->setVisible(!permission || !granted);
    // On the closing page the summary keeps the text of the previous step but is hidden, and the
    // summary method then returns an empty string.
    m_summary->setVisible(bool(permission));
    m_later->setVisible(!permission);

    // A granted step always shows its status. An ungranted one shows it only for deviceControl
    // once asked; screen recording uses the restart notice below instead.
    m_status->setVisible(permission && (granted || (asked && *permission == SetupPermission::deviceControl)));
    if (granted) {
        m_status->setText(text("Allowed", "Setup permission preflight granted status"));
        m_status->setForegroundRole(QPalette::NoRole);
        // Starts from the sheet's palette, so only the text colour differs from the surroundings.
        QPalette green = palette();
        green.setColor(QPalette::WindowText, QColor(52, 168, 83));
        m_status->setPalette(green);
    } else {
        m_status->setText(text("Turn on Quayline Pro in the desktop's settings. This updates automatically.",
                               "Setup permission preflight waiting status"));
        // Takes the green away again when the sheet goes from a granted step to one that is still
        // open.
        m_status->setPalette(palette());
    }
    m_notice->setVisible(permission == SetupPermission::screenRecording && !granted);
    // The button sits inside the notice, so it is seen only when the notice shows and the
    // permission has been asked for.
    m_restart->setVisible(asked);

    // An open first step shows Not Now and Allow, a granted one only Next. The second step adds
    // Back, and the closing page has Back and Done.
    m_back->setVisible(m_stepIndex >= 1);
    m_done->setVisible(!permission);
    m_next->setVisible(permission && granted);
    m_notNow->setVisible(permission && !granted);
    m_allow->setVisible(permission && !granted);
    m_allow->setText(asked ? text("Open Settings", "Setup permission preflight open settings button")
                           : text("Allow", "Setup permission request button"));
    // Kept at the end of sync, so that a change of step, grant or request also starts or stops the
    // polling.
    followAwaited();
}

// Keeps at most one repeating poll, for the permission the visible step waits for. That needs a
// visible sheet, a step with a permission, an earlier request and no grant yet.
void SetupPermissionPreflightSheet::followAwaited() {
    const std::optional<SetupPermission> permission = currentPermission();
    std::optional<SetupPermission> awaited;
    if (isVisible() && permission && m_requested.contains(*permission) && !isGranted(*permission))
        awaited = permission;
    // Nothing to do if the same permission is awaited and a poll runs exactly when one is needed.
    // With none awaited and m_poll at 0 it returns here.
    if (awaited == m_polled && (m_poll != 0) == bool(awaited)) return;
    // The old poll is cancelled before a new one starts, so moving from one asked step to another
    // doesn't leave two running.
    if (m_poll && m_services.scheduler) m_services.scheduler->cancel(m_poll);
    m_poll = 0;
    m_polled = awaited;
    if (!awaited || !m_services.scheduler) return;
    m_poll = m_services.scheduler->scheduleRepeating(pollInterval, [this] { refresh(); });
    // Checks at once instead of waiting a full interval. The refresh can lead back here through
    // takeState and sync; m_polled and m_poll are already set by then, so that inner call returns
    // early.
    refresh();
}

void SetupPermissionPreflightSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A stored step outside the steps is written back as the one shown.
    if (m_toldIndex != m_stepIndex) {
        // Set before the signal, so a handler that causes another show event doesn't get the same
        // report twice.
        m_toldIndex = m_stepIndex;
        Q_EMIT stepIndexChanged(m_stepIndex);
    }
    refresh();
    // Called directly because refresh may bring no state change and so no sync, yet the polling
    // can start only now that the sheet is visible.
    followAwaited();
}

void SetupPermissionPreflightSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The sheet no longer counts as visible here, so nothing is awaited and the poll is cancelled.
    // A minimized window still counts as visible in Qt, so polling goes on there.
    followAwaited();
}

} // namespace quayline
