/*
 * Shows favourite contacts as round avatars in a dock slot and as rows with action buttons in a
 * panel that can also search for people and add or remove them. The favourites come from two
 * sources, the widget's option entries and a stored id list that face and panel share. The face
 * reloads when that list or the address book changes and paints from the last state it received.
 * The panel loads once after it is first shown and then edits its own list and the store side by
 * side, remaking its content after each change. Answers arrive later through callbacks, so they
 * carry a guarded pointer, and where a newer request can overtake an older one, also a generation
 * number.
 */
#include "widgets/appdata/QuickContactsWidget.h"

#include "core/PermissionNames.h"
#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/WidgetEmptyState.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetSearchField.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "widgets/appdata/AppDataText.h"
#include "widgets/appdata/UtilityViews.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

// Free functions and several classes share these texts, so the translation context is passed by
// hand. It is part of the lookup key: with another context the existing translations would not be
// found.
QString contactsText(const char* text) {
    return QCoreApplication::translate("QuickContactsWidget", text);
}

// The accent of the panel's controls, at opacity 1.
QColor contactsAccent(const QPalette& palette) {
    return dockAccentColor(palette);
}

// Used by the dock's message and by the panel's notice, so both show the same picture for the same
// state.
QString deniedSymbol() {
    return QStringLiteral("person.crop.circle.badge.exclamationmark");
}

QString emptySymbol() {
    return QStringLiteral("person.crop.circle.badge.plus");
}

// The order here is the order of the buttons in a panel row; rebuild() filters this list and keeps
// its sequence.
constexpr QuickContacts::Action allActions[] = {QuickContacts::Action::message, QuickContacts::Action::faceTime,
                                                QuickContacts::Action::call, QuickContacts::Action::email};

// A square avatar of its own size, for the panel's rows.
class QuickContactAvatarView : public QWidget {
public:
    QuickContactAvatarView(QuickContact contact, int size)
        : m_avatar{std::move(contact), double(size)} {
        setFixedSize(size, size);
        // Mouse events pass through to the widget underneath, so an avatar inside a clickable row
        // does not take the click for itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_avatar.paint(painter, QPointF(0, 0));
    }

private:
    QuickContactAvatar m_avatar;
};

} // namespace

QString QuickContactsWidget::name() const {
    //: Widget name
    return contactsText("Quick Contacts");
}

QStringList QuickContactsWidget::keywords() const {
    //: Widget search keyword
    QStringList words{contactsText("people"), contactsText("favorites"), contactsText("message"),
                      contactsText("phone")};
    // Only where its button is offered.
    //: Widget search keyword
    if (QuickContacts::isOffered(QuickContacts::Action::faceTime)) words.append(contactsText("facetime"));
    return words;
}

std::vector<WidgetOptionDescriptor> QuickContactsWidget::optionDescriptors() const {
    //: Quick contacts widget option
    const QString title = contactsText("Contacts");
    //: Quick contacts option placeholder
    const QString placeholder = contactsText("Name or email");
    //: Quick contacts option footnote
    const QString footnote = contactsText("You can also add people from the widget's panel.");
    // The id "contacts" is the key entries() reads the value back with, so the two strings have to
    // change together.
    return {WidgetOptionDescriptor{
        QStringLiteral("contacts"), title, WidgetOptionDescriptor::TextList{placeholder, {}}, footnote, {}}};
}

// A missing option and a value that is not a list of strings both give an empty list. Blank
// entries are passed on as they are; load() is where the face disregards them.
QStringList QuickContactsWidget::entries(const WidgetOptionValues& options) {
    const std::optional<WidgetOptionValue> value = options.value(QStringLiteral("contacts"));
    if (!value) return {};
    return value->stringsValue().value_or(QStringList());
}

std::unique_ptr<BuiltInWidgetFace> QuickContactsWidget::dockView(const BuiltInWidgetContext& context) const {
    BuiltInWidgetContext withOptions = context;
    // The context is const, so the descriptors are filled in on a copy, and only when it brings
    // none of its own. This comes before the view is made, because its constructor reads the
    // entries from these options.
    if (withOptions.options.descriptors.empty()) withOptions.options.descriptors = optionDescriptors();
    return std::make_unique<QuickContactsLiveView>(withOptions);
}

// Hands the panel the same store the instance's face watches, which is how an addition or removal
// in the panel reaches the dock. The panel is made without a parent being passed, so placing it is
// up to the caller.
QWidget* QuickContactsWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    WidgetOptionValues options = context.options;
    if (options.descriptors.empty()) options.descriptors = optionDescriptors();
    return new QuickContactsPanel(QuickContacts::storedIds(context.instanceId), entries(options), std::move(dismiss));
}

