#pragma once

#include "widgets/framework/BuiltInWidgetFace.h"

#include <QPointer>

#include <memory>

namespace quayline {

class WidgetMarketplace;

// The dock face of a loaded marketplace widget: its provider paints it, and asks through the host callback for
// it to be painted again. A provider unloaded meanwhile paints nothing. Its calls into an untried bundle run under
// the marketplace's guard, and the first paint that returns proves the bundle.
class MarketplaceWidgetFace final : public BuiltInWidgetFace {
    Q_OBJECT

public:
    // The face of the marketplace's provider of that type; none while no provider of that id is registered.
    static std::unique_ptr<MarketplaceWidgetFace> make(const WidgetMarketplace* marketplace, const QString& typeId,
                                                       bool isVertical);
    ~MarketplaceWidgetFace() override;

    void paint(QPainter& painter, const QSizeF& size) override;

private:
    MarketplaceWidgetFace(const WidgetMarketplace* marketplace, QString typeId, QObject* provider, bool isVertical);

    QPointer<const WidgetMarketplace> m_marketplace;
    QString m_typeId;
    QPointer<QObject> m_provider;
    const QObject* m_key; // the provider's entry among the faces shown, also once it is gone
    bool m_isVertical;
};

} // namespace quayline
