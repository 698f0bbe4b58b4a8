/*
 * Holds a symbol name and shows it as text and as a painted tile, with a picker sheet that reads
 * and writes the name through two callbacks. A choice in the sheet and a call from outside both
 * end in setSymbol, which stores, refreshes the row and then signals. Whether the picker is open
 * is kept by the sheet alone; the field asks it and relays its signal.
 */
#include "kit/SettingsSymbolField.h"

#include "core/SymbolCatalog.h"
#include "kit/SettingsRowPalette.h"
#include "kit/SymbolPickerSheet.h"
#include "tunewell/SettingsAppearance.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

constexpr double symbolPoints = 16;

// The symbol on settingsCardFill in a rounded 28-point square.
class SymbolTile : public QWidget {
public:
    explicit SymbolTile(const SettingsSymbolField& field)
        : m_field(field) {
        setFixedSize(SettingsSymbolField::tileSide, SettingsSymbolField::tileSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), SettingsSymbolField::tileRadius, SettingsSymbolField::tileRadius);
        painter.fillPath(tile, settingsCardFill(palette()));
        const int side = int(symbolPoints);
        // Centres the picture: a 16-point symbol in the 28-point tile leaves (28 - 16) / 2 = 6
        // points on each side.
        const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
        painter.drawImage(square, SymbolCatalog::render(m_field.symbol(), square.size(),
                                                        settingsSecondaryGlyph(palette()), devicePixelRatioF()));
    }

private:
    // Read at paint time, so a changed symbol needs no more than an update() of the tile. The
    // field becomes the tile's ancestor through the layouts, which keeps the reference valid for
    // painting.
    const SettingsSymbolField& m_field;
};

// The row under the caption, on the primary colour at 0.03 in a rounded rectangle of radius 6.
class FieldBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), SettingsSymbolField::tileRadius, SettingsSymbolField::tileRadius);
        painter.fillPath(box, tunewell::primaryColor(palette(), 0.03));
    }
};

} // namespace

SettingsSymbolField::SettingsSymbolField(QString symbol, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_caption(new QLabel(label))
    , m_tile(new SymbolTile(*this))
    , m_name(new QLabel)
    //: Settings control title
    , m_change(new QPushButton(QCoreApplication::translate("Quayline", "Change")))
    , m_sheet(new SymbolPickerSheet(
          this, [this] { return m_symbol; }, [this](const QString& chosen) { setSymbol(chosen); })) {
    // Plain text keeps a caption or name with markup characters from being read as rich text.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(tunewell::settingsFont(font(), 10, QFont::Medium));
    colourCaption();
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(tunewell::settingsFont(font(), 11, QFont::Normal));
    // In a dialog an auto-default button can be pressed by Enter, which would open the picker
    // while the user is typing elsewhere.
    m_change->setAutoDefault(false);
    m_change->setFont(tunewell::settingsFont(font(), 11, QFont::Normal));

    // The tile, labels and button were made without a parent. Adding them to these layouts gives
    // them to the box or to the field, which then delete them.
    auto* box = new FieldBox;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_change, 0, Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_caption);
    layout->addWidget(box);

    connect(m_change, &QPushButton::clicked, this, [this] { setShowingPicker(true); });
    connect(m_sheet, &SymbolPickerSheet::showingChanged, this, &SettingsSymbolField::showingPickerChanged);
    // Comes after the layouts: showing the tile while it had no parent would open it as a window
    // of its own. Called directly rather than through setSymbol, so construction emits no
    // symbolChanged.
    showSymbol();
}

void SettingsSymbolField::setSymbol(const QString& symbol) {
    // An equal name stops here, so a symbolChanged handler that writes the value back does not
    // start a loop.
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    showSymbol();
    Q_EMIT symbolChanged(symbol);
}

bool SettingsSymbolField::showingPicker() const {
    return m_sheet->isShowing();
}

void SettingsSymbolField::setShowingPicker(bool showing) {
    m_sheet->setShowing(showing);
}

QString SettingsSymbolField::shownName() const {
    return m_name->text();
}

bool SettingsSymbolField::showsTile() const {
    // Asks for the tile's own hidden flag, not isVisible(), which would be false as long as the
    // field itself is not on screen.
    return !m_tile->isHidden();
}

void SettingsSymbolField::showSymbol() {
    //: Placeholder when no symbol is selected
    m_name->setText(m_symbol.isEmpty() ? QCoreApplication::translate("Quayline", "None") : m_symbol);
    // A name that the catalogue lacks keeps its text but loses the tile, and the name moves to the
    // left because a hidden widget takes no room in the row.
    m_tile->setHidden(!SymbolCatalog::has(m_symbol));
    // Going from one known symbol to another leaves the tile's visibility as it was, so the
    // repaint has to be asked for.
    m_tile->update();
}

void SettingsSymbolField::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The caption carries a colour worked out from the old palette and must get a new one. The
    // change goes to the caption's palette, not the field's, so this does not call itself again.
    if (event->type() == QEvent::PaletteChange) colourCaption();
}

void SettingsSymbolField::colourCaption() {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, settingsPrimaryText(palette()));
    m_caption->setPalette(colours);
}

} // namespace quayline
