#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs lumeridan-simconnect-replay with arguments (without the program name): the process's
// SimConnect worker over the replay substitute, wired as the program wires it. The lines shown
// go to out, status changes and notices to err. Returns the exit status: 0 once the track has
// been replayed to its end, 2 for a bad option or track.
int RunSimConnectReplay(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err);
