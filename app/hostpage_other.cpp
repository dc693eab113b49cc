#include "app/hostpage.h"

namespace startup {

void connectHostPage() { }

} // namespace startup
