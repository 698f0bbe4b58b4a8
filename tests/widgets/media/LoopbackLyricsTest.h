#pragma once

#include "core/HttpsFetcher.h"
#include "support/LoopbackHttpsServer.h"
#include "support/WaitUntil.h"
#include "widgets/media/LyricsService.h"

#include <gtest/gtest.h>

#include <memory>

namespace quayline::test {

// A lyrics service over a lyrics server of the test's own on loopback, trusted for the test only.
class LoopbackLyricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning()) << server.errorText().toStdString();
        HttpsFetcher::addTrustedCertificateForTesting(server.caCertificate());
        service = std::make_unique<LyricsService>(server.baseUrl());
    }
    void TearDown() override {
        service.reset();
        HttpsFetcher::clearTrustedCertificatesForTesting();
    }
    // Asks for the track and waits for the fetch to end.
    void fetch(const QString& artist, const QString& title) {
        service->fetchLyrics(artist, title, std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return !service->isLoading(); }, std::chrono::seconds(30)));
    }

    LoopbackHttpsServer server;
    const QString path = QStringLiteral("/api/get");
    std::unique_ptr<LyricsService> service;
};

} // namespace quayline::test
