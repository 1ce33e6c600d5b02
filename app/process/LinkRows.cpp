#include "app/process/LinkTable.h"

namespace lumeridan {

const LinkRow* FindLinkRow(LinkMode mode) {
    for (const LinkRow* row : LinkTable()) {
        if (row->mode == mode) {
            return row;
        }
    }
    return nullptr;
}

const LinkRow* FindLinkRow(const std::string& name) {
    for (const LinkRow* row : LinkTable()) {
        if (name == row->name) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace lumeridan
