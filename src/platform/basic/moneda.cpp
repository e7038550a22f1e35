#include "platform/basic/moneda.h"
// Placeholder completed by the runtime layer.
