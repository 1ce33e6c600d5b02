#include "links/fsuipc/FsuipcLink.h"

#include <algorithm>
#include <cstring>

#include "links/fsuipc/FsuipcConversions.h"
#include "links/fsuipc/FsuipcOffsets.h"

namespace lumeridan {

namespace {

// The module's display time is a signed 16-bit word: longer times are shown for as long as it
// can hold rather than wrapped into a negative number.
std::uint16_t ModuleDisplaySec(std::int32_t displaySec) {
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(displaySec, 0, INT16_MAX));
}

}  // namespace

FsuipcLink::FsuipcLink(CFSUIPC& client, std::stop_token stop)
    : client_(client), stop_(std::move(stop)) {}

bool FsuipcLink::Open() {
    // An exchange under way gives way to a stop instead of retrying its sends to the end.
    client_.SetStop(stop_);
    return client_.Open();
}

SampleRead FsuipcLink::ReadSample() {
    FsuipcPositionWords words;
    client_.QueueRead(fsuipc_offset::kLatitudeHigh, &words.latHigh);
    client_.QueueRead(fsuipc_offset::kLatitudeLow, &words.latLow);
    client_.QueueRead(fsuipc_offset::kLongitudeHigh, &words.lonHigh);
    client_.QueueRead(fsuipc_offset::kLongitudeLow, &words.lonLow);
    client_.QueueRead(fsuipc_offset::kAltitude, &words.altitudeMetres);
    client_.QueueRead(fsuipc_offset::kHeading, &words.headingRaw);
    if (!client_.Exchange()) {
        return SampleRead::Lost();
    }
    return SampleRead::Of(ConvertPositionWords(words));
}

bool FsuipcLink::ShowText(const Announcement& announcement) {
    return FsuipcShowText(client_, announcement.text.c_str(),
                          ModuleDisplaySec(announcement.displaySec));
}

void FsuipcLink::Close() {
    client_.Close();
    client_.SetStop({});
}

bool FsuipcShowText(CFSUIPC& client, const char* text, std::uint16_t displaySec) {
    const std::size_t textBytes = std::strlen(text) + 1;
    client.QueueWrite(fsuipc_offset::kMessageText,
                      static_cast<std::uint32_t>(std::min<std::size_t>(textBytes, UINT32_MAX)),
                      text);
    const std::uint8_t timeBytes[2] = {static_cast<std::uint8_t>(displaySec),
                                       static_cast<std::uint8_t>(displaySec >> 8)};
    client.QueueWrite(fsuipc_offset::kMessageTime, sizeof timeBytes, timeBytes);
    return client.Exchange();
}

}  // namespace lumeridan
