#pragma once
// Quote protocol records: packed little-endian wire layouts.
