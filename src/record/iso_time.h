// Times as records keep them: ISO 8601 with the local UTC offset
// ("2026-12-13T06:30:00+01:00"), readable by people and by date tools alike.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace ostrel {

std::string IsoTime(std::time_t when);

// The instant an IsoTime text names; nullopt for anything else.
std::optional<std::time_t> ParseIsoTime(const std::string& text);

// The date and time of an IsoTime text as lists show them, without the
// offset: "2026-12-13 06:30:00".
std::string ShownTime(const std::string& isoText);

}  // namespace ostrel
