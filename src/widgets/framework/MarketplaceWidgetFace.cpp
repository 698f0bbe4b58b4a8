/*
 * Connects a marketplace provider with the faces that show it: painting goes from a face to the
 * provider, and a repaint request goes from the provider to its faces. A table shared by all faces
 * lists them under the provider's address. The first face of a provider installs the repaint
 * callback and the last one to go removes it. Calls that install or clear the callback or paint
 * are made inside a BundleCall and are skipped when it tests false.
 */
#include "widgets/framework/MarketplaceWidgetFace.h"

#include "widgets/framework/WidgetMarketplace.h"

#include <QHash>
#include <QList>
#include <QPainter>

namespace quayline {

namespace {

// Gives null for a null object, so a QPointer whose provider is gone can be passed straight in.
sdk::QuaylineWidgetProvider* providerOf(QObject* object) {
    return qobject_cast<sdk::QuaylineWidgetProvider*>(object);
}

// The faces each provider draws now (one per tile or deck card that shows it): its one repaint request
// reaches all of them. Main thread.
QHash<const QObject*, QList<QPointer<MarketplaceWidgetFace>>>& facesByProvider() {
    static QHash<const QObject*, QList<QPointer<MarketplaceWidgetFace>>> faces;
    return faces;
}

} // namespace

std::unique_ptr<MarketplaceWidgetFace> MarketplaceWidgetFace::make(const WidgetMarketplace* marketplace,
                                                                   const QString& typeId, bool isVertical) {
    sdk::QuaylineWidgetProvider* provider = marketplace ? marketplace->provider(typeId) : nullptr;
    // The provider is held as a QObject because QPointer can only notice the destruction of a
    // QObject. A null provider also ends up as null here.
    auto* object = dynamic_cast<QObject*>(provider);
    if (!object) return nullptr;
    return std::unique_ptr<MarketplaceWidgetFace>(new MarketplaceWidgetFace(marketplace, typeId, object, isVertical));
}

MarketplaceWidgetFace::MarketplaceWidgetFace(const WidgetMarketplace* marketplace, QString typeId, QObject* provider,
                                             bool isVertical)
    : m_marketplace(marketplace)
    , m_typeId(std::move(typeId))
    , m_provider(provider)
    , m_key(provider)
    , m_isVertical(isVertical) {
    QList<QPointer<MarketplaceWidgetFace>>& faces = facesByProvider()[provider];
    faces.append(this);
    // With a second face, say a deck card beside a tile, the callback is already installed and
    // finds the new face through the table.
    if (faces.size() > 1) return;
    const WidgetMarketplace::BundleCall call(m_marketplace, m_typeId);
    if (!call) return;
    // The callback captures the address only as a key to the table and does not dereference it.
    providerOf(provider)->setRepaintRequest([provider] {
        // Copied: a repaint may replace the faces it reaches.
        const QList<QPointer<MarketplaceWidgetFace>> reached = facesByProvider().value(provider);
        for (const QPointer<MarketplaceWidgetFace>& face : reached)
            if (face) Q_EMIT face->repaintRequested();
    });
}

MarketplaceWidgetFace::~MarketplaceWidgetFace() {
    QHash<const QObject*, QList<QPointer<MarketplaceWidgetFace>>>& table = facesByProvider();
    // m_provider is null once the provider has been destroyed, so the entry is looked up by m_key,
    // which keeps the address.
    const auto found = table.find(m_key);
    if (found == table.end()) return;
    // QPointers to this face still hold it here, because they are cleared later, in QObject's own
    // destructor.
    found->removeAll(this);
    found->removeAll(nullptr);
    if (!found->isEmpty()) return;
    // The entry goes even when the provider is already gone; a later provider at the same address
    // then starts with an empty list.
    table.erase(found);
    // No tile shows the widget any more.
    sdk::QuaylineWidgetProvider* provider = providerOf(m_provider);
    if (!provider) return;
    const WidgetMarketplace::BundleCall call(m_marketplace, m_typeId);
    if (call) provider->setRepaintRequest({});
}

void MarketplaceWidgetFace::paint(QPainter& painter, const QSizeF& size) {
    sdk::QuaylineWidgetProvider* provider = providerOf(m_provider);
    if (!provider) return;
    {
        const WidgetMarketplace::BundleCall call(m_marketplace, m_typeId);
        if (!call) return;
        // Saving and restoring keeps the provider's changes to pen, transform or clip away from
        // whatever is painted next.
        painter.save();
        provider->paintDockView(painter, m_isVertical, size.width(), size.height());
        painter.restore();
    }
    // Reached only after paintDockView() has returned and the inner block has ended the
    // BundleCall; a refused call leaves before it.
    if (m_marketplace) m_marketplace->notePainted(m_typeId);
}

} // namespace quayline
