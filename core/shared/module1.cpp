#include "core/shared/module1.h"

namespace Module1 {

// The five products that differ from their decimal values, as the
// multiplication gives them: a compiler that folded them any other way would
// stop here rather than move a match window's edge.
static_assert(tabella(4, 2) == 220.00000000000003 && tabella(11, 2) == 819.9999999999999 &&
              tabella(4, 5) == 220000.00000000003 && tabella(11, 5) == 819999.9999999999 &&
              tabella(11, 6) == 8199999.999999999);

void startupFill() {}

void res() {}

}  // namespace Module1
