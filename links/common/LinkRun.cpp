#include "links/common/LinkRun.h"

namespace lumeridan {

LinkRun::LinkRun(Work work, std::shared_ptr<LinkRun> previous)
    : thread_(
          [work = std::move(work), previous = std::move(previous)](std::stop_token stop) mutable {
              if (previous) {
                  previous->Join();
                  previous.reset();
              }
              if (!stop.stop_requested()) {
                  work(stop);
              }
          }) {}

void LinkRun::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace lumeridan
