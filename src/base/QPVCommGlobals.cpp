/*
 * Defines the shared ports and server addresses; the reset repeats the initial port numbers, so
 * change both together.
 */
#include "base/QPVCommGlobals.h"

#include "base/QPVCHqDataBuffer.h"

int32_t g_nHQPort = 8001;
int32_t g_nJYPort = 7778;
std::unique_ptr<QPVCHqDataBuffer> g_curHQConnect;
std::unique_ptr<QPVCHqDataBuffer> g_curJYConnect;

void QPVResetCommGlobals() {
    g_nHQPort = 8001;
    g_nJYPort = 7778;
    g_curHQConnect.reset();
    g_curJYConnect.reset();
}