// Paints the picture, or the initials on a grey gradient when there is none, cut to a circle. The
// painter is saved first and restored at the end, so the clip, hints, font and pen do not leak
// into what the caller draws next.
void QuickContactAvatar::paint(QPainter& painter, const QPointF& topLeft) const {
    if (size <= 0) return;
    const QRectF square(topLeft, QSizeF(size, size));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(square);
    // Intersecting keeps a clip the caller has already set; replacing it could let the avatar
    // paint outside the caller's area.
    painter.setClipPath(circle, Qt::IntersectClip);
    const QImage& picture = contact.picture;
    if (!picture.isNull()) {
        // Filled with the aspect kept; the circle cuts what overflows.
        const QSizeF scaled = QSizeF(picture.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        // Centred on the square, so the overflow is equal on both sides. A 200 by 100 picture in a
        // square of 30 is scaled to 60 by 30 and starts at x = -15, and the circle cuts 15 off the
        // left and the right.
        painter.drawImage(QRectF(square.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture);
    } else {
        QLinearGradient gradient(square.topLeft(), square.bottomLeft());
        gradient.setColorAt(0, QColor::fromRgbF(0.66f, 0.66f, 0.66f));
        gradient.setColorAt(1, QColor::fromRgbF(0.48f, 0.48f, 0.48f));
        painter.fillRect(square, gradient);
        if (!contact.initials.isEmpty()) {
            QPalette white;
            white.setColor(QPalette::WindowText, Qt::white);
            // The initials keep 14 percent clear on every side: at size 30 that is 4.2, which
            // leaves a box 21.6 wide.
            const double pad = 0.14 * size;
            const QRectF inner = square.adjusted(pad, pad, -pad, -pad);
            QFont font = scaledFont(WidgetTextStyle::caption, 1.1 * size, QFont::DemiBold);
            // One line, shrinking to half its size at most.
            const double widest = QFontMetricsF(font).horizontalAdvance(contact.initials);
            // The factor is the share of the width that fits, but not below a half. Initials 27
            // wide in a box of 21.6 get 0.8; at 60 wide the share would be 0.36 and 0.5 is used.
            if (widest > inner.width() && widest > 0) font = scaledFont(font, std::max(0.5, inner.width() / widest));
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, contact.initials);
        }
    }
    painter.restore();
}

// How many avatars the slot has room for, one to three, from its length compared with its shorter
// side. A horizontal slot of 200 by 60 gives 3, since 200 is more than 150; 100 by 60 gives 2,
// since 100 is more than 90; 90 by 60 gives 1, because the limits themselves do not count.
int QuickContactsDockView::capacity() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double along = layout.isVertical ? h : w;
    const double across = std::min(w, h);
    if (along > 2.5 * across) return 3;
    if (along > 1.5 * across) return 2;
    return 1;
}

// One square per avatar shown, in the order of the contacts and never more than there are
// contacts. paint() relies on this when it uses the same index for both lists. Returns nothing
// unless contacts are loaded, which also keeps the division by the count below from meeting a
// zero.
QList<QRectF> QuickContactsDockView::avatarRects() const {
    QList<QRectF> rects;
    if (state.kind != QuickContactsState::Kind::loaded || state.contacts.isEmpty()) return rects;
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double along = layout.isVertical ? h : w;
    const double across = std::min(w, h);
    const qsizetype shown = std::min<qsizetype>(capacity(), state.contacts.size());
    const double cellLength = along / double(shown);
    // The avatar is limited by the shorter of the cell and the slot's thickness. Three people in
    // 200 by 60 get cells 66.7 long, so 60 decides, and the avatar is 51.6 wide without names or
    // 39.6 with them.
    const double cell = std::min(cellLength, across);
    const double avatar = cell * (showsNames() ? 0.66 : 0.86);
    // The gap of 0.04 plus the height of one line of text. paint() places the name with the same
    // gap and the same font scale, so a change here has to be made there as well.
    const double nameHeight =
        showsNames() ? 0.04 * across + QFontMetricsF(scaledFont(WidgetTextStyle::caption2, 0.7 * across)).height() : 0;
    const bool tall = isTall();
    // The strip is centred in the slot; each group is centred in its cell.
    const double stripLength = cellLength * double(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        const QRectF group = tall ? QRectF(0, (h - stripLength) / 2 + cellLength * double(i), w, cellLength)
                                  : QRectF((w - stripLength) / 2 + cellLength * double(i), 0, cellLength, h);
        // Avatar and name are centred together as one block, which moves the avatar up by half the
        // name's height when names are shown.
        const double top = group.center().y() - (avatar + nameHeight) / 2;
        rects.append(QRectF(group.center().x() - avatar / 2, top, avatar, avatar));
    }
    return rects;
}

