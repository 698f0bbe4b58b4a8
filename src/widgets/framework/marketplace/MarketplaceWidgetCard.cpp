#include "widgets/framework/marketplace/MarketplaceWidgetCard.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/framework/marketplace/MarketplaceWidgetArtwork.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace quayline {

namespace {

constexpr double captionPoints = 10;
constexpr qreal footerOpacity = 0.68;

// One line of plain text that gives up width before anything else of its row, cut with an ellipsis.
class AuthorLine : public QWidget {
public:
    explicit AuthorLine(const QString& text)
        : m_text(text) {
        // A long name must not widen the card.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(text);
    }

    QString shown() const { return QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, width()); }
    QSize sizeHint() const override {
        // Rounded up, so that the width it asks for never cuts it.
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))), QFontMetrics(font()).height()};
    }
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(tunewell::primaryColor(palette(), footerOpacity));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown());
    }

private:
    QString m_text;
};

QWidget* authorFooter(const QString& author, QWidget* actionView) {
    auto* footer = new QWidget;
    const QFont caption = tunewell::settingsFont(footer->font(), captionPoints, QFont::Normal);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* symbol = new QLabel;
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = QFontMetrics(caption).height();
    symbol->setPixmap(SymbolCatalog::icon(QStringLiteral("person.crop.circle"),
                                          tunewell::primaryColor(footer->palette(), footerOpacity))
                          .pixmap(QSize(side, side)));
    auto* line = new AuthorLine(author);
    line->setObjectName(QStringLiteral("author"));
    line->setFont(caption);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addSpacing(4);
    // The line takes the room up to the action view and draws from its start, so what is left of the text
    // is the flexible space.
    row->addWidget(line, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    if (actionView) row->addWidget(actionView, 0, Qt::AlignVCenter);
    return footer;
}

} // namespace

MarketplaceWidgetCard::MarketplaceWidgetCard(const MarketplaceWidgetEntry& widget, std::function<void()> onOpen,
                                             QWidget* actionView, QWidget* parent)
    : WidgetGalleryCard(widget.name, widget.description, descriptionLines, true, std::move(onOpen),
                        new MarketplaceWidgetArtwork(widget, artworkCornerRadius, artworkPixelWidth),
                        authorFooter(widget.author, actionView), parent)
    , m_widget(widget)
    , m_actionView(actionView) {}

MarketplaceWidgetArtwork* MarketplaceWidgetCard::artwork() const {
    return static_cast<MarketplaceWidgetArtwork*>(preview());
}

QString MarketplaceWidgetCard::shownAuthor() const {
    const auto* line = static_cast<const AuthorLine*>(footer()->findChild<QWidget*>(QStringLiteral("author")));
    return line ? line->shown() : QString();
}

} // namespace quayline
