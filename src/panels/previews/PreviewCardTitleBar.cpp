/*
 * Shows either the switcher's app header or a title row, and leaves room for buttons in its height
 * without creating any. A card reaches it through slot(), whose object creates bars and passes
 * them new inputs. setInputs() first removes the element that no longer applies, then creates or
 * updates the wanted one, and place() positions it by hand, as the bar has no layout.
 */
#include "panels/previews/PreviewCardTitleBar.h"

#include "panels/previews/PreviewCardRules.h"
#include "panels/previews/PreviewCardTitleRow.h"
#include "panels/previews/WindowSwitcherAppHeader.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

class TitleBarSlot : public PreviewCardBarSlot {
public:
    QWidget* createBar(const PreviewCardBarInputs& inputs, QWidget* parent) const override {
        auto* bar = new PreviewCardTitleBar(parent);
        bar->setInputs(inputs);
        return bar;
    }
    void updateBar(QWidget* bar, const PreviewCardBarInputs& inputs) const override {
        // A widget of another type, or null, is ignored.
        if (auto* titleBar = qobject_cast<PreviewCardTitleBar*>(bar)) titleBar->setInputs(inputs);
    }
};

} // namespace

PreviewCardTitleBar::PreviewCardTitleBar(QWidget* parent)
    : QWidget(parent) {}

const PreviewCardBarSlot& PreviewCardTitleBar::slot() {
    // One stateless instance, made on first use, serves all cards, so the returned reference stays
    // valid.
    static const TitleBarSlot titleBars;
    return titleBars;
}

QWidget* PreviewCardTitleBar::titleElement() const {
    if (m_header) return m_header;
    return m_row;
}

void PreviewCardTitleBar::setInputs(const PreviewCardBarInputs& inputs) {
    m_inputs = inputs;
    const bool header = inputs.titlePresent() && PreviewCardRules::showsSwitcherAppHeader(inputs.configuration);
    // The row needs a display title, which is dereferenced below; the header accepts none.
    const bool row = inputs.titlePresent() && !header && inputs.displayTitle;
    if (!header && m_header) {
        delete m_header;
        m_header = nullptr;
    }
    if (!row && m_row) {
        delete m_row;
        m_row = nullptr;
    }
    if (header) {
        if (!m_header) {
            m_header =
                new WindowSwitcherAppHeader(WindowSwitcherAppHeader::Arrangement::wholeHeader, std::nullopt, this);
            m_header->setGraphicsEffect(new QGraphicsOpacityEffect(m_header));
            m_header->show();
        }
        m_header->setInputs(inputs.preview, inputs.displayTitle, inputs.configuration, inputs.highlighted);
        // The cast relies on the effect installed when the header was created. At opacity 0 the
        // header still counts in sizeHint(), so the bar keeps its height.
        static_cast<QGraphicsOpacityEffect*>(m_header->graphicsEffect())->setOpacity(inputs.titleShown ? 1 : 0);
        m_header->setAttribute(Qt::WA_TransparentForMouseEvents, !inputs.titleShown);
    }
    if (row) {
        if (!m_row) {
            m_row = new PreviewCardTitleRow(this);
            m_row->show();
        }
        m_row->setTitle(*inputs.displayTitle);
        m_row->setBrowserProfileIcon(inputs.preview.browserProfileIcon);
        m_row->setPillStyle(inputs.configuration.titlePillStyle);
        m_row->setState(inputs.titleShown, PreviewCardRules::titleRowDimmed(inputs.configuration, inputs.highlighted));
    }
    // Announces a possibly changed size hint to the parent's layout. place() is still called
    // directly, because new contents need not cause a resize.
    updateGeometry();
    place();
}

// Asks for no width of its own; the height is that of the taller of the button room and the title,
// shown or not.
QSize PreviewCardTitleBar::sizeHint() const {
    double height = m_inputs.buttonsPresent() ? m_inputs.configuration.buttonSize + buttonRowPadding : 0;
    if (QWidget* title = titleElement()) height = std::max(height, double(title->sizeHint().height()));
    return QSize(0, int(std::ceil(height)));
}

void PreviewCardTitleBar::place() {
    QWidget* title = titleElement();
    if (!title) return;
    const QSize wanted = title->sizeHint();
    // In a bar 200 wide, a title wanting 300 is cut to 200 and starts at 0; one wanting 120 starts
    // at 40 when centred and at 80 when right-aligned.
    const int w = std::min(wanted.width(), width());
    const int h = std::max(wanted.height(), title->minimumHeight());
    int x = 0;
    if (m_inputs.titleAlignment & Qt::AlignHCenter) x = (width() - w) / 2;
    if (m_inputs.titleAlignment & Qt::AlignRight) x = width() - w;
    title->setGeometry(x, (height() - h) / 2, w, h);
}

void PreviewCardTitleBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

} // namespace quayline