// Gives a text only when access is denied or when loading ended with nobody. Loading and a list
// with people both give no value, so paint() has to deal with loading before it asks.
std::optional<QString> QuickContactsDockView::emptyMessage() const {
    if (state.kind == QuickContactsState::Kind::denied) {
        if (isTall())
            //: Quick contacts widget denied state, short form for a narrow vertical slot
            return contactsText("No access");
        //: Quick contacts widget denied state
        return contactsText("Contacts access is off");
    }
    if (state.kind == QuickContactsState::Kind::loaded && state.contacts.isEmpty()) {
        if (isTall())
            //: Quick contacts widget empty state, short form for a narrow vertical slot
            return contactsText("Add people");
        //: Quick contacts widget empty state
        return contactsText("Add your favorite people");
    }
    return std::nullopt;
}

void QuickContactsDockView::paint(QPainter& painter, const QPalette& palette) const {
    // The slot stays blank while the first answer is awaited, so the invitation to add people does
    // not flash up before the favourites are known.
    if (state.kind == QuickContactsState::Kind::loading) return;
    if (const std::optional<QString> message = emptyMessage()) {
        WidgetEmptyState{state.kind == QuickContactsState::Kind::denied ? deniedSymbol() : emptySymbol(), *message,
                         layout}
            .paint(painter, QPointF(0, 0), palette);
        return;
    }
    const double across = std::min(layout.size.width(), layout.size.height());
    const QList<QRectF> rects = avatarRects();
    const QFont nameFont = scaledFont(WidgetTextStyle::caption2, 0.7 * across, QFont::Medium);
    const bool tall = isTall();
    // Worked out again from the number of squares, as avatarRects() returns only the squares and
    // not the cells they are centred in.
    const double cellLength = rects.isEmpty() ? 0 : (tall ? layout.size.height() : layout.size.width()) / rects.size();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QuickContact& contact = state.contacts[i];
        QuickContactAvatar{contact, rects[i].width()}.paint(painter, rects[i].topLeft());
        if (!showsNames()) continue;
        // Four less than the cell, two on either side, so that the names of neighbours do not run
        // into each other.
        const double width = (tall ? layout.size.width() : cellLength) - 4;
        const QRectF line(rects[i].center().x() - width / 2, rects[i].bottom() + 0.04 * across, width,
                          QFontMetricsF(nameFont).height());
        painter.save();
        drawFittedText(painter, contact.shortName(), nameFont, line, 1, WidgetForeground::primary, Qt::AlignHCenter,
                       palette);
        painter.restore();
    }
}

// Both connections lead to load(), so a change in the stored ids and a change in the address book
// are handled alike. The entries are read once here and stay fixed for the life of the view.
QuickContactsLiveView::QuickContactsLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_stored(QuickContacts::storedIds(context.instanceId))
    , m_entries(QuickContactsWidget::entries(context.options)) {
    connect(m_stored.get(), &WidgetStateStoreBase::valueChanged, this, &QuickContactsLiveView::load);
    if (platform::Platform* platform = QuickContacts::platform())
        connect(&platform->contacts(), &platform::Contacts::changed, this, &QuickContactsLiveView::load);
    load();
}

// Starts a fresh resolution of the favourites. The old state stays on display until the answer is
// in, so a reload does not blank the slot.
void QuickContactsLiveView::load() {
    // A newer load replaces what an older one would have set.
    const quint64 generation = ++m_generation;
    const QStringList ids = m_stored->value();
    const QStringList entries = m_entries;
    const bool anyEntry = std::any_of(entries.begin(), entries.end(), [](const QString& entry) {
        return !QuickContacts::trimmedSpaces(entry).isEmpty();
    });
    const QPointer<QuickContactsLiveView> self(this);
    // Captured by value, since the callbacks holding it outlive this call. An answer is dropped
    // when the view is gone or a newer load has begun: if load 5 is still running when load 6
    // starts, the answer of 5 finds 6 in m_generation and changes nothing. An equal state causes
    // no repaint.
    const auto show = [self, generation](QuickContactsState state) {
        if (!self || self->m_generation != generation || self->m_state == state) return;
        self->m_state = std::move(state);
        Q_EMIT self->repaintRequested();
    };
    // With no stored id and only blank entries there is nothing to look up, so the empty state is
    // set at once and a user who has picked nobody is not asked for access.
    if (ids.isEmpty() && !anyEntry) return show({QuickContactsState::Kind::loaded, {}});
    QuickContacts::requestAccess([show, ids, entries](bool granted) {
        if (!granted) return show({QuickContactsState::Kind::denied, {}});
        QuickContacts::fetchContacts(entries, ids, [show](const QList<QuickContact>& contacts) {
            show({QuickContactsState::Kind::loaded, contacts});
        });
    });
}

