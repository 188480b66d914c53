// Arguments written into a unit's ExecStart= or a crontab line so that the
// program gets them byte for byte: systemd unquotes C escapes, expands
// %-specifiers and $VARIABLES; cron cuts a command at '%' and hands the rest
// to /bin/sh.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// One argument in double quotes as systemd reads an ExecStart= word: '\\'
// and '"' escaped, control characters as C escapes, '%' as "%%" and '$' as
// "$$".
std::string SystemdQuoted(const std::string& argument);

// The words of an ExecStart= line written with SystemdQuoted, read back;
// nullopt when the line is not of that form.
std::optional<std::vector<std::string>> SystemdWords(const std::string& line);

// A unit setting's free text (Description=): '%' as "%%", line breaks as
// spaces, so that the value stays on its line and prints as given.
std::string UnitText(const std::string& text);

// One argument for a crontab command: in single quotes for /bin/sh, every
// '%' escaped for cron. nullopt where cron cannot say it: a backslash right
// before a '%' (cron would take it as the escape), or a line break.
std::optional<std::string> CronQuoted(const std::string& argument);

// The words of a crontab command written with CronQuoted, read back;
// nullopt when the command is not of that form.
std::optional<std::vector<std::string>> CronWords(const std::string& command);

}  // namespace ostrel
