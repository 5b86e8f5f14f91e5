#include "quote/QPVhqstruct.h"