// Works from m_state alone and starts no loading, so it can run as often as needed. The palette is
// read at each paint, so a changed colour scheme shows at the next one.
void QuickContactsLiveView::paint(QPainter& painter, const QSizeF& size) {
    QuickContactsDockView{m_state, {size, m_context.isVertical}}.paint(painter, QGuiApplication::palette());
}

// The search field and the holder's layout must exist before rebuild() runs at the end, because it
// uses both. That first rebuild has no contacts yet; the address book is left alone until
// showEvent().
QuickContactsPanel::QuickContactsPanel(std::shared_ptr<WidgetStateStore<QStringList>> stored, QStringList entries,
                                       std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_stored(std::move(stored))
    , m_entries(std::move(entries))
    , m_dismiss(std::move(dismiss)) {
    auto* holder = new QWidget;
    m_contentLayout = new QVBoxLayout(holder);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    //: Quick contacts panel search placeholder
    m_search = new WidgetSearchField({contactsText("Search Contacts"), true, false});
    // Submitting does nothing, as the search follows the typing through the timer.
    m_search->setOnSubmit([] {});
    // Each start() begins the pause again, so a run of quick keystrokes leads to one search, after
    // the last of them.
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(searchDelayMs);
    connect(&m_searchDelay, &QTimer::timeout, this, &QuickContactsPanel::search);
    // Every edit cancels the search under way and starts over after the pause.
    connect(m_search, &WidgetSearchField::textChanged, this, &QuickContactsPanel::restartSearch);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(300, 360, std::nullopt, std::nullopt, {holder}));
    rebuild();
}

void QuickContactsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loaded once per opening, and only once shown: a panel built to ask whether there is one reads nothing.
    if (std::exchange(m_loadStarted, true)) return;
    // The permission question can stay open for long, and the panel may be closed by then. Both
    // callbacks therefore check the pointer before they touch a member.
    const QPointer<QuickContactsPanel> self(this);
    QuickContacts::requestAccess([self](bool granted) {
        if (!self) return;
        if (!granted) {
            self->m_isDenied = true;
            self->rebuild();
            return;
        }
        QuickContacts::fetchContacts(self->m_entries, self->m_stored ? self->m_stored->value() : QStringList(),
                                     [self](const QList<QuickContact>& contacts) {
                                         if (!self) return;
                                         self->m_contacts = contacts;
                                         self->rebuild();
                                     });
        // A search typed while the address book was still opening found nobody: it runs again now that it can.
        if (!self->m_search->text().isEmpty()) self->restartSearch();
    });
}

// Raising the number here, not when the next search starts, makes results of the previous text
// stale during the pause too. With "an" under way, typing one more letter discards its answer even
// though the new search has not begun.
void QuickContactsPanel::restartSearch() {
    ++m_searchGeneration;
    m_searchDelay.start();
}

// Takes the current number without raising it, so its results count until the next edit. An
// emptied field is searched as well: the answer to a blank query has no cards, and that clears the
// old result rows.
void QuickContactsPanel::search() {
    const quint64 generation = m_searchGeneration;
    const QPointer<QuickContactsPanel> self(this);
    QuickContacts::searchContacts(m_search->text(), [self, generation](const QList<QuickContact>& results) {
        if (!self || self->m_searchGeneration != generation) return;
        self->m_results = results;
        self->rebuild();
    });
}

// The panel does not listen to the store, so the id goes into the store for the face and the card
// into m_contacts for the panel. Without a store the card is shown in this panel only and is not
// kept.
void QuickContactsPanel::addFavorite(const QuickContact& contact) {
    if (m_stored && !m_stored->value().contains(contact.id)) {
        QStringList ids = m_stored->value();
        ids.append(contact.id);
        m_stored->setValue(ids);
    }
    m_contacts.append(contact);
    // Adding ends the search, so the field is cleared and ready for another name.
    m_search->setText(QString());
    rebuild();
}

