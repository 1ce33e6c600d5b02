#include "app/web/WebPage.h"

namespace lumeridan {

// Here it would let a second program listen on the same port, and a closed listener's port is
// free again at once anyway.
bool ReuseListeningAddress() {
    return false;
}

}  // namespace lumeridan
