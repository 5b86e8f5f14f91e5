#include "platform/core/Secret.h"

#include <cstring>

namespace core {

void secureWipe(void* p, std::size_t n) {
    if (!p || n == 0)
        return;
    // explicit_bzero is never optimised away.
    ::explicit_bzero(p, n);
}

} // namespace core
