/*
 * Lays a magnifier and the search field side by side inside a drawer card and hands the field's
 * text changes and key commands to the callbacks it is given. Text flows both ways: typing goes
 * out through onQueryChange, and setQuery brings a query back in.
 */
#include "panels/control/ControlPanelSearchRow.h"

#include "kit/DrawerContainer.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quayline {
namespace {

// The magnifier in front of the field, at the body text's size in its own square.
class MagnifierSymbol : public QWidget {
public:
    MagnifierSymbol() {
        const int side = int(ControlPanelSearchRow::symbolSide);
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The glyph takes the body text's size at each painting and is centred in the fixed
        // square, so the square's side, not the text size, decides the room it takes in the row.
        const double glyph = widgetTextSize(WidgetTextStyle::body);
        const QRectF box((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph);
        PanelSymbol::paint(painter, QStringLiteral("magnifyingglass"), box,
                           widgetForeground(palette(), WidgetForeground::secondary));
    }
};

} // namespace

ControlPanelSearchRow::ControlPanelSearchRow(const QString& query, std::function<void(const QString&)> onQueryChange,
                                             std::function<bool(Command)> onCommand, QWidget* parent)
    : QWidget(parent) {
    m_field = new PanelSearchTextField(
        QCoreApplication::translate("ControlPanelSearchRow", "Type to search", "Control Center search placeholder"));
    // The field takes the keyboard once the drawer's opening has run.
    m_field->focusesOnWindowAttach = true;
    // Read once here, so a later change of the setting applies to the next row built.
    m_field->attachFocusDelay = SettingsStore::read(SettingsKeys::panelPresentationSpeed());
    // Set before the callbacks are attached, so filling in the starting query is not reported as
    // typing.
    m_field->setText(query);
    m_field->onTextChange = std::move(onQueryChange);
    m_field->onCommand = std::move(onCommand);
    QFont font = widgetFont(WidgetTextStyle::body);
    m_field->setFont(font);

    auto* stack = new QWidget;
    auto* row = new QHBoxLayout(stack);
    row->setContentsMargins(int(horizontalPadding), int(verticalPadding), int(horizontalPadding), int(verticalPadding));
    row->setSpacing(int(spacing));
    row->addWidget(new MagnifierSymbol, 0, Qt::AlignVCenter);
    row->addWidget(m_field, 1, Qt::AlignVCenter);

    m_card = new DrawerContainer(false, true, stack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

ControlPanelSearchRow::~ControlPanelSearchRow() = default;

// Leaves equal text alone, so that a query the user has just typed is not written back into the
// field.
void ControlPanelSearchRow::setQuery(const QString& query) {
    if (m_field->text() != query) m_field->setText(query);
}

} // namespace quayline
