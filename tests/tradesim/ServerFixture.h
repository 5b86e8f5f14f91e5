#pragma once
// An in-process trading simulator on a loopback port, its fixture data and
// a client that speaks to it.
#include "TradeClient.h"

#include "tradesim/TradeServer.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tradesim_test {

// 25 holdings (three pages of ten), two banks, one fund account, one
// wealth product, a two-level information menu.
std::string fixtureData();

class SimFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server (options adjusted by the caller first) and connects.
    void start(const std::string& script = "");
    tradesim::TradeServer::Options options;
    std::unique_ptr<tradesim::TradeServer> server;
    TradeClient client{"12345678"};

    // A request: the action line, the body, then the header.
    std::string request(const std::string& action, const std::string& body = "", const char* token = nullptr,
                        int key = 7);
    ParsedReply ask(const std::string& action, const std::string& body = "", int key = 7);
    // Logs in the fixture customer; the token is kept for ask().
    std::string login(const std::string& password = "123456");

    std::string token;
    long long reqno = 0;
    std::vector<std::string> log;
};

} // namespace tradesim_test
