/*
 * Stands in for the real desktop in the helper's tests: queries answer from public fields, and
 * commands are appended as text to one list, so their order can be compared.
 */
#pragma once

#include "platform/HoldDesktop.h"

#include <optional>
#include <string>
#include <vector>

namespace fendrel::test {

// A desktop whose answers the test sets and which records every command it is given, in order.
class RecordingHoldDesktop : public platform::HoldDesktop {
public:
    // Stays as the test set it, even after a makeFront that succeeds.
    std::optional<int32_t> front;
    std::optional<platform::HoldTarget> top;
    bool makeFrontSucceeds = true;
    std::vector<std::string> calls;

    std::optional<int32_t> frontProcessID() override { return front; }
    using HoldDesktop::makeFront;
    bool makeFront(int32_t pid, uint32_t window) override {
        // Recorded before the result is known to the caller, so failed attempts show up too.
        calls.push_back("makeFront(" + std::to_string(pid) + "," + std::to_string(window) + ")");
        return makeFrontSucceeds;
    }
    std::optional<platform::HoldTarget> topWindow(int32_t excludedPid) override {
        // An excluded top window gives no answer at all, not the next window below it.
        if (top && top->pid == excludedPid) return std::nullopt;
        return top;
    }
    void setUIMode(UIMode mode) override {
        calls.push_back(mode == UIMode::normal ? "uiMode(normal)" : "uiMode(contentHidden)");
    }
    void addToPermittedFront() override { calls.push_back("addToPermittedFront"); }
    void removeFromPermittedFront() override { calls.push_back("removeFromPermittedFront"); }
    void hideSelf() override { calls.push_back("hideSelf"); }

    // Returns the record and leaves it empty, so the next comparison sees later calls alone.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }
};

} // namespace fendrel::test
