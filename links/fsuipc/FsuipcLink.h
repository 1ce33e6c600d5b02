#pragma once

#include <cstdint>
#include <stop_token>

#include "links/common/Link.h"
#include "links/fsuipc/FsuipcClient.h"

namespace lumeridan {

// The FSUIPC link: one client, six reads in one exchange per tick, the line written to the
// module's message offsets. A failed exchange means the module has gone.
class FsuipcLink final : public Link {
  public:
    FsuipcLink(CFSUIPC& client, std::stop_token stop);

    std::string DisplayName() const override { return "FS"; }
    bool Open() override;
    SampleRead ReadSample() override;
    bool ShowText(const Announcement& announcement) override;
    void Close() override;

  private:
    CFSUIPC& client_;
    std::stop_token stop_;
};

// Writes the text (with its terminating zero) and the seconds it stays on screen in one exchange.
bool FsuipcShowText(CFSUIPC& client, const char* text, std::uint16_t displaySec);

}  // namespace lumeridan
