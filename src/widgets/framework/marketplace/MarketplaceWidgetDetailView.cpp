/*
 * Builds the detail page of one catalogue entry: a scrolling column with preview, title,
 * description and facts above a footer that stays in place. The entry and the flags are the whole
 * input; new flags or a change of the marketplace generation setting lead to rebuild, which
 * replaces the column and the footer instead of patching them. The buttons only call the owner's
 * actions and change no state here, so the owner has to pass new flags through setFlags for the
 * page to follow. Pointers to inner widgets go stale with each rebuild.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "kit/SettingsSheetMinSize.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/WidgetTintedFace.h"
#include "widgets/framework/marketplace/FileSizeText.h"
#include "widgets/framework/marketplace/MarketplaceWidgetActionState.h"
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"
#include "widgets/framework/marketplace/MarketplaceWidgetStatusLabel.h"
#include "widgets/framework/marketplace/TextOpacity.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// QLabel would otherwise guess the format and could render a catalogue text that looks like
// markup; this way its characters show as they are.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* symbolLabel(const QString& symbol, const QColor& colour, int side) {
    auto* label = new QLabel;
    label->setPixmap(SymbolCatalog::icon(symbol, colour).pixmap(side, side));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The box a preview without a picture stands in: the desktop gradient of the settings' sample pictures, with
// the widget in its centre.
class PreviewBox final : public QWidget {
public:
    // Only the height is fixed, at the slot plus 76, so a slot of 60 gives 136; the width follows
    // the column. Adding the content to the layout makes the box its parent, and the two are
    // deleted together.
    PreviewBox(qreal slot, QWidget* content) {
        setFixedHeight(int(slot + 76));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor::fromRgbF(0.30f, 0.42f, 0.60f));
        gradient.setColorAt(1, QColor::fromRgbF(0.58f, 0.66f, 0.74f));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(shape, gradient);
    }
};

} // namespace

MarketplaceWidgetDetailView::MarketplaceWidgetDetailView(const MarketplaceWidgetEntry& widget, Flags flags,
                                                         Actions actions, WidgetMarketplace& marketplace, qreal slot,
                                                         LivePreview livePreview, QWidget* parent)
    : QWidget(parent)
    , m_widget(widget)
    , m_flags(flags)
    , m_actions(std::move(actions))
    , m_marketplace(marketplace)
    , m_slot(slot)
    , m_livePreview(std::move(livePreview))
    , m_scroll(new QScrollArea(this))
    , m_footer(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The hidden bars still hold the scroll position, which rebuild reads and restores.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The stretch gives spare height to the scroll area, so the footer keeps its own height and
    // stays in view.
    layout->addWidget(m_scroll, 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setTextOpacity(divider, 0.18);
    layout->addWidget(divider);
    layout->addWidget(m_footer);
    setMinimumSize(minimumWidth, minimumHeight);
    settingsSheetMinSize(this, minimumWidth, minimumHeight);

    // The generation can change while the flags stay equal. Rebuilding on it makes the preview
    // look up the widget's provider again.
    m_generation = SettingsStore::changes({&SettingsKeys::marketplaceWidgetGeneration()}, false);
    connect(m_generation.get(), &SettingsChanges::changed, this, &MarketplaceWidgetDetailView::rebuild);
    rebuild();
}

MarketplaceWidgetDetailView::~MarketplaceWidgetDetailView() = default;

void MarketplaceWidgetDetailView::setFlags(Flags flags) {
    // Equal flags stop here, since a rebuild would throw away the live preview and the buttons for
    // nothing.
    if (flags == m_flags) return;
    m_flags = flags;
    rebuild();
}

bool MarketplaceWidgetDetailView::needsNewerClient() const {
    return !m_widget.isInstallable();
}

// No list at all means both layouts, while an empty list means none. Other values in the list are
// ignored, so a list with only "vertical" gives "Vertical".
QString MarketplaceWidgetDetailView::layoutsText(const std::optional<QStringList>& orientations) {
    const bool horizontal = !orientations || orientations->contains(QStringLiteral("horizontal"));
    const bool vertical = !orientations || orientations->contains(QStringLiteral("vertical"));
    if (horizontal && vertical) return tr("Horizontal and Vertical");
    if (horizontal) return tr("Horizontal");
    if (vertical) return tr("Vertical");
    return tr("None");
}

// A missing span counts as 2. Spans of 1 and less, 0 included, read as small, and 3 and more as
// large.
QString MarketplaceWidgetDetailView::sizeText(const std::optional<int>& maxSlotSpan) {
    if (!maxSlotSpan || *maxSlotSpan == 2) return tr("Up to Medium");
    if (*maxSlotSpan <= 1) return tr("Up to Small");
    return tr("Up to Large");
}

// Takes the first that can be had: the entry's own picture, the live rendering of a loaded widget,
// the tinted face. Only the last two set m_preview; for the artwork rebuild does it.
QWidget* MarketplaceWidgetDetailView::makePreview() {
    if (m_widget.preview) return new MarketplaceWidgetArtwork(m_widget, 14, 1080);
    QWidget* content = nullptr;
    if (m_marketplace.provider(m_widget.id) && m_livePreview) {
        // Keeps the span within 1 to 3 whatever the marketplace reports: 0 becomes 1 and 5 becomes
        // 3.
        const int span = std::clamp(m_marketplace.maxSlotSpan(m_widget.id), 1, 3);
        content = m_livePreview(WidgetInstance::make(m_widget.id), span, m_slot, true);
        // The hook may return nothing even for a loaded widget; the face below then takes its
        // place.
        if (content) {
            const int generation = SettingsStore::read(SettingsKeys::marketplaceWidgetGeneration());
            // The name joins id, span and generation, so id "clock" with span 2 at generation 7
            // gives "clock-2-7", and a rendering from another generation can be told apart.
            content->setObjectName(
                QStringList{m_widget.id, QString::number(span), QString::number(generation)}.join(u'-'));
        }
    }
    if (!content) content = new WidgetTintedFace(m_widget.id, m_widget.name, m_widget.iconSymbol);
    // Points to the content and not to the box around it.
    m_preview = content;
    return new PreviewBox(m_slot, content);
}

QWidget* MarketplaceWidgetDetailView::makeTitleBlock() {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    QLabel* name = plainLabel(m_widget.name);
    name->setObjectName(QStringLiteral("name"));
    name->setFont(widgetFont(WidgetTextStyle::title2, QFont::DemiBold, name->font()));
    column->addWidget(name);
    auto* authorRow = new QHBoxLayout;
    authorRow->setSpacing(4);
    QLabel* author = plainLabel(m_widget.author);
    author->setObjectName(QStringLiteral("author"));
    author->setFont(widgetFont(WidgetTextStyle::callout, QFont::Normal, author->font()));
    setTextOpacity(author, 0.76);
    authorRow->addWidget(
        symbolLabel(QStringLiteral("person.crop.circle"), tunewell::primaryColor(palette(), 0.76), 14));
    authorRow->addWidget(author);
    // Takes the rest of the row, so that the name stays next to its symbol.
    authorRow->addStretch(1);
    column->addLayout(authorRow);
    return block;
}

QWidget* MarketplaceWidgetDetailView::makeFact(const QString& label, const QString& symbol, const QString& value) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* icon = symbolLabel(symbol, tunewell::primaryColor(palette(), 0.68), 14);
    // One width for each icon, whatever its symbol, so that the titles of the facts line up.
    icon->setFixedWidth(18);
    layout->addWidget(icon);
    QLabel* title = plainLabel(label);
    title->setFont(widgetFont(WidgetTextStyle::callout, QFont::Normal, title->font()));
    layout->addWidget(title);
    // The spacing is the smallest gap between title and value; the stretch after it pushes the
    // value to the trailing edge.
    layout->addSpacing(12);
    layout->addStretch(1);
    QLabel* shown = plainLabel(value);
    shown->setObjectName(QStringLiteral("value"));
    shown->setFont(title->font());
    setTextOpacity(shown, 0.76);
    layout->addWidget(shown);
    tunewell::SettingsCard* card = tunewell::settingsStyle(row, {14, false, 10, 8});
    // The label is the translated text, so this name changes with the language. The value label
    // has the same name in each card and has to be looked up inside its card.
    card->setObjectName(QStringLiteral("fact:") + label);
    return card;
}

void MarketplaceWidgetDetailView::rebuild() {
    // Read before the column is replaced, as the new content brings its own scroll range.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    if (m_flags.isOnTrial) {
        auto* note = new tunewell::SettingsNote(
            SafeLocalizedFormat::format(
                "Trying %@. It's in your dock now. End the trial or get the widget to close this window.",
                m_widget.name),
            QStringLiteral("play.circle.fill"), tunewell::SettingsNote::NoteStyle::warning);
        note->setObjectName(QStringLiteral("trialNote"));
        layout->addWidget(note);
    }
    // Cleared first, so that the test below can tell whether makePreview set it; otherwise it
    // would keep pointing into the old column.
    m_preview = nullptr;
    QWidget* preview = makePreview();
    if (!m_preview) m_preview = preview;
    layout->addWidget(preview);
    layout->addWidget(makeTitleBlock());
    QLabel* description = plainLabel(m_widget.description);
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);
    description->setFont(widgetFont(WidgetTextStyle::body, QFont::Normal, description->font()));
    layout->addWidget(description);

    auto* facts = new QVBoxLayout;
    facts->setSpacing(6);
    facts->addWidget(
        makeFact(tr("Layouts"), QStringLiteral("rectangle.split.2x1"), layoutsText(m_widget.orientations)));
    facts->addWidget(makeFact(tr("Size"), QStringLiteral("square.resize"), sizeText(m_widget.maxSlotSpan)));
    // Without a stated size the row is left out.
    if (m_widget.bundleSize)
        facts->addWidget(
            makeFact(tr("Download"), QStringLiteral("arrow.down.circle"), fileSizeText(*m_widget.bundleSize)));
    layout->addLayout(facts);
    // Does not depend on the widget being installed, so an installed one can show this warning
    // while the footer offers its update.
    if (needsNewerClient()) {
        auto* warning = new tunewell::SettingsNote(
            tr("Requires app update. This widget needs a newer version of Quayline Pro."),
            QStringLiteral("exclamationmark.triangle.fill"), tunewell::SettingsNote::NoteStyle::warning);
        warning->setObjectName(QStringLiteral("clientWarning"));
        layout->addWidget(warning);
    }
    // Keeps the content at the top when the window is taller than it needs.
    layout->addStretch(1);
    // The old content goes once the event that changed it is done: a button of it may be running its click.
    if (QWidget* old = m_scroll->takeWidget()) old->deleteLater();
    m_scroll->setWidget(column);
    // The bar limits the value to its current range, so a shorter column ends at its own last
    // position.
    m_scroll->verticalScrollBar()->setValue(scrolled);

    // A widget can hold only one layout, so the old one has to go before the new one is installed.
    // This leaves the buttons in place, and on the first build there is no layout to delete.
    delete m_footer->layout();
    for (QWidget* old : m_footer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Deletion waits for the event loop, so the old widgets are hidden at once, and their
        // names are cleared so that a search by name finds the new buttons.
        old->hide();
        old->setObjectName(QString());
        old->deleteLater();
    }
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(20, 14, 20, 14);
    footer->setSpacing(10);
    fillFooter(footer);
    // The sheet is a dialog: Return must not install the widget behind the user's back.
    for (QPushButton* button : m_footer->findChildren<QPushButton*>()) {
        button->setDefault(false);
        // Push buttons inside a QDialog are auto-default unless told otherwise, so clearing the
        // default alone would let the focused one answer Return.
        button->setAutoDefault(false);
    }
    // Sent once column and footer are both in place. The first one comes from the constructor,
    // before a caller can connect.
    Q_EMIT rebuilt();
}

void MarketplaceWidgetDetailView::fillFooter(QHBoxLayout* footer) {
    // Pushes the buttons to the trailing end.
    footer->addStretch(1);
    // Wraps an action for a button: the closure holds its own copy, and an unset action makes the
    // click do nothing.
    const auto run = [](const std::function<void()>& action) {
        return [action] {
            if (action) action();
        };
    };
    // During a try-out the footer offers only these two ways out, with no Close button.
    if (m_flags.isOnTrial) {
        auto* end = new tunewell::SettingsSecondaryButton(tr("End Trial"), run(m_actions.onEndTrial), m_footer);
        end->setObjectName(QStringLiteral("endTrial"));
        // The try-out cannot be ended from here while its widget is being installed.
        end->setEnabled(!m_flags.isInstalling);
        footer->addWidget(end);
        auto* get = new tunewell::SettingsPrimaryButton(tr("Get"), run(m_actions.onInstallFromTrial), m_footer);
        get->setObjectName(QStringLiteral("installFromTrial"));
        get->setLoading(m_flags.isInstalling);
        footer->addWidget(get);
        return;
    }
    auto* close = new tunewell::SettingsSecondaryButton(tr("Close"), run(m_actions.onClose), m_footer);
    close->setObjectName(QStringLiteral("close"));
    footer->addWidget(close);
    // An installed widget has nothing to try, so it gets no such button.
    if (!m_flags.isInstalled) {
        auto* tryIt = new tunewell::SettingsSecondaryButton(tr("Try It"), run(m_actions.onStartTrial), m_footer);
        tryIt->setObjectName(QStringLiteral("tryIt"));
        tryIt->setIcon(SymbolCatalog::icon(QStringLiteral("play.circle"), palette().color(QPalette::ButtonText)));
        tryIt->setLoading(m_flags.isTrialLoading);
        // Also off while an install runs, the counterpart of the install button being off while a
        // try-out loads.
        tryIt->setEnabled(!m_flags.isInstalling && !needsNewerClient());
        tryIt->setToolTip(needsNewerClient() ? tr("This widget requires a newer version of Quayline Pro")
                                             : tr("Add this widget to your dock temporarily without installing it"));
        footer->addWidget(tryIt);
    }
    // The try-out case has returned above, so no try-out id is passed and the on-trial status
    // cannot come back. An installed widget with an update gives the Update button; without one it
    // falls through to the status label.
    const MarketplaceWidgetActionState state =
        MarketplaceWidgetActionState::choose(m_widget, m_flags.isInstalled, m_flags.hasUpdate, std::nullopt);
    if (state.kind == MarketplaceWidgetActionState::Kind::install) {
        auto* install = new tunewell::SettingsPrimaryButton(state.isUpdate ? tr("Update") : tr("Get"),
                                                            run(m_actions.onInstall), m_footer);
        install->setObjectName(QStringLiteral("install"));
        install->setLoading(m_flags.isInstalling);
        // An install landing while the try-out of the same widget starts would leave it installed yet on trial.
        install->setEnabled(!m_flags.isTrialLoading);
        footer->addWidget(install);
        return;
    }
    // What remains is either installed or in need of a newer client, and neither has anything to
    // click.
    auto* status = new MarketplaceWidgetStatusLabel(
        state, widgetFont(WidgetTextStyle::callout, QFont::DemiBold, font()), m_footer);
    status->setObjectName(QStringLiteral("status"));
    status->setContentsMargins(6, 0, 6, 0);
    footer->addWidget(status);
}

} // namespace quayline
