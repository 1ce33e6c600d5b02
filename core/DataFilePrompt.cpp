#include "DataFilePrompt.h"

namespace lumeridan {

namespace {

class Cancelling final : public DataFilePrompt {
  public:
    std::optional<std::string> AskForDataFile(const std::string&, std::stop_token) override {
        return std::nullopt;
    }
};

}  // namespace

DataFilePrompt& CancellingPrompt() {
    static Cancelling prompt;
    return prompt;
}

}  // namespace lumeridan
