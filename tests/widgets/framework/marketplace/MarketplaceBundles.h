#pragma once

#include "platform/sim/SimDesktop.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TemporarySettingsStore.h"
#include "widgets/framework/WidgetMarketplace.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quayline::test {

// The bundles the test build made: the SDK's example and the probes.
QString builtBundle(const QString& name);
// Copies a bundle folder as `folderName` into `folder` (made when missing), closed to writing by others as a
// build under any umask leaves it. The copy's path, or empty.
QString copyBundle(const QString& bundle, const QString& folder, const QString& folderName = {});
// Rewrites one string of the bundle's information list.
bool setInfoString(const QString& bundle, const QString& key, const QString& value);

inline const QString exampleId = QStringLiteral("com.example.hellowidget");

// A marketplace on a simulated desktop's private data home, with the probes' witness folder.
class MarketplaceFixture : public ::testing::Test {
protected:
    QString install(const QString& name, const QString& folderName = {}) {
        return copyBundle(builtBundle(name), marketplace.widgetsDirectory(), folderName);
    }
    int generation() const;
    // The witness files the probes left: each names a bundle id and where its code ran.
    QStringList witnesses() const;

    TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    QTemporaryDir witnessFolder;
    ScopedEnvironmentVariable witnessVariable{"QUAYLINE_PROBE_WITNESS", witnessFolder.path().toLocal8Bit()};
    WidgetMarketplace marketplace{desktop.platform()};
};

} // namespace quayline::test