// Takes out every occurrence of the id, in the store and in the list on display, so no duplicate
// keeps the person there.
void QuickContactsPanel::removeFavorite(const QuickContact& contact) {
    if (m_stored) {
        QStringList ids = m_stored->value();
        ids.removeAll(contact.id);
        m_stored->setValue(ids);
    }
    m_contacts.removeIf([&](const QuickContact& shown) { return shown.id == contact.id; });
    rebuild();
}

// Without a link nothing opens and the panel stays. Dismissing comes last because the callback may
// do away with the panel, after which no member can be used.
void QuickContactsPanel::openAction(const std::optional<QUrl>& url) {
    if (!url) return;
    QuickContacts::openURL(*url);
    if (m_dismiss) m_dismiss();
}

void QuickContactsPanel::rebuild() {
    // The search field stays; everything around it is made again. Hiding it takes its keyboard focus, which it
    // gets back: results come in while the user is still typing.
    const bool typing = m_search->isFocused();
    m_search->hide();
    // Taken out of the old content before that is given up: a widget is deleted together with its
    // parent, and the search field with its text has to survive every rebuild.
    m_search->setParent(this);
    if (m_content) {
        m_contentLayout->removeWidget(m_content);
        m_content->hide();
        // Deleted once control is back in the event loop, not here, as events for the old widgets
        // may still be in progress. Hidden above so that it does not show beside the new content
        // until then.
        m_content->deleteLater();
    }
    // These refer to widgets inside the content just given up, so they are emptied before the new
    // ones are made.
    m_searchSection = nullptr;
    m_notice = nullptr;
    m_resultRows.clear();
    m_rowButtons.clear();
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<QuickContactsPanel> self(this);

    // Denied access replaces the whole content: the method returns before the search section is
    // made, and the search field remains a hidden child of the panel.
    if (m_isDenied) {
        WidgetPanelNotice::Content notice;
        notice.symbol = deniedSymbol();
        //: Quick contacts widget denied state
        notice.title = contactsText("Contacts access is off");
        //: Quick contacts denied detail
        notice.detail = contactsText("Allow Quayline Pro in Privacy & Security, Contacts, then reopen this panel.");
        notice.verticalPadding = 10;
        notice.horizontalPadding = 6;
        // Only where the desktop has a page to open.
        platform::Platform* platform = QuickContacts::platform();
        if (platform && hasSystemSettingsPane(*platform, QLatin1String(contactsPrivacyPane))) {
            //: Button that opens System Settings
            notice.actionTitle = contactsText("Open Settings");
            notice.action = [] {
                // The platform is fetched again at the click, so the button does not hold a
                // pointer from the time it was built.
                if (platform::Platform* platform = QuickContacts::platform()) openContactsPrivacySettings(*platform);
            };
        }
        m_notice = new WidgetPanelNotice(notice);
        column->addWidget(m_notice);
        m_contentLayout->addWidget(m_content);
        return;
    }

    if (m_contacts.isEmpty()) {
        WidgetPanelNotice::Content notice;
        notice.symbol = emptySymbol();
        //: Quick contacts panel empty title
        notice.title = contactsText("No favorites yet");
        //: Quick contacts panel empty detail
        notice.detail = contactsText("Search below to add people.");
        notice.verticalPadding = 10;
        notice.horizontalPadding = 6;
        m_notice = new WidgetPanelNotice(notice);
        column->addWidget(m_notice);
    } else {
        auto* favourites = new QVBoxLayout;
        favourites->setSpacing(2);
        // Asked once for every row: the desktop's handlers of the actions' schemes.
        QList<QuickContacts::Action> offered;
        for (const QuickContacts::Action action : allActions)
            if (QuickContacts::isOffered(action)) offered.append(action);
        const QColor accent = contactsAccent(palette());
        const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
        for (const QuickContact& contact : m_contacts) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(4, 3, 4, 3);
            row->setSpacing(8);
            row->addWidget(new QuickContactAvatarView(contact, 30));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(plainTextLabel(contact.name, widgetFont(WidgetTextStyle::callout, QFont::Medium),
                                            WidgetForeground::primary, palette()));
            // The phone number is preferred over the e-mail address; a card with neither has the
            // name alone.
            if (const std::optional<QString> detail = contact.phone ? contact.phone : contact.email)
                texts->addWidget(plainTextLabel(*detail, widgetFont(WidgetTextStyle::caption2),
                                                WidgetForeground::secondary, palette()));
            row->addLayout(texts, 1);
            row->addSpacing(4);
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(0);
            QList<UtilityIconButton*> made;
            for (const QuickContacts::Action action : offered) {
                // Worked out when the row is built and captured by value. A card lacking what the
                // action needs gives no link; the button is still made, to keep the columns of the
                // rows aligned, and openAction() ignores the empty link.
                const std::optional<QUrl> url = QuickContacts::actionURL(action, contact);
                auto* button = new UtilityIconButton(QuickContacts::actionSymbol(action),
                                                     QuickContacts::actionTitle(action), accent, !url, [self, url] {
                                                         if (self) self->openAction(url);
                                                     });
                buttons->addWidget(button);
                made.append(button);
            }
            // Only people in the stored list can be removed here. Someone who comes solely from an
            // option entry has no such button, since removeFavorite() does not change the options.
            if (m_stored && m_stored->value().contains(contact.id)) {
                //: Quick contacts remove button
                const QString removeHelp = contactsText("Remove");
                auto* remove = new UtilityIconButton(QStringLiteral("minus.circle"), removeHelp, secondary, false,
                                                     [self, contact] {
                                                         // After the click that asked for it: the row goes.
                                                         if (self)
                                                             QMetaObject::invokeMethod(
                                                                 self,
                                                                 [self, contact] {
                                                                     if (self) self->removeFavorite(contact);
                                                                 },
                                                                 Qt::QueuedConnection);
                                                     });
                buttons->addWidget(remove);
                made.append(remove);
            }
            row->addLayout(buttons);
            favourites->addLayout(row);
            m_rowButtons.append(made);
        }
        column->addLayout(favourites);
    }

    auto* searchColumn = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchColumn);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setSpacing(4);
    // Adding it to this layout moves the field into the new content. It was hidden explicitly at
    // the start, so it needs its own show(); showing the parent would not bring it back.
    searchLayout->addWidget(m_search);
    m_search->show();
    const QColor accent = contactsAccent(palette());
    for (const QuickContact& result : m_results) {
        // People who are already favourites are left out by id, but m_results stays complete. If
        // one of them is removed while the results still stand, the row comes back with the next
        // rebuild.
        if (std::any_of(m_contacts.begin(), m_contacts.end(),
                        [&](const QuickContact& favourite) { return favourite.id == result.id; }))
            continue;
        auto* label = new QWidget;
        auto* line = new QHBoxLayout(label);
        line->setContentsMargins(4, 3, 4, 3);
        line->setSpacing(8);
        line->addWidget(new QuickContactAvatarView(result, 22));
        line->addWidget(
            plainTextLabel(result.name, widgetFont(WidgetTextStyle::callout), WidgetForeground::primary, palette()), 1);
        line->addSpacing(4);
        auto* plus = new QLabel;
        plus->setAttribute(Qt::WA_TransparentForMouseEvents);
        plus->setPixmap(QPixmap::fromImage(
            SymbolCatalog::render(QStringLiteral("plus.circle.fill"), QSize(16, 16), accent, devicePixelRatioF())));
        line->addWidget(plus);
        auto* row = new WidgetHoverButtonBody(label, WidgetHoverButtonStyle{7, false, 0.12});
        // The name is drawn by a child label, so the button itself is given it for screen readers.
        row->setAccessibleName(result.name);
        // Adding rebuilds the panel and gives up this very row, so it is queued until the click
        // has been dealt with. The contact is captured by value because m_results may be replaced
        // in the meantime.
        connect(row, &QAbstractButton::clicked, this, [self, result] {
            if (self)
                QMetaObject::invokeMethod(
                    self,
                    [self, result] {
                        if (self) self->addFavorite(result);
                    },
                    Qt::QueuedConnection);
        });
        searchLayout->addWidget(row);
        m_resultRows.append(row);
    }
    //: Quick contacts panel search section header
    m_searchSection = new WidgetPanelSection(contactsText("Add"), false, searchColumn);
    column->addWidget(m_searchSection);
    m_contentLayout->addWidget(m_content);
    // Shown now rather than on the layout's later turn, so that the field can take the focus back at once.
    m_content->show();
    // Only when the field had the focus before, so a rebuild caused by a finished load does not
    // take it from elsewhere.
    if (typing) m_search->setFocused(true);
}

} // namespace quayline
