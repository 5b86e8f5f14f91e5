#pragma once
#include <cstdint>
#include <memory>

class QPVCHqDataBuffer;

// Process-wide server ports and current server addresses of the communication
// layer. They live in the base library because the system configuration sets
// them at load, before the communication objects exist.
extern int32_t g_nHQPort;                                // quote server port, 8001 until configured
extern int32_t g_nJYPort;                                // trading server port, 7778 until configured
extern std::unique_ptr<QPVCHqDataBuffer> g_curHQConnect; // current quote server address
extern std::unique_ptr<QPVCHqDataBuffer> g_curJYConnect; // current trading server address

// Back to the start-up values (test fixtures).
void QPVResetCommGlobals();
