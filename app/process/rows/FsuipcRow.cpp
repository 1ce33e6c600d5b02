#include "app/process/LinkTable.h"
#include "links/fsuipc/FsuipcLink.h"

namespace lumeridan {

namespace {

LinkMaking MakeFsuipcLink(const std::string&, LinkEnvironment& environment) {
    return {std::make_unique<FsuipcLink>(ProcessFsuipcClient(), environment.stop), {}};
}

}  // namespace

extern const LinkRow kFsuipcRow{LinkMode::Fsuipc, "fsuipc", nullptr,        nullptr,
                                nullptr,          nullptr,  &MakeFsuipcLink};

}  // namespace lumeridan
