#include "comm/QPVCHqDisk.h"

// The cache is off (ISDisk is false): no worker thread, no file, no answer.

void QPVCHqDisk::startDriverThread(const char*, int32_t, bool) {}

void QPVCHqDisk::HandleHqData(const char*, const CodeInfo*) {}

int QPVCHqDisk::WriteDayData(const CodeInfo*, const void*, int32_t) {
    return 0;
}
