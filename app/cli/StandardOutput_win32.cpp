#include <windows.h>

#include <system_error>

#include "app/cli/ConsoleOutput.h"

namespace lumeridan {

LineWrite WriteStandardOutput(const std::string& bytes) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(output, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                       &written, nullptr)) {
            const DWORD error = GetLastError();
            const auto outcome = error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA
                                     ? LineWrite::Outcome::ReaderGone
                                     : LineWrite::Outcome::Failed;
            return {outcome, std::system_category().message(static_cast<int>(error))};
        }
        done += written;
    }
    return {};
}

}  // namespace lumeridan
