#include "app/web/WebPage.h"

namespace lumeridan {

// Without it a restarted program could not listen again until the last run's connections have
// timed out; here it shares no port with a program still listening.
bool ReuseListeningAddress() {
    return true;
}

}  // namespace lumeridan
