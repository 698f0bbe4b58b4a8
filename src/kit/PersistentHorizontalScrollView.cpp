#include "kit/PersistentHorizontalScrollView.h"

#include "kit/HorizontalScrollView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quayline {
namespace {

// The document of the view: holds one content widget at a time and fits it.
class ContentHost : public QWidget {
public:
    ContentHost() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    void setContent(QWidget* content) {
        if (content == m_content) return; // a builder that hands back what it built before
        if (m_content) {
            layout()->removeWidget(m_content);
            m_content->hide();
            // Later: the update may come from a signal of the old content itself.
            m_content->deleteLater();
        }
        m_content = content;
        if (m_content) {
            layout()->addWidget(m_content);
            // A widget added to a shown parent stays hidden until the next turn, and the layout would size the
            // document without it meanwhile (clamping the scroll position to an empty row).
            m_content->show();
        }
        layout()->activate();
    }

private:
    QPointer<QWidget> m_content;
};

} // namespace

PersistentHorizontalScrollView::PersistentHorizontalScrollView(ContentBuilder content)
    : m_content(std::move(content)) {}

HorizontalScrollView* PersistentHorizontalScrollView::create(QWidget* parent) const {
    auto* view = new HorizontalScrollView(parent);
    auto* host = new ContentHost;
    host->setContent(m_content ? m_content() : nullptr);
    view->setWidget(host);
    return view;
}

void PersistentHorizontalScrollView::update(HorizontalScrollView& view) const {
    auto* host = dynamic_cast<ContentHost*>(view.widget());
    if (!host) return;
    host->setContent(m_content ? m_content() : nullptr);
    view.layoutDocument();
    view.updateGeometry();
}

QSize PersistentHorizontalScrollView::sizeFor(const HorizontalScrollView& view,
                                              std::optional<int> proposedWidth) const {
    const QSize fitting = view.sizeHint();
    return {proposedWidth.value_or(fitting.width()), fitting.height()};
}

} // namespace quayline
